/*
 * Binds the main window's entries for section marks, nbsp marks, rules before titles, range
 * reselection, dropped pictures, and the book info and navigator windows to routines that reach
 * the book through the hooks. Each lambda copies the hooks, so the returned owners do not depend
 * on the caller's struct staying alive. The routine that shows section marks is shared: the
 * navigator gets it as well, so its actions refresh the menus the same way the entry does.
 */
#include "quillery/bookinfo/BookInfoEntries.h"

#include "quillery/bookinfo/BookInfoF.h"
#include "quillery/bookinfo/SectionNavigatorF.h"

#include <QPoint>
#include <QString>

std::vector<EntryOwner> BookInfoEntryOwners(const BookInfoEntryHooks &hooks)
{
    // A routine on the book on view; without a book nothing happens.
    const auto onBook = [hooks](std::function<void(HtmlDocument &)> routine) {
        // Reports whether the routine ran; it is false when no book is on view.
        return [hooks, routine] {
            HtmlDocument *document = hooks.document();
            if (!document)
                return false;
            routine(*document);
            return true;
        };
    };
    // Showing, hiding or deleting the marks ends with the menus and an open navigator brought up to date.
    const auto showSectionMarks = [hooks](const QString &action) {
        if (HtmlDocument *document = hooks.document())
            ShowSectionMarks(*document, action, hooks.frame);
        // The menus and an open navigator are refreshed even when no book is on view.
        hooks.updateSectionMenus();
        if (SectionNavigatorWindow *navigator = SectionNavigatorIfOpen())
            navigator->MakeSectionsTree();
    };
    return {
        Entries::CheckSectionMarks.Own([hooks] {
            HtmlDocument *document = hooks.document();
            // Without a book a default mark state is stored, so the menus still receive a state.
            hooks.storeSectionState(document ? CheckSectionMarks(*document) : SectionMarkState());
        }),
        Entries::ShowSectionMarks.Own(showSectionMarks),
        Entries::ShowNbspMarks.Own([hooks](const QString &action, bool inner, bool quiet) {
            ShowNbspMarks(hooks.document(), action, inner, quiet, hooks.frame);
            hooks.updateNbspMenus();
        }),
        Entries::RemoveAllMarks.Own(onBook([](HtmlDocument &document) { RemoveAllMarks(document); })),
        Entries::InsertRulesBeforeTitles.Own(onBook([hooks](HtmlDocument &document) {
            InsertRulesBeforeTitles(document, hooks.removeAllPageBreaks, hooks.frame);
        })),
        Entries::ReselectCurrentRange.Own([hooks] {
            HtmlDocument *document = hooks.document();
            Selection *selection = hooks.selection();
            // Reselecting is done only while the find window is open.
            if (!document || !selection || !hooks.findWindowOpen())
                return false;
            ReselectCurrentRange(*document, *selection);
            return true;
        }),
        Entries::InsertDroppedPicture.Own([](int x, int y) { return InsertDroppedPicture(QPoint(x, y)); }),
        Entries::BookInfo.Own([hooks](FormShow) { ShowBookInfo({hooks.document, hooks.inputFile, hooks.mainWindowTwips}); }),
        Entries::SectionNavigatorF.Own([hooks, showSectionMarks](FormShow) {
            SectionNavigatorWindow &window = SectionNavigatorF({hooks.document, showSectionMarks}, hooks.mainWindow);
            window.show();
            window.raise();
        }),
    };
}
