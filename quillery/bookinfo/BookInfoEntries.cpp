#include "quillery/bookinfo/BookInfoEntries.h"

#include "quillery/bookinfo/BookInfoF.h"
#include "quillery/bookinfo/SectionNavigatorF.h"
#include "quillery/core/MainDefinition.h"

#include <QPoint>

std::vector<std::pair<QString, BookInfoEntryOwner>> BookInfoEntryOwners(const BookInfoEntryHooks &hooks)
{
    std::vector<std::pair<QString, BookInfoEntryOwner>> owners;
    // A routine on the book on view; without a book nothing happens.
    const auto onBook = [hooks](std::function<void(HtmlDocument &, const QVariantList &)> routine) {
        return [hooks, routine](const QVariantList &args) {
            HtmlDocument *document = hooks.document();
            if (!document)
                return false;
            routine(*document, args);
            return true;
        };
    };
    // Showing, hiding or deleting the marks ends with the menus and an open navigator brought up to date.
    const auto showSectionMarks = [hooks](const QString &action) {
        if (HtmlDocument *document = hooks.document())
            ShowSectionMarks(*document, action, hooks.frame);
        hooks.updateSectionMenus();
        if (SectionNavigatorWindow *navigator = SectionNavigatorIfOpen())
            navigator->MakeSectionsTree();
    };
    owners.emplace_back(QStringLiteral("CheckSectionMarks"), [hooks](const QVariantList &) {
        HtmlDocument *document = hooks.document();
        hooks.storeSectionState(document ? CheckSectionMarks(*document) : SectionMarkState());
        return true;
    });
    owners.emplace_back(QStringLiteral("ShowSectionMarks"), [showSectionMarks](const QVariantList &args) {
        showSectionMarks(args.value(0).toString());
        return true;
    });
    owners.emplace_back(QStringLiteral("ShowNbspMarks"), [hooks](const QVariantList &args) {
        ShowNbspMarks(hooks.document(), args.value(0).toString(), args.value(1).toBool(), args.value(2).toBool(),
                      hooks.frame);
        hooks.updateNbspMenus();
        return true;
    });
    owners.emplace_back(QStringLiteral("RemoveAllMarks"),
                        onBook([](HtmlDocument &document, const QVariantList &) { RemoveAllMarks(document); }));
    owners.emplace_back(QStringLiteral("InsertRulesBeforeTitles"),
                        onBook([hooks](HtmlDocument &document, const QVariantList &) {
                            InsertRulesBeforeTitles(document, hooks.removeAllPageBreaks, hooks.frame);
                        }));
    owners.emplace_back(QStringLiteral("ReselectCurrentRange"), [hooks](const QVariantList &) {
        HtmlDocument *document = hooks.document();
        Selection *selection = hooks.selection();
        if (!document || !selection || !hooks.findWindowOpen())
            return false;
        ReselectCurrentRange(*document, *selection);
        return true;
    });
    owners.emplace_back(QStringLiteral("InsertDroppedPicture"), [](const QVariantList &args) {
        return InsertDroppedPicture(QPoint(args.value(0).toInt(), args.value(1).toInt()));
    });
    owners.emplace_back(QStringLiteral("BookInfo"), [hooks](const QVariantList &) {
        ShowBookInfo({hooks.document, hooks.inputFile, hooks.mainWindowTwips});
        return true;
    });
    owners.emplace_back(QStringLiteral("SectionNavigatorF"), [hooks, showSectionMarks](const QVariantList &) {
        SectionNavigatorWindow &window = SectionNavigatorF({hooks.document, showSectionMarks}, hooks.mainWindow);
        window.show();
        window.raise();
        return true;
    });
    return owners;
}
