/*
 * Rewrites every title, subtitle or page break of the open document, each command in one undo
 * step, and builds or removes the linked table of contents. The bulk conversions share
 * ConvertFirstElements, which fetches a collection anew on each pass and rewrites its first
 * element's outer HTML, so each change must take that element out of the collection. The contents
 * builder anchors each title, collects one linking entry per title, and inserts a block with the
 * BCONTENTS id, which ContentsExist and ToggleContents look up.
 */
#include "quillery/corrector/TitleCommands.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/BulkProgress.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementConverters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QRegularExpression>

#include <QString>
#include <vector>

namespace {

const QString ContentsId = QStringLiteral("BCONTENTS");

// Pick-the-first: each pass changes element 0 of the fetched-anew collection so
// that it leaves the collection, `passes` times in all.
template<typename Collect, typename Change>
void ConvertFirstElements(int passes, const QString &prefix, BulkProgress &progress, Collect collect, Change change)
{
    for (int k = 0; k < passes; ++k) {
        progress.Pass(prefix, k);
        // The collection is fetched anew on each pass because setOuterHTML replaces the element. A
        // change that left the element in the collection would rewrite the same element every
        // pass. An empty collection ends the loop early.
        HtmlElement element = collect().item(0);
        if (!element)
            break;
        QString html = element.outerHTML();
        change(html);
        element.setOuterHTML(html);
    }
}

void ExchangeHeadingKind(const EditingContext &context, const QString &from, const QString &to,
                         const QString &fromColour, const QString &toColour, const QString &prefix)
{
    const auto collect = [&] { return context.document.getElementsByName(from); };
    const int n = collect().length();
    if (n < 1)
        return;
    const CommandUndoGroup step(context.document);
    {
        BulkProgress progress(n);
        ConvertFirstElements(n, prefix, progress, collect, [&](QString &html) {
            // These are plain text replacements over the outer HTML. For titles to subtitles,
            // "id=title" becomes "id=subtitle", and the colour attribute follows.
            html.replace(QStringLiteral("id=") + from, QStringLiteral("id=") + to);
            html.replace(QStringLiteral("color=") + fromColour, QStringLiteral("color=") + toColour);
        });
    }
}

QString ContentsHeading()
{
    // Other encodings get a heading built from a fixed list of byte codes through ByteTextChar.
    if (DefaultTextEncoding == QLatin1String("Win1252") || DefaultTextEncoding == QLatin1String("Win1250"))
        return QStringLiteral("Table of Content");
    QString heading;
    for (const int code : {209, 206, 196, 197, 208, 198, 192, 205, 200, 197})
        heading += ByteTextChar(code);
    return heading;
}

// Only the anchors an earlier build put into a title go, with their end tags;
// every other link in the title (a note reference) stays.
QString RemoveEarlierContentsAnchors(const QString &html)
{
    static const QRegularExpression anchorTag(QStringLiteral("<(/?)A(?=[\\s>])[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression builtAnchor(QStringLiteral("\\b(?:id|name)=\"?lw[bn]__\\d+\"?(?=[\\s>])"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString result;
    std::vector<bool> open; // for each open anchor: whether it goes
    qsizetype copied = 0;
    // The stack pairs each end tag with its opener, and an end tag with no open anchor is kept.
    // Dropped tags are cut out by copying only the text between them.
    for (auto it = anchorTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        bool drop = false;
        // For <A id=lwb__3 name=lwn__3>Chapter <A href="#n1">1</A></A>, the first opener goes
        // (true is pushed) and the second stays (false). The first </A> pops false and stays, and
        // the last pops true and goes, leaving Chapter <A href="#n1">1</A>.
        if (tag.captured(1).isEmpty()) {
            drop = builtAnchor.match(tag.captured(0)).hasMatch();
            open.push_back(drop);
        } else if (!open.empty()) {
            drop = open.back();
            open.pop_back();
        }
        if (drop) {
            result += QStringView(html).mid(copied, tag.capturedStart() - copied);
            copied = tag.capturedEnd();
        }
    }
    result += QStringView(html).mid(copied);
    return result;
}

bool HoldsLink(const QString &html)
{
    static const QRegularExpression anchorTag(QStringLiteral("<A(?=[\\s>])"), QRegularExpression::CaseInsensitiveOption);
    return anchorTag.match(html).hasMatch();
}

// The first division of a book is often inside a title: the table goes before
// the structure span that holds it, never into it.
HtmlElement TopLevelElement(HtmlElement element)
{
    // Climbs while a parent exists and IsPageTag does not hold for its tag name. The result is the
    // outermost ancestor below such a parent, or the element itself.
    while (element.parentElement() && !IsPageTag(element.parentElement().tagName()))
        element = element.parentElement();
    return element;
}

QString EntryText(const QString &titleHtml)
{
    // The line ends the document writes between a title's blocks are blanks in a link's text.
    QString text = RegExpReplace(titleHtml, QStringLiteral("<[^>]*>"), QStringLiteral(" "), false);
    // Tags also become blanks, so words in neighbouring blocks do not run together.
    text = TrimBlanks(text.replace(CrLf, QStringLiteral(" ")));
    text.replace(NbspEntity, QStringLiteral(" "));
    return CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

} // namespace

void ConvertSubtitlesToTitles(const EditingContext &context)
{
    ExchangeHeadingKind(context, QStringLiteral("subtitle"), QStringLiteral("title"), SubtitleColor, TitleColor,
                        QStringLiteral("...converting subtitles to titles..."));
}

void ConvertTitlesToSubtitles(const EditingContext &context)
{
    ExchangeHeadingKind(context, QStringLiteral("title"), QStringLiteral("subtitle"), TitleColor, SubtitleColor,
                        QStringLiteral("...converting titles to subtitles..."));
}

void ConvertTitlesAndSubtitlesToParagraphs(const EditingContext &context)
{
    const CommandUndoGroup step(context.document);
    {
        BulkProgress progress(0);
        for (const auto &[name, prefix] :
             {std::pair{QStringLiteral("title"), QStringLiteral("...converting titles to paragraphs...")},
              std::pair{QStringLiteral("subtitle"), QStringLiteral("...converting subtitles to paragraphs...")}}) {
            const auto collect = [&, name = name] { return context.document.getElementsByName(name); };
            const int n = collect().length();
            // One progress run serves both kinds: Restart sets the count first for titles, then
            // for subtitles. The undo group is opened even when neither kind exists.
            progress.Restart(n);
            // FormatAsPlainParagraph rewrites the outer HTML in place. The passes advance only
            // because it takes the element out of the named collection.
            ConvertFirstElements(n, prefix, progress, collect, FormatAsPlainParagraph);
        }
    }
}

void RemoveAllPageBreaks(const EditingContext &context)
{
    const auto collect = [&] { return context.document.getElementsByTagName(QStringLiteral("HR")); };
    const int n = collect().length();
    if (n < 1)
        return;
    const CommandUndoGroup step(context.document);
    {
        BulkProgress progress(n);
        ConvertFirstElements(n, QStringLiteral("...removing page breaks..."), progress, collect,
                             [](QString &html) { html = EmptyParagraphHtml; });
    }
}

bool ContentsExist(const EditingContext &context)
{
    return static_cast<bool>(context.document.getElementById(ContentsId));
}

bool ToggleContents(const EditingContext &context)
{
    bool exists = false;
    if (HtmlElement contents = context.document.getElementById(ContentsId)) {
        const CommandUndoGroup step(context.document);
        // Only the block with the BCONTENTS id goes; the anchors built into the titles stay.
        contents.setOuterHTML(QString());
    } else {
        MakeNewContents(context);
        // A book without titles gets no block, so false is returned.
        exists = ContentsExist(context);
    }
    // Counted as a change also when a book without titles got no contents.
    BookSaved = false;
    return exists;
}

void MakeNewContents(const EditingContext &context)
{
    const auto titles = [&] { return context.document.getElementsByName(QStringLiteral("title")); };
    const int n = titles().length();
    // Returns before the undo group is opened, so a book without titles gets no undo step.
    if (n == 0)
        return;
    const CommandUndoGroup step(context.document);
    {
        BulkProgress progress(n);
        const QString titleStart = QStringLiteral("<SPAN id=title>");
        QString entries;
        for (int k = 0; k < n; ++k) {
            progress.Pass(QStringLiteral("...making new contents..."), k);
            // Indexed by k rather than pick-the-first, because a rewritten title still starts with
            // the same title span. It is fetched again after each setOuterHTML has replaced the
            // previous title.
            HtmlElement title = titles().item(k);
            if (!title)
                break;
            const QString number = QString::number(k);
            QString html = RemoveEarlierContentsAnchors(title.outerHTML());
            // For k = 2 the anchor gets BookmarkIdPrefix + "2" as id and NoteIdPrefix + "2" as
            // name. The entry links to "#" + NoteIdPrefix + "2", so an entry and its title share
            // the number.
            const QString anchor = QStringLiteral("<A id=") + BookmarkIdPrefix + number + QStringLiteral(" name=")
                                   + NoteIdPrefix + number + QLatin1Char('>');
            if (HoldsLink(html)) {
                // A link cannot hold another: the document would split the anchor around it.
                html.replace(titleStart, titleStart + anchor + QStringLiteral("</A>"), Qt::CaseInsensitive);
            } else {
                // Otherwise the anchor wraps the whole title and closes before each </SPAN> in it.
                html.replace(titleStart, titleStart + anchor, Qt::CaseInsensitive);
                html.replace(QStringLiteral("</SPAN>"), QStringLiteral("</A></SPAN>"), Qt::CaseInsensitive);
            }
            title.setOuterHTML(html);
            // Each entry is a justified block whose link text is the title's text without markup,
            // taken after the anchor was added.
            entries += QStringLiteral("<DIV align=justify><A id=") + LinkIdPrefix + number + QStringLiteral(" href=\"#")
                       + NoteIdPrefix + number + QStringLiteral("\">") + EntryText(html) + QStringLiteral("</A></DIV>")
                       + CrLf;
        }
        const QString block = QStringLiteral("<SPAN id=BCONTENTS>") + CrLf
                              + QStringLiteral("<DIV align=center><B><FONT color=#0000ff>") + ContentsHeading()
                              + QStringLiteral("</FONT></B></DIV>") + EmptyParagraphHtml + CrLf + entries + CrLf
                              + QStringLiteral("</SPAN>");
        const ElementCollection headings = context.document.all().tags(QStringLiteral("H2"));
        const ElementCollection divisions = context.document.all().tags(QStringLiteral("DIV"));
        // The block goes after the last H2. Without one it goes before the top-level ancestor of
        // the first DIV. With neither, the titles are anchored but no block is inserted.
        if (headings.length() > 0)
            headings.item(headings.length() - 1).insertAdjacentHTML(QStringLiteral("afterEnd"), block);
        else if (divisions.length() > 0)
            TopLevelElement(divisions.item(0)).insertAdjacentHTML(QStringLiteral("beforeBegin"), block);
    }
    // Looked up by its id, which is absent when no place for the block was found.
    if (HtmlElement contents = context.document.getElementById(ContentsId))
        contents.scrollIntoView();
}
