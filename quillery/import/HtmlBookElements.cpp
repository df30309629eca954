/*
 * Turns the elements of the word processor's HTML into the book's titles, subtitles, paragraphs,
 * pictures, links and tables. EscapeLinksAndPictures first rewrites links and pictures as escaped
 * text, so that later tag stripping spares them. BuildParagraphOrTitle then picks a Step for each
 * element from its kind, the keyword lists, the run switches and its place in the text, and writes
 * the result. State is shared through CurrentHtmlBook() (anchor and picture counters, the
 * contents, whether the last heading was a subtitle) and the caller's ScanPosition (last title's
 * position, count of titles). SplitMultiLineElement runs this pair on every line of an element
 * that holds line-break marks.
 */
#include "quillery/import/HtmlBookElements.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/KeywordLists.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/ImportedHtmlRewriting.h"
#include "quillery/text/HtmlSnippetToText.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <algorithm>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

const QString EscapedImg = QStringLiteral("&lt;IMG");
const QString EscapedA = QStringLiteral("&lt;A");

// Removes every real tag; links and pictures already escaped as "&lt;...&gt;" hold no '<' and
// survive.
QString WithoutTags(const QString &text)
{
    return RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), true);
}

// Drops the characters with codes 1 to 4 when converterMarks is set and 20 to 25 when styleMarks
// is set; all other characters are kept in order.
void RemoveMarks(QString &text, bool converterMarks, bool styleMarks)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if ((converterMarks && code >= 1 && code <= 4) || (styleMarks && code >= 20 && code <= 25))
            continue;
        result += c;
    }
    text = result;
}

// Only the two angle-bracket entities are undone, so an escaped link or picture becomes a real tag
// that WithoutTags can then strip.
QString Unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return text;
}

QString FourSpaces()
{
    return Utf8Of(160).repeated(4);
}

// Each paragraph is justified and opened by the four-character indent of FourSpaces().
QString JustifiedParagraph(const QString &text)
{
    return QStringLiteral("<DIV align=justify>") + FourSpaces() + text + QStringLiteral("</DIV>");
}

// Both titles and subtitles use this frame, differing only in the SPAN id and the colour, with a
// break before and after.
QString HeadingBlock(const char *id, const QString &color, const QString &text)
{
    return Marked(QStringLiteral("BR")) + Marked(QStringLiteral("SPAN id=") + QLatin1String(id))
        + Marked(QStringLiteral("DIV align=center")) + Marked(QStringLiteral("FONT color=") + color)
        + Marked(QStringLiteral("B")) + text + Marked(QStringLiteral("/B")) + Marked(QStringLiteral("/FONT"))
        + Marked(QStringLiteral("/DIV")) + Marked(QStringLiteral("/SPAN")) + Marked(QStringLiteral("BR"));
}

// Numbers joined by dashes, dots or slashes, blanks around them allowed: a
// range of years, a date, a section's number.
bool IsNumberRangeOrDate(const QString &text)
{
    // Needs at least one separator between numbers: "1941-1945", "12.04.1961" and "1 . 2" match;
    // "2024" and "1 2 3" (blanks alone) do not.
    static const QRegularExpression joined(QStringLiteral("^\\d+(?:\\s*[-./\\x{2010}-\\x{2015}]\\s*\\d+)+\\.?$"));
    return joined.match(text.trimmed()).hasMatch();
}

// Steps of BuildParagraphOrTitle's decision: Evaluate and ChapterCheck only choose between the
// others, while Title, Subtitle and Paragraph write the text.
enum class Step { Title, Subtitle, ChapterCheck, Evaluate, Paragraph };

// Writes a title, and with bookmarks or contents switched on gives it an anchor numbered by the
// book's anchorCounter, so the first title gets number 1.
void MakeTitle(QString &text, ScanPosition &scan, qsizetype curPos)
{
    HtmlBookState &book = CurrentHtmlBook();
    const bool anchors = SwitchOn(ImportMakeBookmarks) || SwitchOn(ImportMakeContents);
    if (anchors) {
        ++book.anchorCounter;
        const QString number = QString::number(book.anchorCounter);
        const QString id = BookmarkIdPrefix + number;
        const QString name = NoteIdPrefix + number;
        if (SwitchOn(ImportMakeContents)) {
            // The contents entry is plain text: marks removed and escaped links or pictures
            // unescaped then stripped, so the entry never nests a link inside its own link.
            QString entry = TrimAsciiBlanks(text);
            RemoveMarks(entry, true, true);
            entry = WithoutTags(Unescaped(entry));
            book.contentsHtml += QStringLiteral("<DIV align=justify><A href=\"#") + name + QStringLiteral("\">") + entry
                + QStringLiteral("</A></DIV>");
        }
        text = Marked(QStringLiteral("A id=") + id + QStringLiteral(" name=") + name) + text
            + Marked(QStringLiteral("/A"));
    }
    // The heading frame already sets bold, so the element's own bold marks go.
    text.remove(QChar(MarkBoldStart));
    text.remove(QChar(MarkBoldEnd));
    if (IsBlankWithoutPicture(text)) {
        text = Marked(QStringLiteral("BR"));
    } else {
        text = HeadingBlock("title", TitleColor, text);
        book.lastWasSubtitle = false;
    }
    // The position and count are updated even when the title turns out blank, so the position
    // rules treat a blank title like a real one.
    scan.lastTitlePos = curPos;
    ++scan.titleCount;
}

// With deferParagraph the text is only wrapped in the candidate marks; otherwise each non-empty
// line becomes its own justified paragraph followed by a break, and empty lines are dropped.
void MakeParagraph(QString &text, bool deferParagraph)
{
    CurrentHtmlBook().lastWasSubtitle = false;
    if (deferParagraph) {
        text = QChar(MarkCandidateStart) + text + QChar(MarkCandidateEnd);
    } else if (IsEmptyText(text)) {
        text = QStringLiteral("<BR>");
    } else if (!text.contains(QChar(MarkLineBreak))) {
        text = JustifiedParagraph(text);
    } else {
        QString result;
        for (const QString &line : text.split(QChar(MarkLineBreak))) {
            if (!IsEmptyText(line))
                result += JustifiedParagraph(line) + QStringLiteral("<BR>");
        }
        text = result;
    }
}

} // namespace

// Returns "tit", "sub", or an empty string for an ordinary paragraph; the length limit is checked
// on the raw text, tags included.
QString ClassifyHeadingCandidate(const QString &text, qsizetype lastTitlePos, qsizetype curPos)
{
    if (text.size() > MaxWordTitleLength)
        return QString();
    QString t = WithoutTags(text);
    RemoveMarks(t, true, true);
    const qsizetype n = t.size();
    if (ContainsKeyword(t, JunkLineKeywords6))
        return QString();
    // Lines that open with a dash or end with a colon or semicolon are never headings.
    if (t.startsWith(u'-') || t.endsWith(u':') || t.endsWith(u';'))
        return QString();
    // The appended blank gives empty text a first code instead of an out-of-range access.
    const int first = ByteTextCode((t + QStringLiteral(" ")).at(0));
    bool title = false;
    // Up to four characters beginning with a digit 1 to 9, such as "12", count as a chapter
    // number.
    if (n <= 4 && first >= 49 && first <= 57) {
        title = true;
    } else if (n <= 20 && (t.startsWith(QLatin1String("***")) || t.startsWith(QLatin1String("* * *")))) {
        return QStringLiteral("sub");
    } else if (n <= 20 && CountOccurrences(t, QStringLiteral("*"), true) > 2) {
        title = true;
    } else if (n < MaxWordTitleLength && !SpecialWords.isEmpty()) {
        for (int i = 1; i < SpecialWords.size() && !title; ++i)
            title = !SpecialWords[i].isEmpty() && t.startsWith(Win1251ToUtf8ByTable(SpecialWords[i]));
    }
    if (!title) {
        if (n > 80)
            return QString();
        // Compared as the letters the UTF-8 bytes stand for, so that a capital
        // Cyrillic letter is not taken for a small one by its second byte.
        const QString letters = DecodeByteText(t, CodePageUtf8);
        // Without a number, asterisks or special word, a heading must be all capitals and begin
        // with '"', '*', a digit, 'A' to 'Z' or one of a few byte codes above 127.
        const bool capitals = letters == letters.toUpper();
        const bool goodStart = first == 34 || first == 42 || first == 171 || (first >= 48 && first <= 57)
            || (first >= 65 && first <= 90) || (first >= 192 && first <= 223);
        if (!capitals || !goodStart)
            return QString();
        // Bare numbers longer than a chapter's number head a part only as a
        // range or a date ("1941-1945", "12.04.1961"); numbers parted by blanks
        // alone, as a program's output, have no capitals to read a heading by.
        if (n > 4 && std::none_of(letters.begin(), letters.end(), [](QChar c) { return c.isLetter(); })
            && !IsNumberRangeOrDate(letters))
            return QString();
    }
    // Near the start (up to position 8000) or at least 4000 past the last title a line may be a
    // title: at 12000 with the last title at 7000 the gap is 5000, giving "tit"; at 10000 the gap
    // is 3000, giving "sub".
    if (curPos <= 8000 || curPos - lastTitlePos >= 4000)
        return ContainsKeyword(t, JunkLineKeywords4) ? QStringLiteral("sub") : QStringLiteral("tit");
    return QStringLiteral("sub");
}

// kind is "par", "title" or another value; only "par" keeps the element's tags. Pictures split off
// the text are appended after whatever the text becomes, by finish().
void BuildParagraphOrTitle(QString &text, const QString &kind, ScanPosition &scan, qsizetype curPos,
                           bool deferParagraph)
{
    if (text.isEmpty())
        return;
    HtmlBookState &book = CurrentHtmlBook();
    if (kind != QLatin1String("par"))
        text = WithoutTags(text);
    text = CollapseBlanksAndTrim(text);
    QString pictures;
    if (text.contains(EscapedImg)) {
        // A picture standing alone, with no link and no text, is only centred and skips every
        // heading rule.
        if (!text.contains(EscapedA) && IsBlankOrControlText(WithoutTags(Unescaped(text)))) {
            text = Marked(QStringLiteral("DIV align=center")) + text + Marked(QStringLiteral("/DIV"));
            return;
        }
        SplitOffPictures(text, pictures);
    }
    const auto finish = [&] { text += pictures; };
    if (IsBlankOrControlText(text)) {
        text = Marked(QStringLiteral("BR"));
        return finish();
    }
    // Links are balanced before any heading is built, so a title never leaves a link open into the
    // text after it.
    CloseEscapedLinks(text);
    // A title holding a junk keyword is left as a candidate instead of a heading.
    if (kind == QLatin1String("title") && ContainsKeyword(text, JunkLineKeywords6)) {
        text = QChar(MarkCandidateStart) + text + QChar(MarkCandidateEnd);
        book.lastWasSubtitle = false;
        return finish();
    }
    Step step = Step::Paragraph;
    if (kind == QLatin1String("title")) {
        // Before any title, a title line wholly in parentheses becomes a subtitle.
        if (scan.titleCount == 0 && IsParenthesizedLine(text)) {
            step = Step::Subtitle;
        } else {
            text.remove(QChar(MarkBoldStart));
            text.remove(QChar(MarkBoldEnd));
            step = Step::Evaluate;
        }
    } else if (SwitchOn(WordDetectTitlesByKeywords) && !text.contains(QChar(MarkPreformattedLine))) {
        const QString verdict = ClassifyHeadingCandidate(text, scan.lastTitlePos, curPos);
        step = verdict == QLatin1String("tit") ? Step::Evaluate
            : verdict == QLatin1String("sub")  ? Step::ChapterCheck
                                               : Step::Paragraph;
    }
    if (step == Step::Evaluate) {
        if (text.size() <= 4 && IsNumberingChar(text.left(1)))
            step = Step::Title;
        else if (curPos > 8000 && curPos - scan.lastTitlePos < 4000 && !book.lastWasSubtitle)
            step = Step::ChapterCheck;
        else if (ContainsKeyword(text, JunkLineKeywords4))
            step = Step::Subtitle;
        else
            step = Step::Title;
    }
    if (step == Step::ChapterCheck) {
        // A chapter keyword makes the line a title whatever its position; a blank line becomes a
        // break that still counts as a subtitle.
        if (ContainsKeyword(text, ChapterKeywords, true)) {
            step = Step::Title;
        } else if (IsBlankWithoutPicture(text)) {
            text = Marked(QStringLiteral("BR"));
            book.lastWasSubtitle = true;
            return finish();
        } else {
            step = Step::Subtitle;
        }
    }
    if (step == Step::Subtitle) {
        text = HeadingBlock("subtitle", SubtitleColor, text);
        book.lastWasSubtitle = true;
    } else if (step == Step::Title) {
        MakeTitle(text, scan, curPos);
    } else {
        MakeParagraph(text, deferParagraph);
    }
    finish();
}

// The test ignores no-break spaces, style marks, tags and escaped links, so "&lt;A name=n&gt;(a
// novel)" counts.
bool IsParenthesizedLine(const QString &text)
{
    QString copy = text;
    copy.remove(QStringLiteral("&nbsp;"));
    copy.remove(Utf8Of(160));
    RemoveMarks(copy, false, true);
    copy = CollapseBlanksAndTrim(WithoutTags(Unescaped(copy)));
    return !IsEmptyText(copy) && copy.startsWith(u'(') && copy.endsWith(u')');
}

// Any escaped picture makes the text non-blank, even with no words beside it.
bool IsBlankWithoutPicture(const QString &text)
{
    if (text.contains(EscapedImg))
        return false;
    QString copy = text;
    copy.remove(Utf8Of(160));
    RemoveMarks(copy, false, true);
    return IsEmptyText(WithoutTags(Unescaped(copy)));
}

// Cuts every complete escaped picture out of text, in order, and appends each one to pictures
// centred; an "&lt;IMG" with no "&gt;" after it stays in text and ends the loop.
void SplitOffPictures(QString &text, QString &pictures)
{
    for (;;) {
        const qsizetype start = text.indexOf(EscapedImg);
        const qsizetype end = start < 0 ? -1 : text.indexOf(QStringLiteral("&gt;"), start);
        if (end < 0)
            return;
        // The "+ 4" keeps the four characters of "&gt;" inside the cut.
        const QString picture = text.mid(start, end + 4 - start);
        pictures += Marked(QStringLiteral("DIV align=center")) + picture + Marked(QStringLiteral("/DIV"));
        text.remove(start, picture.size());
    }
}

// Leaves escaped links balanced: closers without any opener are removed, and when openers and
// closers differ in count all closers are replaced by a single one.
void CloseEscapedLinks(QString &text)
{
    const QString end = QStringLiteral("&lt;/A&gt;");
    if (!text.contains(EscapedA)) {
        if (text.contains(QStringLiteral("&lt;/A")))
            text.remove(end);
        return;
    }
    if (CountOccurrencesByInStr(text, EscapedA, true) == CountOccurrencesByInStr(text, QStringLiteral("&lt;/A"), true))
        return;
    // The one closer goes right after the last "&gt;" in the text, provided that lies at or after
    // the first opener.
    text.remove(end);
    const qsizetype first = text.indexOf(EscapedA);
    const qsizetype last = text.lastIndexOf(QStringLiteral("&gt;"));
    if (last >= first)
        text.insert(last + 4, end);
}

// Rewrites each "<a " tag as an escaped link keeping only href, name and id, then each "<img " tag
// as an escaped picture through ArrangeImgTags, sharing the book's picture counter.
void EscapeLinksAndPictures(QString &text)
{
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = text.indexOf(QStringLiteral("<a "), position);
        const qsizetype close = start < 0 ? -1 : text.indexOf(u'>', start);
        if (close < 0)
            break;
        const QString tag = text.mid(start, close + 1 - start);
        const QString id = GetAttributeValue(tag, QStringLiteral("id"), true);
        const QString rawHref = GetAttributeValue(tag, QStringLiteral("href"), true);
        QString name = GetAttributeValue(tag, QStringLiteral("name"), true);
        // With web links removed, a removed link loses its tag and the first escaped closer after
        // it, and the scan resumes at the same place.
        if (SwitchOn(RemoveWebLinksIn)
            && (rawHref.startsWith(QLatin1String("http:")) || rawHref.startsWith(QLatin1String("https:"))
                || rawHref.startsWith(QLatin1String("ftp:")))) {
            text.remove(start, tag.size());
            const qsizetype end = text.indexOf(QStringLiteral("&lt;/A&gt;"), start);
            if (end >= 0)
                text.remove(end, 10);
            position = start;
            continue;
        }
        // Only the part after the last '#' is kept: "part.htm#n5" gives href "#n5", and an href
        // with no '#' is kept whole.
        const QString href = rawHref.mid(rawHref.lastIndexOf(u'#') + 1);
        if (name.isEmpty())
            name = id;
        QString attributes;
        if (!href.isEmpty())
            attributes = QStringLiteral("href=\"#") + href + QStringLiteral("\"");
        if (!name.isEmpty())
            attributes += (attributes.isEmpty() ? QStringLiteral("name=") : QStringLiteral(" name=")) + name;
        const QString escaped = attributes.isEmpty() ? QStringLiteral("&lt;A&gt;")
                                                     : QStringLiteral("&lt;A ") + attributes + QStringLiteral("&gt;");
        text.replace(tag, escaped);
        // Stepping past "&lt;" stops the escaped tag from being found again.
        position = start + 2;
    }
    position = 0;
    HtmlBookState &book = CurrentHtmlBook();
    ImgTagOptions options;
    options.dropWithoutSource = true;
    // A picture the book cannot take disappears with its tag.
    options.dropMissing = true;
    options.noBrackets = true;
    options.matchCase = true;
    options.sourceOnly = book.LitSource();
    options.dropWeb = true;
    options.dropWebWithId = true;
    options.folders = book.pictureFolders;
    for (;;) {
        const qsizetype start = text.indexOf(QStringLiteral("<img "), position);
        const qsizetype close = start < 0 ? -1 : text.indexOf(u'>', start);
        if (close < 0)
            break;
        const QString tag = text.mid(start, close + 1 - start);
        const QString rebuilt = ArrangeImgTags(tag, book.pictureCounter, QStringLiteral("WordLw_"),
                                               QStringLiteral("png"), options);
        text.replace(tag, rebuilt.isEmpty() ? QString() : QStringLiteral("&lt;") + rebuilt + QStringLiteral("&gt;"));
        // A dropped tag leaves the next one where it stood: the scan must not step over it.
        position = rebuilt.isEmpty() ? start : start + 4;
    }
}

// Splits text at the line-break marks and closes every bold or italic still open at the end of a
// line, reopening it on the next: "A<b>bold", "still</b> C" becomes "A<b>bold</b>" and
// "<b>still</b> C", in marks.
QStringList BalanceBoldItalicLines(const QString &text)
{
    static const QString opens[] = {QStringLiteral("<b>"), QStringLiteral("<i>")};
    static const QString closes[] = {QStringLiteral("</b>"), QStringLiteral("</i>")};
    const bool styled = text.contains(QChar(MarkBoldStart)) || text.contains(QChar(MarkItalicStart))
        || text.contains(QChar(MarkBoldEnd)) || text.contains(QChar(MarkItalicEnd));
    QStringList lines = text.split(QChar(MarkLineBreak));
    if (!styled)
        return lines;
    QString carried;
    for (QString &line : lines) {
        line.replace(QChar(MarkBoldStart), opens[0]).replace(QChar(MarkBoldEnd), closes[0]);
        line.replace(QChar(MarkItalicStart), opens[1]).replace(QChar(MarkItalicEnd), closes[1]);
        // Openers carried from the line before are counted by the scan below like the line's own.
        line.prepend(carried);
        QList<int> open; // indexes into opens/closes, in the order met
        qsizetype position = 0;
        for (;;) {
            const qsizetype start = line.indexOf(u'<', position);
            const qsizetype end = start < 0 ? -1 : line.indexOf(u'>', start);
            if (end < 0)
                break;
            const QString tag = line.mid(start, end + 1 - start);
            for (int i = 0; i < 2; ++i) {
                if (tag == opens[i]) {
                    open.append(i);
                } else if (tag == closes[i]) {
                    // A closer pairs with the latest opener of its kind, and a closer with none
                    // open is ignored.
                    const qsizetype at = open.lastIndexOf(i);
                    if (at >= 0)
                        open.removeAt(at);
                }
            }
            position = end + 1;
        }
        // Closers are added in reverse order of opening so the tags nest, while the carried
        // openers keep that order.
        carried.clear();
        for (qsizetype i = open.size() - 1; i >= 0; --i)
            line += closes[open[i]];
        for (const int i : open)
            carried += opens[i];
        line.replace(opens[0], QString(MarkBoldStart)).replace(closes[0], QString(MarkBoldEnd));
        line.replace(opens[1], QString(MarkItalicStart)).replace(closes[1], QString(MarkItalicEnd));
    }
    return lines;
}

// Returns false, writing nothing, when the element has no line-break mark, so the caller handles
// it as one element.
bool SplitMultiLineElement(const QString &text, qsizetype elementPos, ScanPosition &scan, QString &output,
                           const QString &kind, bool deferParagraph)
{
    if (!text.contains(QChar(MarkLineBreak)))
        return false;
    qsizetype position = elementPos;
    for (QString line : BalanceBoldItalicLines(text)) {
        // Each line's position is its end, counted from elementPos over the balanced lines, and is
        // passed on to the position rules of the heading tests.
        position += line.size();
        EscapeLinksAndPictures(line);
        BuildParagraphOrTitle(line, kind, scan, position, deferParagraph);
        output += line;
    }
    return true;
}

// Writes text that belongs to no element as candidates, one for each line.
void WriteLooseText(const QString &text, QString &output)
{
    if (IsEmptyText(text))
        return;
    if (!text.contains(QChar(MarkLineBreak))) {
        output += QChar(MarkCandidateStart) + text + QChar(MarkCandidateEnd);
        return;
    }
    for (const QString &line : text.split(QChar(MarkLineBreak))) {
        // A line under ten characters with nothing but blanks keeps a line-break mark inside its
        // candidate, so the break survives.
        if (line.size() < 10 && IsEmptyText(line.trimmed()))
            output += QChar(MarkCandidateStart) + line + QChar(MarkLineBreak) + QChar(MarkCandidateEnd);
        else
            output += QChar(MarkCandidateStart) + line + QChar(MarkCandidateEnd);
    }
}

// Reduces a table to bare uppercase tags with a border, keeps its line breaks as "<BR id=KeepBr>"
// and finally escapes it whole, so it passes the later steps as text like links and pictures.
void NormalizeImportedTable(QString &text)
{
    text.remove(QStringLiteral("<o:p>"));
    text.remove(QStringLiteral("</o:p>"));
    // tbody tags go before the table rule, so a single TBODY, inserted with TABLE, wraps the rows
    // whether or not the source had one.
    static const char *const rules[][2] = {
        {"<tbody[^>]*>", ""},          {"</tbody[^>]*>", ""},       {"<table[^>]*>", "<TABLE border=1><TBODY>"},
        {"</table[^>]*>", "</TBODY></TABLE>"}, {"<tr[^>]*>", "<TR>"}, {"</tr[^>]*>", "</TR>"},
        {"<td[^>]*>", "<TD>"},          {"</td[^>]*>", "</TD>"},     {"<caption[^>]*>", "<CAPTION>"},
        {"</caption[^>]*>", "</CAPTION>"}};
    for (const auto &rule : rules)
        text = RegExpReplace(text, QLatin1String(rule[0]), QLatin1String(rule[1]), true);
    text = CollapseBlanksAndTrim(text);
    text = RegExpReplace(text, QStringLiteral("<p[^>]*>"), QStringLiteral("<p>"), true);
    text = RegExpReplace(text, QStringLiteral("</p[^>]*>"), QStringLiteral("</p>"), true);
    // Paragraph tags are stripped of attributes and blanks collapsed first, so that two adjacent
    // paragraphs match here and become one kept break.
    text = RegExpReplace(text, QStringLiteral("</p> ?<p>"), QStringLiteral("<BR id=KeepBr>"), true);
    text.remove(QStringLiteral("<p>"));
    text.remove(QStringLiteral("</p>"));
    text.replace(QChar(MarkLineBreak), QStringLiteral("<BR id=KeepBr>"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
}
