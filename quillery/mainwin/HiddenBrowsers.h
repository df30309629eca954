// The main window's hidden helper browsers: the zoom-test browser WBzoom that
// captures the browser zoom in force at start, and the paste browser DhPaste
// that holds the empty paste-buffer page.
#pragma once

#include "quillery/core/BrowserZoom.h"

class HtmlView;
class QWidget;

class ZoomTestView : public ZoomTestBrowser
{
public:
    explicit ZoomTestView(QWidget *parent);
    HtmlView *view() const { return view_; }

    void SetLeftTwips(double left) override;
    void Navigate(const QString &url) override;
    int ZoomLevel() const override;
    void SetZoomLevel(int level) override;

private:
    HtmlView *view_;
};
