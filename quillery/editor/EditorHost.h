// What the editor operations need of the main window, which installs it when
// it is made and removes it (nullptr) when it goes. While none is installed
// there is no open book: the look-ups find nothing and reports go nowhere.
#pragma once

class HtmlDocument;
class HtmlView;
class QString;

class EditorHost
{
public:
    virtual ~EditorHost() = default;
    // The book view; its document is the open book.
    virtual HtmlView *BookView() = 0;
    // The element-name label of the floating tool window, when that window exists.
    virtual void SetToolWindowElementName(const QString &text) = 0;
    // The reader's page covers after the view scrolled under them ("PM" scrolling).
    virtual void UpdatePageMasks() = 0;
};

void InstallEditorHost(EditorHost *host);
EditorHost *InstalledEditorHost();
// The installed host's book view and its document, or nullptr.
HtmlView *InstalledBookView();
HtmlDocument *InstalledBookDocument();
