#pragma once

#include "shelfrove/browser/BrowserPane.h"

class QWebEngineProfile;
class QWebEngineView;

// A browser pane on Qt WebEngine.
class WebEnginePane : public BrowserPane
{
    Q_OBJECT

public:
    explicit WebEnginePane(QWidget *parent = nullptr);

    // The profile every pane made afterwards uses (cookies, cache); an off-the-record one when none is set.
    static void UseProfile(QWebEngineProfile *profile);

    void Navigate(const QString &address) override;
    bool GoBack() override;
    bool GoForward() override;
    bool Refresh() override;
    void Stop() override;
    QString LocationURL() const override;
    QString LocationName() const override;
    int ZoomLevel() const override;
    bool SetZoomLevel(int level) override;
    void FindText(const QString &text, bool backward, bool matchCase) override;
    void FocusPage() override;

    QWebEngineView *View() const { return view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WatchFocusProxy();
    QWebEngineView *view = nullptr;
    QObject *watchedProxy = nullptr;
};

// Sets what Qt WebEngine needs before the application object exists: shared OpenGL contexts, and no
// sandbox when the program runs as root (Chromium refuses to start its sandbox then).
void PrepareWebEngine();
