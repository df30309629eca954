// The bookmarks window's commands: they collect the choice and the input,
// change the book through the bookmark editing functions and rebuild the lists.
#include "quillery/notes/BookMarksWbF.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/notes/BookmarkEditing.h"
#include "quillery/notes/BookmarkPages.h"
#include "quillery/notes/NotesMessage.h"
#include "quillery/text/TextFunctions.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The plain text typed into a field page.
QString FieldText(HtmlView *field)
{
    QString text = field->document().body().innerText();
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return TrimBlanks(text);
}
} // namespace

// Every command here first needs the book's view; when no book view is open, the command does
// nothing.
void BookMarksWbWindow::Add_Click()
{
    HtmlView *view = bookView();
    if (!view)
        return;
    const EditingContext context = EditingContextOf(*view);
    // When something is selected in the book, the list's highlights are cleared before the
    // bookmark is added.
    if (context.selection.type() != QLatin1String("None"))
        ClearBookmarkHighlights();
    // AddBookmark moves BookmarkCounter to the new bookmark's number. Any outcome other than Done
    // (no selection or no text) shows the two-language notice and leaves the lists as they are.
    if (AddBookmark(context, BookmarkCounter) != NoteEditOutcome::Done) {
        ShowNotesMessage("\"add bookmark\" operation failed: no word selected in the main window.\n"
                         "In order to perform this operation\nselect first some word in the main window.",
                         "Закладка не добавлена.\nДля того, чтобы добавить новую закладку,\n"
                         "надо сначала выбрать в главном окне слово, на которое Вы хотите поставить закладку.");
        return;
    }
    // The list is rebuilt without asking for the newest entry to be highlighted.
    GetBookmarks(false);
}

void BookMarksWbWindow::AddRef_Click()
{
    HtmlView *view = bookView();
    if (!view)
        return;
    const EditingContext context = EditingContextOf(*view);
    // With a bookmark chosen, the selection becomes a link to it. With none chosen, the outer-link
    // entry fields open instead.
    const int chosen = GetChosenBookmark();
    if (chosen >= 0) {
        // Only the first highlighted bookmark is the target. BookmarkCounter changes only when
        // that bookmark's name carries no "|N" number.
        const NoteEditOutcome outcome = AddBookmarkLink(context, bookmarks[size_t(chosen)].element, BookmarkCounter);
        // Only NoText and NoSelection bring up the notice. NoNote (the bookmark is no longer in
        // the book) falls through to the caption reset and list rebuild.
        if (outcome == NoteEditOutcome::NoText || outcome == NoteEditOutcome::NoSelection) {
            ShowNotesMessage("\"add bookmark link\" operation failed: nothing selected in the main window.\n"
                             "In order to perform this operation\nselect first some text in the main window.",
                             "Линк не добавлен: не выбран текст линка в главном окне.\n"
                             "Для того, чтобы добавить новый линк к закладке,\n"
                             "надо сначала выбрать какой-либо текст в главном окне.");
            return;
        }
        // The right list gets its bookmark-link caption back before it is refilled with the chosen
        // bookmark's links.
        setLinkHeader(BookmarkLinkHeader);
        GetBookmarkLinks();
        return;
    }
    // The selected text only seeds the name field. doneLink_Click later makes the link from
    // whatever is selected at that moment.
    const TextRange range = context.selection.createRange();
    const QString text = range.isNull() ? QString() : range.text();
    if (text.isEmpty()) {
        ShowNotesMessage("\"add outer link\" operation failed: nothing selected in the main window.\n"
                         "In order to perform this operation\nselect first some text in the main window.",
                         "Внешняя ссылка не добавлена: не выбран текст в главном окне.\n"
                         "Для того, чтобы добавить внешнюю ссылку,\n"
                         "надо сначала выбрать какой-либо текст в главном окне.");
        return;
    }
    // Both fields get fresh pages and are switched to design mode so they can be typed into. The
    // name field starts with the selected text.
    urlT->setDocumentHTML(OuterLinkFieldPage(QString()));
    nameT->setDocumentHTML(OuterLinkFieldPage(text));
    for (HtmlView *field : {nameT, urlT})
        field->document().setDesignMode(QStringLiteral("On"));
    // The list buttons are hidden while the entry fields are open. The fields and their buttons
    // are shown and raised to the top of the window's stacking order.
    for (QPushButton *b : {Add, Remove, ClearAll, AddRef, RemoveRef, ClearAllRef})
        b->hide();
    for (QWidget *w : {static_cast<QWidget *>(nameT), static_cast<QWidget *>(urlT), static_cast<QWidget *>(urlL),
                       static_cast<QWidget *>(doneLink), static_cast<QWidget *>(CancelLink),
                       static_cast<QWidget *>(nameL)}) {
        w->show();
        w->raise();
    }
    Label2->hide();
    // doneLink_Click adds a link only while this flag is set.
    OuterLinkEntry = true;
    nameT->setFocus();
}

void BookMarksWbWindow::doneLink_Click()
{
    HtmlView *view = bookView();
    // The flag is cleared before the link is made; closeOuterLinkEntry clears it again on every
    // path.
    if (OuterLinkEntry && view) {
        OuterLinkEntry = false;
        // The fields are read, then emptied; the clipboard is left alone.
        const QString url = FieldText(urlT);
        // An empty URL shows the notice and adds nothing. The entry closes in either case.
        if (url.isEmpty()) {
            ShowNotesMessage("\"add outer link\" operation failed: URL is not inputed.",
                             "Внешняя ссылка не добавлена: не введен URL.");
        } else {
            // The link wraps the book's current selection, then the right list is refilled with
            // the outer links.
            AddOuterLink(EditingContextOf(*view), url);
            GetOuterLinks();
        }
    }
    closeOuterLinkEntry();
}

void BookMarksWbWindow::CancelLink_Click()
{
    closeOuterLinkEntry();
}

void BookMarksWbWindow::closeOuterLinkEntry()
{
    // Both Done and Cancel end here: the fields are emptied and hidden, and the captions and list
    // buttons are shown again.
    OuterLinkEntry = false;
    for (HtmlView *field : {nameT, urlT})
        field->setDocumentHTML(OuterLinkFieldPage(QString()));
    for (QWidget *w : {static_cast<QWidget *>(nameT), static_cast<QWidget *>(urlT), static_cast<QWidget *>(doneLink),
                       static_cast<QWidget *>(CancelLink), static_cast<QWidget *>(urlL),
                       static_cast<QWidget *>(nameL)})
        w->hide();
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2), static_cast<QWidget *>(Add),
                       static_cast<QWidget *>(Remove), static_cast<QWidget *>(ClearAll),
                       static_cast<QWidget *>(AddRef), static_cast<QWidget *>(RemoveRef),
                       static_cast<QWidget *>(ClearAllRef)})
        w->show();
}

void BookMarksWbWindow::RemoveChosenBookmark()
{
    HtmlView *view = bookView();
    // The choice is checked before the book view, so the notice appears even with no book open.
    if (GetChosenBookmark() < 0) {
        ShowNotesMessage("\"remove bookmark\" operation failed: no bookmark has been selected.",
                         "закладка не удалена, т.к. она не была выбрана в окне \"bookmark name\".");
        return;
    }
    if (!view)
        return;
    // Every highlighted bookmark is removed, not only the first. RemoveBookmarks also unwraps each
    // link that targets one of them.
    const std::vector<HtmlElement> chosen = chosenBookmarks();
    // The wait notice covers both the removal and the list rebuild.
    beginWait(QStringLiteral("...removing bookmarks..."));
    RemoveBookmarks(EditingContextOf(*view), chosen);
    GetBookmarks(false);
    endWait();
}

void BookMarksWbWindow::ClearAllBookmarks()
{
    HtmlView *view = bookView();
    if (!view)
        return;
    // The list is emptied on screen before the removal starts.
    BookmarksNamesL->setDocumentHTML(BookmarkEntriesPage({}));
    beginWait(QStringLiteral("...removing bookmarks..."));
    // The bookmarks come from the list as it was last built.
    std::vector<HtmlElement> all;
    for (const AnchorEntry &entry : bookmarks)
        all.push_back(entry.element);
    RemoveBookmarks(EditingContextOf(*view), all);
    GetBookmarks(false);
    endWait();
}

void BookMarksWbWindow::RemoveChosenLink()
{
    HtmlView *view = bookView();
    const int chosen = GetChosenLink();
    if (chosen < 0) {
        ShowNotesMessage("\"remove link\" operation failed: no link has been selected in the right window.",
                         "линк не убран, т.к. он не был выбран в правом окне.");
        return;
    }
    if (!view)
        return;
    // Only the first highlighted link is unwrapped. Then whichever list is shown (outer links or
    // bookmark links) is rebuilt.
    UnwrapLinks(EditingContextOf(*view), {links[size_t(chosen)].element});
    if (outerListed)
        GetOuterLinks();
    else
        GetBookmarkLinks();
}

void BookMarksWbWindow::ClearListedLinks()
{
    HtmlView *view = bookView();
    if (!view)
        return;
    std::vector<HtmlElement> listed;
    for (const AnchorEntry &entry : links)
        listed.push_back(entry.element);
    // outerListed is read once, before the list is emptied, and that value decides the refill.
    const bool outer = outerListed;
    showLinks({}, outer);
    UnwrapLinks(EditingContextOf(*view), listed);
    // Only the outer-link list is refilled here. A cleared bookmark-link list stays as showLinks
    // left it.
    if (outer)
        GetOuterLinks();
}
