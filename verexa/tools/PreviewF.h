// The preview of the view settings: a sample book shown as the source view
// with the values the settings dialog shows, before they are stored.
#pragma once

#include <QWidget>

class HtmlView;

namespace verexa {

class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWindow(QWidget *parent = nullptr);

    // Shows `page` in browse mode; the page has no context menu.
    void ShowPage(const QString &page);
    // 550 x 400 pixels, one pixel from the screen's left edge, its top at `top`.
    void PlaceBelow(int top);

    HtmlView *FbPreview = nullptr;
};

// The one window, created on first use (owned by `owner`, so that it goes with it); it goes when it closes.
PreviewWindow *PreviewF(QWidget *owner = nullptr);
bool PreviewExists();
void UnloadPreviewF();

} // namespace verexa
