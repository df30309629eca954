/*
 * Upper-cases book headings and exchanges the book author's and title's texts, each command as one
 * undo step. The book author and title are the first and second H2 in document order. These are
 * fetched anew through a tags("H2") query after every change, because setOuterHTML replaces the
 * element. Titles and subtitles are found by the name formed from the command word without its
 * last letter.
 */
#include "quillery/corrector/HeadingCapitals.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/corrector/TextCase.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"

#include <QString>

namespace {

// This is called again after every rewrite, so the collection reflects the current document.
ElementCollection Headings(const EditingContext &context)
{
    return context.document.all().tags(QStringLiteral("H2"));
}

// The heading is rebuilt from its upper-cased outer HTML, so any handle to the old element is
// stale afterwards.
void Capitalize(HtmlElement element)
{
    QString html = element.outerHTML();
    ChangeTextCase(html, TextCase::Upper);
    element.setOuterHTML(html);
}

// Only plain spaces are trimmed from the ends. Other blanks stay.
QString HeadingText(const HtmlElement &heading)
{
    QString text = heading.outerText();
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The text is HTML-escaped, so a "<" in an author's name stays text in the rebuilt heading.
QString HeadingHtml(const char *id, const QString &colour, const QString &text)
{
    return QStringLiteral("<H2 id=%1 align=center><FONT color=%2><B>%3</B></FONT></H2>")
        .arg(QLatin1String(id), colour, text.toHtmlEscaped());
}

} // namespace

bool CapitalizeElements(const EditingContext &context, const QString &kind)
{
    const CommandUndoGroup step(context.document);
    if (kind == QLatin1String("book author") || kind == QLatin1String("book title")) {
        // "book author" selects the first H2 (index 0) and "book title" the second (index 1). With
        // a single H2, "book title" returns false.
        const int item = kind == QLatin1String("book author") ? 0 : 1;
        if (Headings(context).length() <= item)
            return false;
        Capitalize(Headings(context).item(item));
        // The list is queried again because the element at this index was just replaced.
        Headings(context).item(item).scrollIntoView();
        return true;
    }
    if (kind != QLatin1String("titles") && kind != QLatin1String("subtitles"))
        return false;
    // "titles" gives the name "title", and "subtitles" gives "subtitle".
    const QString name = kind.chopped(1);
    const ElementCollection named = context.document.getElementsByName(name);
    const int count = named.length();
    if (count < 1)
        return false;
    // %1 is filled now. %2 is left for the percentage, which grows from 25 to 100 over four
    // elements.
    const QString progress = QStringLiteral("...capitalizing %1...%2%").arg(kind);
    // The upper-cased markup keeps its id, so the live list holds each element again after the change.
    for (int i = 0; i < count; ++i) {
        ShowStatusMessage(progress.arg((i + 1) * 100 / count), i == 0, i == 0);
        if (const HtmlElement element = named.item(i))
            Capitalize(element);
    }
    EndStatusMessage(QString());
    return true;
}

bool ExchangeBookAuthorTitle(const EditingContext &context)
{
    if (Headings(context).length() < 2)
        return false;
    const CommandUndoGroup step(context.document);
    const QString author = HeadingText(Headings(context).item(0));
    const QString title = HeadingText(Headings(context).item(1));
    // The globals are swapped together with the texts, so they still name the first and second H2.
    CurrentBookAuthor = title;
    CurrentBookTitle = author;
    // Ids and colours stay with their positions; only the two texts change places.
    Headings(context).item(0).setOuterHTML(HeadingHtml("BookAuthor", BookAuthorColor, title));
    Headings(context).item(1).setOuterHTML(HeadingHtml("BookTitle", BookTitleColor, author));
    Headings(context).item(0).scrollIntoView();
    return true;
}
