// The book view HTMLread as the main window sees it: a browser that navigates
// to a file, tells before each navigation (which the window may cancel) and
// when the document is complete, and holds the document it shows. The document
// reloads itself when its design mode changes, going through readyState
// "loading" to "complete" again.
#pragma once

#include <QWidget>
#include <functional>

class HtmlDocument;

class BookBrowser : public QWidget
{
    Q_OBJECT

public:
    using BeforeNavigateHandler = std::function<void(const QString &url, bool &cancel)>;
    using DocumentCompleteHandler = std::function<void(const QString &url)>;

    explicit BookBrowser(QWidget *parent = nullptr);
    ~BookBrowser() override;

    // Starts a navigation; before-navigate runs at once, the load and
    // document-complete follow from the event loop.
    void Navigate(const QString &url);
    // The document shown; null before the first completed navigation.
    HtmlDocument *Document() const { return document_; }
    // The body's scrollTop and scrollHeight; false while no layout exists.
    bool BodyScroll(double &scrollTop, double &scrollHeight) const;

    BeforeNavigateHandler BeforeNavigate2;
    DocumentCompleteHandler DocumentComplete;

private:
    void Load(const QString &url);
    void ReloadForDesignMode();

    HtmlDocument *document_ = nullptr;
    int pendingNavigation_ = 0;
};
