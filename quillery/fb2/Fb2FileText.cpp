/*
 * Lays the finished file text out in lines and names the file from the description page.
 * Fb2_InsertLineEnds runs its passes in a fixed order: first line ends after closing tags, then
 * after other tag ends. Next the line ends after inline closers and short fields are taken back,
 * and last the surplus blanks and line ends go. The naming reads the page's fields through the
 * HTML parser and makes each one a single line. It builds the series mark with MakeSequenceMark
 * from a "<sequence .../>" tag that it writes itself.
 */
#include "quillery/fb2/Fb2FileText.h"

#include "platform/web/HtmlDocument.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TitleAuthorHeuristics.h"
#include "quillery/text/Transliteration.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The value of the page's field of that id as the user typed it: the page
// writes its quotation marks, ampersands and angle brackets as references,
// which only the HTML parser reads back whole.
QString firstValue(const QString &html, const QString &id)
{
    HtmlDocument page;
    page.loadHtml(html);
    const HtmlElement field = page.getElementById(id);
    // A page without a field of that id gives an empty value, which the naming below treats as a
    // missing field.
    return field.isNull() ? QString() : field.getAttribute(QStringLiteral("value"));
}

QString oneLine(QString value)
{
    // Only "\r\n" pairs become blanks, so a field typed over several lines reads as one; trimmed()
    // then drops blanks at both ends.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return value.trimmed();
}

// A line end after every closing tag, "</" up to the first ">" after it.
void lineEndAfterClosingTags(QString &text)
{
    const QStringView whole(text);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype pos = 0;
    // Each search resumes after the last copied ">", so every closing tag is handled once:
    // "a</p>b" becomes "a</p>\r\nb".
    for (qsizetype lt = whole.indexOf(QLatin1String("</")); lt >= 0; lt = whole.indexOf(QLatin1String("</"), pos)) {
        const qsizetype gt = whole.indexOf(u'>', lt + 2);
        // With no ">" after the last "</", that tail is copied unchanged below.
        if (gt < 0)
            break;
        out += whole.mid(pos, gt + 1 - pos);
        out += QLatin1String("\r\n");
        pos = gt + 1;
    }
    out += whole.mid(pos);
    text = out;
}

// A line end after each "/>" and after each ">" that "<" or " <" follows, in
// one pass: a line end put after "/>" leaves no "><" or "> <" there.
void lineEndAfterTagEnds(QString &text)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    QString out;
    out.reserve(size + size / 8);
    qsizetype copied = 0;
    // The tests read the text as it was, not the output, so the line ends added here never count
    // as a following "<".
    for (qsizetype gt = text.indexOf(u'>'); gt >= 0; gt = text.indexOf(u'>', gt + 1)) {
        // In "<a/><b> <c>x" line ends follow "/>" and "<b>" but not "<c>"; the blank then left at
        // a line's start is removed later in Fb2_InsertLineEnds.
        const bool lineEnd = (gt > 0 && data[gt - 1] == u'/') || (gt + 1 < size && data[gt + 1] == u'<')
                             || (gt + 2 < size && data[gt + 1] == u' ' && data[gt + 2] == u'<');
        if (!lineEnd)
            continue;
        out.append(data + copied, gt + 1 - copied);
        out += QLatin1String("\r\n");
        copied = gt + 1;
    }
    out.append(data + copied, size - copied);
    text = out;
}

// The line end after each tag that stays on its line goes, two after "<id>",
// in one pass. Each such tag holds a single "<" and its ">" comes right before
// the line end, so no removal makes or spoils another.
void joinTagsKeptOnLine(QString &text)
{
    static const QLatin1String keptOnLine[] = {
        QLatin1String("</a>"),         QLatin1String("</strong>"),  QLatin1String("</emphasis>"),
        QLatin1String("</style>"),     QLatin1String("</strikethrough>"), QLatin1String("</sub>"),
        QLatin1String("</sup>"),       QLatin1String("<first-name>"), QLatin1String("<middle-name>"),
        QLatin1String("<last-name>"),  QLatin1String("<id>"),       QLatin1String("<src-ocr>"),
        QLatin1String("<src-url>"),    QLatin1String("<p>"),        QLatin1String("<date>"),
        QLatin1String("<lang>"),       QLatin1String("<version>")};
    const QStringView whole(text);
    const qsizetype size = whole.size();
    // True when a "\r\n" pair starts at i; the bound keeps whole[i + 1] inside the text.
    const auto lineEndAt = [&](qsizetype i) { return i + 1 < size && whole[i] == u'\r' && whole[i + 1] == u'\n'; };
    QString out;
    bool changed = false;
    qsizetype pos = 0;
    for (qsizetype lt = whole.indexOf(u'<'); lt >= 0 && lt < size;) {
        qsizetype gt = lt + 1;
        while (gt < size && whole[gt] != u'>' && whole[gt] != u'<')
            ++gt;
        if (gt >= size)
            break;
        // A "<" met before any ">" means the earlier "<" opened no tag, and the scan restarts from
        // the later one.
        if (whole[gt] == u'<') {
            lt = gt;
            continue;
        }
        const QStringView tag = whole.mid(lt, gt + 1 - lt);
        qsizetype after = gt + 1;
        // The compare is exact and case-sensitive, so only bare tags qualify: "<p>\r\ntext"
        // becomes "<p>text", while "<p id=x>" keeps its line end.
        if (lineEndAt(after)
            && std::any_of(std::begin(keptOnLine), std::end(keptOnLine), [&](QLatin1String kept) { return tag == kept; })) {
            // Output is built only from the first join on; a text with none returns untouched
            // without a copy.
            if (!changed) {
                out.reserve(size);
                changed = true;
            }
            out += whole.mid(pos, after - pos);
            after += 2;
            // After "<id>" a second line end goes too: "<id>\r\n\r\nabc" becomes "<id>abc".
            if (tag == QLatin1String("<id>") && lineEndAt(after))
                after += 2;
            pos = after;
        }
        // The next tag is sought past any skipped line ends, so copied text is never scanned
        // again.
        lt = whole.indexOf(u'<', after);
    }
    if (!changed)
        return;
    out += whole.mid(pos);
    text = out;
}

} // namespace

void Fb2_InsertLineEnds(QString &text)
{
    static const QString crLf = QStringLiteral("\r\n");
    // Closing tags go first. Their ">" is then followed by "\r", so lineEndAfterTagEnds adds no
    // second line end there, and joinTagsKeptOnLine finds the "\r\n" it removes right after each
    // such tag.
    lineEndAfterClosingTags(text);
    lineEndAfterTagEnds(text);
    joinTagsKeptOnLine(text);
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // A line that starts with a blank, as "> <" leaves it, loses that blank.
    text.replace(crLf + u' ', crLf);
    CollapseRepeated(text, crLf, QString(), true);
    text = TrimBlanks(text);
}

QString MakeSequenceMark(const QString &sequenceTag)
{
    // The tag runs from "<sequence" through its first "/>"; without both there is no mark.
    const qsizetype start = sequenceTag.indexOf(QLatin1String("<sequence"));
    const qsizetype end = start < 0 ? -1 : sequenceTag.indexOf(QLatin1String("/>"), start);
    if (end < 0)
        return {};
    const QString tag = sequenceTag.mid(start, end + 2 - start);
    if (IsEmptyText(tag))
        return {};
    QString name = GetAttributeValue(tag, QStringLiteral("name"), true).trimmed();
    RemoveQuoteMarks(name);
    name = name.trimmed();
    const QString number = GetAttributeValue(tag, QStringLiteral("number"), true).trimmed();
    if (name.isEmpty() || number.isEmpty())
        return {};
    // The letters are the first of the first word and, with two or more words, the first of the
    // last. "Star Marines" with number "2" gives "(sm2)", and "Dune" with "3" gives "(d3)".
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString letters = words.first().left(1);
    if (words.size() > 1)
        letters += words.last().left(1);
    return u'(' + letters.toLower() + number + u')';
}

QString FB2_MakeFilenameFromDescription(const QString &titleInfoHtml, bool bookForLibrary, bool latinFileName,
                                        const QString &workingFile)
{
    const QString title = oneLine(firstValue(titleInfoHtml, QStringLiteral("b_title")));
    // Without a title the working file's base name is used: "book.html" gives "book.fb2".
    if (IsEmptyText(title))
        return QFileInfo(workingFile).completeBaseName() + QStringLiteral(".fb2");
    const QString first = oneLine(firstValue(titleInfoHtml, QStringLiteral("b_first")));
    const QString last = oneLine(firstValue(titleInfoHtml, QStringLiteral("b_last")));
    QString mark;
    const QString seriesName = oneLine(firstValue(titleInfoHtml, QStringLiteral("b_seqname")));
    // A series without a number gives no mark, since MakeSequenceMark then returns empty.
    if (!seriesName.isEmpty()) {
        QString tag = QStringLiteral("<sequence name=\"") + seriesName + u'"';
        const QString number = oneLine(firstValue(titleInfoHtml, QStringLiteral("b_seqnum")));
        if (!number.isEmpty())
            tag += QStringLiteral(" number=\"") + number + u'"';
        mark = MakeSequenceMark(tag + QStringLiteral("/>"));
    }
    QString name = title;
    // Without a last name the title alone names the file, and the first name and series mark go
    // unused. "Ivanov", "Ivan", "(sm2)" and "Dawn" give "Ivanov Ivan_(sm2) Dawn" before
    // MakeSafeFileName.
    if (!last.isEmpty()) {
        name = last + (first.isEmpty() ? QString() : u' ' + first) + u'_' + (mark.isEmpty() ? QString() : mark + u' ')
               + title;
    }
    MakeSafeFileName(name, false);
    // Blanks become "_" and the name is lower-cased only after MakeSafeFileName has run.
    if (bookForLibrary)
        name = name.replace(u' ', u'_').toLower();
    name += QStringLiteral(".fb2");
    return latinFileName ? TransliterateCyrillic(name) : name;
}

QString CheckForFb2Description(const QString &bookWorkFolder, const QString &currentBookFile, bool &found)
{
    const QString path = bookWorkFolder + u'/' + QFileInfo(currentBookFile).completeBaseName()
                         + QStringLiteral("Description.html0");
    // The path is returned whether or not the file exists; `found` is false for a missing path and
    // for a folder.
    found = QFileInfo(path).isFile();
    return path;
}
