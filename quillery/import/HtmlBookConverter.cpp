#include "quillery/import/HtmlBookConverter.h"

#include "platform/codepage/CodePage.h"
#include "platform/regexp/RegExp.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/KeywordLists.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookCleanup.h"
#include "quillery/import/HtmlBookElements.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/ImportedHtmlRewriting.h"
#include "quillery/import/ImportedTablesToText.h"
#include "quillery/import/TextExtractionImports.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/import/WordImport.h"
#include "quillery/text/AuthorNames.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/CharsetDetection.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/HtmlPhraseElements.h"
#include "quillery/text/HtmlSnippetToText.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TitleAuthorHeuristics.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <iterator>
#include <vector>

namespace {

// The element from `start` through the end tag that matches it (nested
// elements of the same name counted); without one, the rest as plain text.
// `end` receives the position of the end tag (the text's last position when
// it is missing).
QString ReadNestedElement(const QString &text, qsizetype start, const QString &startTag, const QString &endTag,
                          qsizetype &end, bool contentOnly)
{
    qsizetype depth = 0;
    qsizetype position = start;
    for (;;) {
        const qsizetype nextEnd = text.indexOf(endTag, position);
        if (nextEnd < 0)
            break;
        qsizetype nextStart = text.indexOf(startTag, position + (position == start ? 1 : 0));
        if (position == start)
            nextStart = text.indexOf(startTag, start + 1);
        if (nextStart >= 0 && nextStart < nextEnd) {
            ++depth;
            position = nextStart + 1;
            continue;
        }
        if (depth == 0) {
            end = nextEnd;
            if (!contentOnly)
                return text.mid(start, nextEnd + endTag.size() - start);
            const qsizetype close = text.indexOf(u'>', start);
            return close < 0 || close > nextEnd ? QString() : text.mid(close + 1, nextEnd - close - 1);
        }
        --depth;
        position = nextEnd + 1;
    }
    end = text.size() - 1;
    QString rest = text.mid(start);
    HtmlSnippetToText(rest, false, true);
    return rest;
}

QString BookHeading(const char *id, const QString &color, const QString &text)
{
    return Marked(QStringLiteral("H2 id=") + QLatin1String(id) + QStringLiteral(" align=center"))
        + Marked(QStringLiteral("FONT color=") + color) + text + Marked(QStringLiteral("/FONT"))
        + Marked(QStringLiteral("/H2"));
}

bool IsTitleTag(const QString &tag)
{
    const HtmlBookState &book = CurrentHtmlBook();
    for (int i = 0; i <= book.titleMarkCount && i < book.titleMarks.size(); ++i) {
        if (tag.contains(book.titleMarks[i]))
            return true;
    }
    if (book.titleMarks.size() <= book.titleMarkCount + 1)
        return false;
    const QString cls = GetAttributeValue(tag, QStringLiteral("class"), true);
    if (cls.isEmpty())
        return false;
    for (int i = book.titleMarkCount + 1; i < book.titleMarks.size(); ++i) {
        if (book.titleMarks[i] == cls)
            return true;
    }
    return false;
}

// The paragraphs that carry a LIT book's author and title from its package.
struct LitNameParagraph
{
    const char *mark;
    const char *id;
    QString *global;
    const QString *color;
};

const LitNameParagraph *LitNameParagraphOf(const QString &tag)
{
    static const LitNameParagraph names[] = {
        {"id=ItIsLitBookAuthor", "BookAuthor", &CurrentBookAuthor, &BookAuthorColor},
        {"id=ItIsLitBookTitle", "BookTitle", &CurrentBookTitle, &BookTitleColor},
    };
    if (!CurrentHtmlBook().LitSource())
        return nullptr;
    for (const LitNameParagraph &name : names) {
        if (tag.contains(QLatin1String(name.mark)))
            return &name;
    }
    return nullptr;
}

struct Pass
{
    QString &output;
    ScanPosition &scan;
};

void WriteTitleElement(QString element, qsizetype at, Pass &pass)
{
    if (SplitMultiLineElement(element, at, pass.scan, pass.output, QStringLiteral("title"), false))
        return;
    EscapeLinksAndPictures(element);
    BuildParagraphOrTitle(element, QStringLiteral("title"), pass.scan, at, false);
    pass.output += element;
}

void WriteParagraphElement(const QString &tag, QString content, const QString &element, qsizetype at, Pass &pass)
{
    if (content == QString(QChar(MarkLineBreak))) {
        pass.output += Marked(QStringLiteral("BR"));
        return;
    }
    if (SwitchOn(WordHtmlDetectTitlesByBold) && content.contains(QChar(MarkBoldStart))
        && !content.contains(QChar(MarkPreformattedLine))) {
        const QString plain = RegExpReplace(content, QStringLiteral("<[^>]*>"), QString(), true);
        const qsizetype boldStart = plain.indexOf(QChar(MarkBoldStart));
        const qsizetype boldEnd = plain.indexOf(QChar(MarkBoldEnd), boldStart);
        if (plain.size() < 80 && boldStart <= 3 && boldEnd + 1 > plain.size() - 5) {
            WriteTitleElement(content, at, pass);
            return;
        }
    }
    Q_UNUSED(tag);
    Q_UNUSED(element);
    if (SplitMultiLineElement(content, at, pass.scan, pass.output, QStringLiteral("par"), true))
        return;
    EscapeLinksAndPictures(content);
    if (content.contains(QLatin1String("<h>"))) {
        BuildParagraphOrTitle(content, QStringLiteral("title"), pass.scan, at, false);
        pass.output += content;
    } else if (content.contains(QLatin1String("&lt;IMG"))) {
        BuildParagraphOrTitle(content, QStringLiteral("par"), pass.scan, at, true);
        pass.output += content;
    } else {
        pass.output += QChar(MarkCandidateStart) + content + QChar(MarkCandidateEnd);
    }
}

void WriteLoose(const QString &text, qsizetype from, qsizetype to, QString &output, bool testBlank)
{
    QString loose = text.mid(from, to - from);
    if (testBlank && loose.trimmed().isEmpty())
        return;
    HtmlSnippetToText(loose, true, true);
    WriteLooseText(loose, output);
}

// Progress once per cycle; a scan that stops advancing ends at twice the
// count of what its cycles take (tags, candidates), keeping what it wrote.
bool Progress(int &cycle, int count, const char *what)
{
    ++cycle;
    const int figure = int(qint64(cycle) * 100 / qMax(count, 1));
    if (cycle % 64 == 0)
        ShowStatusMessage(QStringLiteral("...converting to Leafwright format...") + QLatin1String(what)
                          + QString::number(figure) + QStringLiteral("%"));
    return figure <= 200;
}

// Where the book's author and title headings go, put by the head scan and
// written by the first pass.
const QString AuthorMark = QStringLiteral("<h id=PutHereAuthor>");
const QString TitleMark = QStringLiteral("<h id=PutHereTitle>");

// Each cycle takes one tag. Text outside the elements runs on across the
// tags of a sentence (a command in code, a word in italics), as it does inside
// a paragraph, and ends at the next tag of a block: a definition or a list
// item without paragraphs of its own stays one paragraph.
QString FirstPass(const QString &text, ScanPosition &scan)
{
    QString output;
    output.reserve(text.size());
    Pass pass{output, scan};
    qsizetype position = 0;
    qsizetype looseStart = -1; // where the loose text in hand began, or -1
    int cycle = 0;
    const int tags = int(text.count(u'<'));
    while (Progress(cycle, tags, "looking for titles...")) {
        const qsizetype open = text.indexOf(u'<', position);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0) {
            position = open;
            break;
        }
        const QString tag = text.mid(open, close + 1 - open);
        if (IsPhraseTag(tag)) {
            if (looseStart < 0)
                looseStart = position;
            position = close + 1;
            continue;
        }
        const qsizetype looseFrom = looseStart < 0 ? position : looseStart;
        looseStart = -1;
        if (open > looseFrom)
            WriteLoose(text, looseFrom, open, output, true);
        qsizetype end = 0;
        position = close + 1;
        if (tag.contains(QLatin1String("<h"))) {
            if (tag == AuthorMark) {
                output += BookHeading("BookAuthor", BookAuthorColor, CurrentBookAuthor);
            } else if (tag == TitleMark) {
                output += BookHeading("BookTitle", BookTitleColor, CurrentBookTitle);
            } else {
                const QString element = ReadNestedElement(text, open, QStringLiteral("<h"), QStringLiteral("</h>"), end, false);
                WriteTitleElement(element, open, pass);
                position = end + 4;
            }
        } else if (tag.contains(QLatin1String("<p"))) {
            const QString element = ReadNestedElement(text, open, QStringLiteral("<p"), QStringLiteral("</p>"), end, false);
            if (const LitNameParagraph *name = LitNameParagraphOf(tag)) {
                QString plain = element;
                *name->global = StripHtmlToText(plain);
                if (!name->global->isEmpty())
                    output += BookHeading(name->id, *name->color, *name->global);
            } else if (tag.contains(QLatin1String("_Lw_Joined_"))) {
                QString plain = RegExpReplace(element, QStringLiteral("<[^>]*>"), QString(), true);
                output += Marked(QStringLiteral("BR")) + Marked(QStringLiteral("SPAN id=subtitle"))
                    + Marked(QStringLiteral("DIV align=center")) + Marked(QStringLiteral("FONT color=") + SubtitleColor)
                    + Marked(QStringLiteral("B")) + plain + Marked(QStringLiteral("/B")) + Marked(QStringLiteral("/FONT"))
                    + Marked(QStringLiteral("/DIV")) + Marked(QStringLiteral("/SPAN")) + Marked(QStringLiteral("BR"));
            } else if (IsTitleTag(tag)) {
                WriteTitleElement(element, open, pass);
            } else {
                qsizetype contentEnd = 0;
                const QString content = ReadNestedElement(text, open, QStringLiteral("<p"), QStringLiteral("</p>"),
                                                          contentEnd, true);
                WriteParagraphElement(tag, content, element, open, pass);
            }
            position = end + 4;
        } else if (tag.contains(QLatin1String("<table"))) {
            QString table = ReadNestedElement(text, open, QStringLiteral("<table"), QStringLiteral("</table>"), end, false);
            if (SwitchOn(ConvertTablesToText))
                ConvertImportedTablesToText(table);
            else
                NormalizeImportedTable(table);
            output += table;
            position = end + 8;
        }
    }
    if (looseStart >= 0)
        position = looseStart;
    if (position < text.size())
        WriteLoose(text, position, text.size(), output, false);
    return output;
}

// Each cycle takes one paragraph candidate, and an element of many lines
// (a preformatted block, a stanza) leaves one for each line: the figure is
// measured against the candidates, so that no line is left unread.
QString SecondPass(const QString &text, ScanPosition &scan)
{
    QString output;
    output.reserve(text.size());
    qsizetype position = 0;
    int cycle = 0;
    const int candidates = int(text.count(QChar(MarkCandidateStart)));
    scan.lastTitlePos = 0;
    while (Progress(cycle, candidates, "looking for paragraphs...")) {
        const qsizetype start = text.indexOf(QChar(MarkCandidateStart), position);
        if (start < 0)
            break;
        output += QStringView(text).mid(position, start - position);
        const qsizetype end = text.indexOf(QChar(MarkCandidateEnd), start);
        if (end < 0) {
            position = start;
            break;
        }
        QString candidate = text.mid(start + 1, end - start - 1);
        BuildParagraphOrTitle(candidate, QStringLiteral("par"), scan, end, false);
        output += candidate;
        position = end + 1;
    }
    output += QStringView(text).mid(position);
    return output;
}

// The text of each preformatted line (from its mark to the end of its
// paragraph, of its line in a table cell) taken out, its mark left in its place.
QStringList SetAsidePreformattedLines(QString &text)
{
    QStringList lines;
    QString rest;
    qsizetype from = 0;
    // The next of each line end, kept from one line to the next: the lines
    // come in order, so the text is searched once for each kind of end.
    static const QLatin1String lineEnds[] = {QLatin1String("</DIV>"), QLatin1String("<BR"), QLatin1String("</TD>")};
    qsizetype nextEnd[] = {-2, -2, -2}; // -2: not searched yet; -1: none follows
    for (qsizetype at; (at = text.indexOf(QChar(MarkPreformattedLine), from)) >= 0;) {
        qsizetype end = text.size();
        for (size_t i = 0; i < std::size(lineEnds); ++i) {
            if (nextEnd[i] != -1 && nextEnd[i] < at)
                nextEnd[i] = text.indexOf(lineEnds[i], at);
            if (nextEnd[i] >= 0 && nextEnd[i] < end)
                end = nextEnd[i];
        }
        rest += QStringView(text).mid(from, at + 1 - from);
        lines << text.mid(at + 1, end - at - 1);
        from = end;
    }
    if (lines.isEmpty())
        return lines;
    rest += QStringView(text).mid(from);
    text = rest;
    return lines;
}

// The lines set aside put back, in order, their marks gone; their kept blanks
// become blanks a browser shows as written: those that indent a line and all
// but the last of a run no-break spaces, so that a long line still wraps
// between its words.
void PutBackPreformattedLines(QString &text, const QStringList &lines)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype from = 0;
    for (const QString &line : lines) {
        const qsizetype at = text.indexOf(QChar(MarkPreformattedLine), from);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) != QChar(MarkPreformattedBlank)) {
                result += line.at(i);
                continue;
            }
            qsizetype runEnd = i;
            while (runEnd < line.size() && line.at(runEnd) == QChar(MarkPreformattedBlank))
                ++runEnd;
            const bool indent = i == 0;
            for (qsizetype k = i; k < runEnd; ++k)
                result += k + 1 < runEnd || indent ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            i = runEnd - 1;
        }
        from = at + 1;
    }
    result += QStringView(text).mid(from);
    result.remove(QChar(MarkPreformattedLine));
    text = result;
}

QString ContentsBlock()
{
    const bool latin = DefaultTextEncoding == QLatin1String("Win1252") || DefaultTextEncoding == QLatin1String("Win1250");
    QString caption = QStringLiteral("Table of Content");
    if (!latin) {
        caption.clear();
        for (const int code : {0xD1, 0xCE, 0xC4, 0xC5, 0xD0, 0xC6, 0xC0, 0xCD, 0xC8, 0xC5})
            caption += Utf8Of(code);
    }
    return QStringLiteral("<SPAN id=BCONTENTS><DIV align=center><B><FONT color=#0000ff>") + caption
        + QStringLiteral("</FONT></B></DIV><BR>") + CurrentHtmlBook().contentsHtml + QStringLiteral("</SPAN><BR>");
}

QString ElementToPlainText(QString element)
{
    element = TrimAsciiBlanks(element);
    for (const int code : {1, 2, 3, 4, 20, 21, 22, 23, 24, 25})
        element.remove(QChar(code));
    element.replace(QStringLiteral("&lt;/A&gt;"), QStringLiteral("</A>"));
    // So are the underline, superscript and subscript tags the clean-up kept
    // escaped: they are markup, not letters of the line.
    element = RegExpReplace(element, QStringLiteral("&lt;/?(U|SUB|SUP)&gt;"), QString(), true);
    element.replace(QStringLiteral("&lt;"), Utf8Of(139));
    element.replace(QStringLiteral("&gt;"), Utf8Of(155));
    element = RegExpReplace(element, QStringLiteral("<[^>]*>"), QString(), true);
    return CollapseBlanksAndTrim(element);
}

// The keyword test of an author or title line: a marker word rejects it unless
// a genre word stands in a line of several words.
bool PassesKeywordTest(const QString &t)
{
    const bool genre = ContainsKeyword(t, {QStringLiteral("Роман"), QStringLiteral("Повесть")})
        && t.trimmed().contains(u' ');
    return genre || !ContainsKeyword(t, JunkLineKeywords2);
}

struct AuthorTitleScan
{
    QString authorElement;
    QString titleElement;
    QString authorRest;
    QString titleRest;
    bool combined = false;
    bool bothInOne = false;
    bool atPageHeading = false; // the element examined is the page's first top-level heading
    bool pageHeadingReached = false;
    bool storyBegun = false; // a line of the story was met: nothing after it heads the book
    // A one-word author (a name and a title of one word look alike) stands
    // only when the next line fit for the head is the title.
    bool authorOnTrial = false;
    bool trialFromHeading = false;
    bool trialWouldBeTitle = false; // a heading the page takes as its title when no author goes with it
};

QString TextOfUtf8(const QString &utf8ByteText)
{
    return DecodeByteText(utf8ByteText, CodePageUtf8);
}

// Whether the scan is still before the first top-level heading of a page that has one.
bool BeforePageHeading(const AuthorTitleScan &scan)
{
    const HtmlBookState &book = CurrentHtmlBook();
    return book.PageSource() && !book.page.headingKey.isEmpty() && !scan.pageHeadingReached;
}

enum class HeadLine { Passed, Story, Fit };

// What a line (its plain text) is to the book's head: a line passed over (no
// text, a marker word, too long), the start of the story (talk, a sentence,
// a paragraph that was a term of a definition list: the book's head is over),
// or a line fit to be its author or title.
HeadLine JudgeHeadLine(const QString &t, bool heading, AuthorTitleScan &scan)
{
    if (IsEmptyText(t) || !PassesKeywordTest(t))
        return HeadLine::Passed;
    const QString line = TextOfUtf8(t);
    if (IsStoryLine(line) || (!heading && CurrentHtmlBook().page.termKeys.contains(LetterKey(line)))) {
        scan.storyBegun = true;
        return HeadLine::Story;
    }
    return t.size() > 160 ? HeadLine::Passed : HeadLine::Fit;
}

enum class HeadRole { None, Author, Title };

// A book's first fit line is its author, the next its title.
HeadRole BookLineRole()
{
    return CurrentHtmlBook().authorFound ? HeadRole::Title : HeadRole::Author;
}

// A page's lines are taken by what they are, not by their place: a line of
// names is the author; the page's first top-level heading, a line that
// repeats the page's title, another heading or the line after the author is
// the title. Before the top-level heading only the author is taken, and a
// navigation line or a site's name stays in the page. A line of one word
// (no chapter's name) is the author only before the title, on a page whose
// META names none, and only on trial (see SettledLineRole).
HeadRole PageLineRole(const QString &t, bool heading, bool pageHeading, const AuthorTitleScan &scan)
{
    const HtmlBookState &book = CurrentHtmlBook();
    const QString line = TextOfUtf8(t);
    const bool oneName
        = !book.titleFound && book.docAuthor.isEmpty() && IsOneNameLine(line) && !IsChapterTitleLine(line);
    const bool authorLine = !book.authorFound && (oneName || IsAuthorLine(line));
    if (BeforePageHeading(scan) || book.titleFound)
        return authorLine ? HeadRole::Author : HeadRole::None;
    if (pageHeading || (!book.page.titleKey.isEmpty() && LetterKey(line) == book.page.titleKey))
        return HeadRole::Title;
    if (authorLine)
        return HeadRole::Author;
    return heading || book.authorFound ? HeadRole::Title : HeadRole::None;
}

HeadRole LineRole(const QString &t, bool heading, bool pageHeading, const AuthorTitleScan &scan)
{
    return CurrentHtmlBook().PageSource() ? PageLineRole(t, heading, pageHeading, scan) : BookLineRole();
}

void TakeAuthorLine(const QString &t, bool heading, AuthorTitleScan &scan)
{
    HtmlBookState &book = CurrentHtmlBook();
    CurrentBookAuthor = t;
    book.authorFound = true;
    scan.authorOnTrial = book.PageSource() && !IsAuthorLine(TextOfUtf8(t));
    scan.trialFromHeading = heading;
    scan.trialWouldBeTitle = heading && !BeforePageHeading(scan);
}

// The author taken is the book's title after all, in the element it came from.
void AuthorBecomesTitle(AuthorTitleScan &scan)
{
    HtmlBookState &book = CurrentHtmlBook();
    CurrentBookTitle = CurrentBookAuthor;
    CurrentBookAuthor.clear();
    book.authorFound = false;
    book.titleFound = true;
    scan.titleElement = scan.authorElement;
    scan.titleRest = scan.authorRest;
    scan.authorElement.clear();
    scan.authorRest.clear();
    scan.bothInOne = false;
}

// A one-word author with no title after it: a heading is the page's title,
// as it would have been alone; any other line stays in the page, its element
// untouched. True when the line stays in the page.
bool WithdrawAuthorOnTrial(AuthorTitleScan &scan)
{
    scan.authorOnTrial = false;
    if (scan.trialWouldBeTitle) {
        AuthorBecomesTitle(scan);
        return false;
    }
    CurrentBookAuthor.clear();
    CurrentHtmlBook().authorFound = false;
    scan.authorElement.clear();
    scan.authorRest.clear();
    scan.bothInOne = false;
    return true;
}

struct SettledRole
{
    HeadRole role = HeadRole::None;
    bool authorLineKept = false; // the one-word author before this line went back to the page
};

// The role of a line fit for the head, once it has settled the one-word
// author on trial before it: a line of names set as a paragraph after a
// one-word heading makes that heading the title (a title above its author's
// byline); else a title after it confirms it; anything else withdraws it.
SettledRole SettledLineRole(const QString &t, bool heading, bool pageHeading, AuthorTitleScan &scan)
{
    SettledRole settled {LineRole(t, heading, pageHeading, scan)};
    if (!scan.authorOnTrial)
        return settled;
    scan.authorOnTrial = false;
    if (scan.trialFromHeading && !heading && IsAuthorLine(TextOfUtf8(t)))
        AuthorBecomesTitle(scan);
    else if (settled.role == HeadRole::Title)
        return settled;
    else
        settled.authorLineKept = WithdrawAuthorOnTrial(scan);
    settled.role = LineRole(t, heading, pageHeading, scan);
    return settled;
}

// The line is the book's title. A page that named no author before it takes
// the author its META names, or the one a title "Author - Title" names:
// true when it did.
bool TakeTitleLine(const QString &t)
{
    HtmlBookState &book = CurrentHtmlBook();
    CurrentBookTitle = t;
    book.titleFound = true;
    if (!book.PageSource() || book.authorFound)
        return false;
    if (!book.docAuthor.isEmpty()) {
        CurrentBookAuthor = book.docAuthor;
    } else {
        const qsizetype dash = t.indexOf(QLatin1String(" - "));
        if (dash < 0 || !IsAuthorLine(TextOfUtf8(t.left(dash))))
            return false;
        CurrentBookAuthor = t.left(dash).trimmed();
        CurrentBookTitle = t.mid(dash + 3).trimmed();
    }
    book.authorFound = true;
    return true;
}

// True when the document's recorded author and title both stand in the line.
bool TakeRecorded(const QString &line, AuthorTitleScan &scan)
{
    HtmlBookState &book = CurrentHtmlBook();
    if (book.docAuthor.isEmpty() || book.docTitle.isEmpty() || book.authorFound || book.titleFound
        || !line.contains(book.docAuthor, Qt::CaseInsensitive) || !line.contains(book.docTitle, Qt::CaseInsensitive))
        return false;
    CurrentBookAuthor = book.docAuthor;
    CurrentBookTitle = book.docTitle;
    book.authorFound = book.titleFound = true;
    scan.combined = true;
    return true;
}

// True when the document records its author (a page's author META) and the
// line holds its recorded title: the line is the book's title, the author the
// recorded one, and neither is taken from the headings after it.
bool TakeRecordedAuthor(const QString &line, const QString &plainLine, AuthorTitleScan &scan)
{
    HtmlBookState &book = CurrentHtmlBook();
    if (book.docAuthor.isEmpty() || book.docTitle.isEmpty() || book.authorFound || book.titleFound
        || !line.contains(book.docTitle, Qt::CaseInsensitive))
        return false;
    CurrentBookAuthor = book.docAuthor;
    CurrentBookTitle = plainLine;
    book.authorFound = book.titleFound = true;
    scan.combined = true;
    return true;
}

// The pictures of a paragraph taken as the book's author or title, in a
// paragraph of their own: the heading that replaces it holds text only.
QString PicturesParagraph(const QString &element)
{
    static const RegExp picture(QStringLiteral("<img\\b[^>]*>"), true, true);
    QString pictures;
    for (const RegExpMatch &match : picture.Execute(element))
        pictures += match.Value;
    return pictures.isEmpty() ? QString() : QStringLiteral("<p>") + pictures + QStringLiteral("</p>");
}

bool ExamineAuthorTitleCandidate(const QString &element, bool heading, AuthorTitleScan &scan)
{
    HtmlBookState &book = CurrentHtmlBook();
    const QString t = ElementToPlainText(element);
    const HeadLine judged = JudgeHeadLine(t, heading, scan);
    if (judged != HeadLine::Fit)
        return judged == HeadLine::Story;
    if (TakeRecorded(element, scan) || TakeRecordedAuthor(element, t, scan)) {
        scan.authorElement = element;
        scan.authorRest = PicturesParagraph(element);
        return true;
    }
    switch (SettledLineRole(t, heading, scan.atPageHeading, scan).role) {
    case HeadRole::None:
        return false;
    case HeadRole::Author:
        TakeAuthorLine(t, heading, scan);
        scan.authorElement = element;
        scan.authorRest = PicturesParagraph(element);
        return book.titleFound;
    case HeadRole::Title:
        scan.combined = TakeTitleLine(t);
        (scan.combined ? scan.authorElement : scan.titleElement) = element;
        (scan.combined ? scan.authorRest : scan.titleRest) = PicturesParagraph(element);
        // A page's top-level heading names the book's title alone.
        return book.authorFound || scan.atPageHeading;
    }
    return false;
}

bool ExamineMultiLineAuthorTitle(const QString &element, const QString &startTag, bool heading,
                                 AuthorTitleScan &scan)
{
    HtmlBookState &book = CurrentHtmlBook();
    const QString endTag = startTag.contains(QLatin1String("<h")) ? QStringLiteral("</h>") : QStringLiteral("</p>");
    const QStringList lines = BalanceBoldItalicLines(element);
    std::vector<bool> toRest(lines.size(), false);
    qsizetype trialLine = -1; // the line of this element taken as a one-word author
    bool gaveAuthor = false;
    bool gaveTitle = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if ((book.authorFound && book.titleFound) || scan.storyBegun) {
            toRest[i] = true;
            continue;
        }
        const QString t = ElementToPlainText(lines[i]);
        if (IsEmptyText(t))
            continue; // a line of pictures only
        if (JudgeHeadLine(t, heading, scan) != HeadLine::Fit) {
            toRest[i] = true;
            continue;
        }
        if (TakeRecorded(lines[i], scan)) {
            gaveAuthor = gaveTitle = true;
            continue;
        }
        // Each line of a heading is weighed apart: its first line is no page title by itself.
        const SettledRole settled = SettledLineRole(t, heading, false, scan);
        if (settled.authorLineKept && trialLine >= 0) {
            toRest[trialLine] = true;
            gaveAuthor = false;
        }
        switch (settled.role) {
        case HeadRole::None:
            toRest[i] = true;
            break;
        case HeadRole::Author:
            TakeAuthorLine(t, heading, scan);
            trialLine = scan.authorOnTrial ? i : -1;
            gaveAuthor = true;
            break;
        case HeadRole::Title:
            TakeTitleLine(t);
            gaveTitle = true;
            break;
        }
    }
    QString rest;
    QString takenLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!toRest[i]) {
            takenLines += lines[i];
            continue;
        }
        const QString line = RegExpReplace(lines[i], QStringLiteral("</?[ph][^>]*>"), QString(), true);
        if (!IsBlankOrControlText(line))
            rest += startTag + line + endTag;
    }
    rest += PicturesParagraph(takenLines);
    // The placeholders go where this element gave the author or the title;
    // an element that gave neither leaves them where they were found.
    if (gaveAuthor) {
        scan.authorElement = element;
        scan.authorRest = rest;
        scan.bothInOne = gaveTitle;
        if (gaveTitle || !book.titleFound) {
            scan.titleElement.clear();
            scan.titleRest.clear();
        }
    } else if (gaveTitle) {
        scan.titleElement = element;
        scan.titleRest = rest;
    }
    return (book.authorFound && book.titleFound) || scan.storyBegun;
}

void ReplaceFirst(QString &text, const QString &what, const QString &with)
{
    if (what.isEmpty())
        return;
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

// A page whose first lines name no title takes its own title, and one that
// names no author there the author its META names; their headings go beside
// those already placed, or at the start.
void TakePageTitleAndAuthor(QString &text)
{
    const HtmlBookState &book = CurrentHtmlBook();
    if (!book.PageSource())
        return;
    const QString &title = book.page.title;
    if (CurrentBookTitle.isEmpty() && !title.isEmpty() && title.size() <= 160 && PassesKeywordTest(title)
        && !IsStoryLine(TextOfUtf8(title)) && book.page.titleKey != LetterKey(TextOfUtf8(CurrentBookAuthor))) {
        CurrentBookTitle = title;
        const qsizetype author = text.indexOf(AuthorMark);
        text.insert(author < 0 ? 0 : author + AuthorMark.size(), TitleMark);
    }
    if (CurrentBookAuthor.isEmpty() && !book.docAuthor.isEmpty()) {
        CurrentBookAuthor = book.docAuthor;
        text.insert(qMax<qsizetype>(text.indexOf(TitleMark), 0), AuthorMark);
    }
}

} // namespace

void MarkBookAuthorAndTitle(QString &text)
{
    HtmlBookState &book = CurrentHtmlBook();
    AuthorTitleScan scan;
    qsizetype position = 0;
    while (!(book.authorFound && book.titleFound)) {
        const qsizetype open = text.indexOf(u'<', position);
        if (open < 0 || open >= 8000)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            break;
        const QString tag = text.mid(open, close + 1 - open);
        qsizetype end = 0;
        if (tag.contains(QLatin1String("<table"))) {
            ReadNestedElement(text, open, QStringLiteral("<table"), QStringLiteral("</table>"), end, false);
            position = end + 8;
        } else if (tag.contains(QLatin1String("<h")) || tag.contains(QLatin1String("<p"))) {
            const bool heading = tag.contains(QLatin1String("<h"));
            const QString element = ReadNestedElement(text, open, heading ? QStringLiteral("<h") : QStringLiteral("<p"),
                                                      heading ? QStringLiteral("</h>") : QStringLiteral("</p>"), end, false);
            position = end + 4;
            // A preformatted block (code, a program's output, text kept line
            // by line) names no book: it is passed over whole and left as it is.
            if (element.contains(QChar(MarkPreformattedLine)))
                continue;
            scan.atPageHeading = heading && BeforePageHeading(scan)
                && LetterKey(TextOfUtf8(ElementToPlainText(element))) == book.page.headingKey;
            scan.pageHeadingReached = scan.pageHeadingReached || scan.atPageHeading;
            const bool titled = heading || IsTitleTag(tag);
            const bool stop = element.contains(QChar(MarkLineBreak))
                ? ExamineMultiLineAuthorTitle(element, tag, titled, scan)
                : ExamineAuthorTitleCandidate(element, titled, scan);
            if (stop)
                break;
        } else {
            position = close + 1;
        }
    }
    if (scan.authorOnTrial)
        WithdrawAuthorOnTrial(scan);
    bool joint = scan.combined;
    if (!joint && SplitAuthorTitleAtDash()) {
        joint = true;
        scan.titleElement.clear();
        scan.titleRest.clear();
    }
    if (joint) {
        ReplaceFirst(text, scan.authorElement, AuthorMark + QStringLiteral(" ") + TitleMark + scan.authorRest);
    } else if (SwapTitleAndAuthorIfNeeded()) {
        ReplaceFirst(text, scan.authorElement, AuthorMark + scan.authorRest);
        ReplaceFirst(text, scan.titleElement, TitleMark + scan.titleRest);
    } else {
        if (!scan.authorElement.isEmpty()) {
            if (scan.bothInOne)
                ReplaceFirst(text, scan.authorElement, AuthorMark + QStringLiteral(" ") + TitleMark + scan.authorRest);
            else
                ReplaceFirst(text, scan.authorElement, AuthorMark + scan.authorRest);
        }
        ReplaceFirst(text, scan.titleElement, TitleMark + scan.titleRest);
    }
    TakePageTitleAndAuthor(text);
    NormalizeAuthorList();
}

bool ConvertWordHtmlText(QString &text)
{
    HtmlBookState &book = CurrentHtmlBook();
    book.anchorCounter = 0;
    book.contentsHtml.clear();
    book.pictureCounter = 0;
    book.lastWasSubtitle = false;
    ReplaceUtf8NonBreakingHyphen(text);
    if (book.LitSource()) {
        text = RegExpReplace(text, QStringLiteral("<a href=\"[^\\#]{1,100}\\#"), QStringLiteral("<a href=\"#"), false);
        AddNamesToIdAnchors(text, QStringLiteral("a"), false, true);
    }
    text.remove(QStringLiteral("&shy;"));
    text.remove(Utf8Of(173));
    // The clean-up levels the page's headings and list terms: what they were
    // is read first.
    if (!book.LitSource())
        book.page = ReadPageHeadFacts(text);
    CleanHtmlBeforeConversion(text);
    if (!book.LitSource())
        MarkBookAuthorAndTitle(text);
    text.prepend(QStringLiteral("     "));
    if (text.trimmed().isEmpty())
        return false;
    const int elements = CountOccurrences(text, QStringLiteral("<p"), true) + CountOccurrences(text, QStringLiteral("<h"), true);
    if (elements < 1)
        return false;
    ScanPosition scan;
    text = FirstPass(text, scan);
    text.remove(QChar(0));
    text = TextWithoutTags(text);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    if (text.contains(QChar(MarkCandidateStart)))
        text = SecondPass(text.prepend(QStringLiteral("     ")), scan);
    text.remove(QChar(0));
    text = TrimAsciiBlanks(text);
    ShowStatusMessage(QStringLiteral("...converting to Leafwright format...cleaning file..."));
    if (SwitchOn(ImportMakeContents) && !book.contentsHtml.isEmpty()) {
        // The caption is in this book's language, not in that of the book shown before.
        DefaultTextEncoding = DetectTextCharset(text).name;
        text.prepend(ContentsBlock());
    }
    text.remove(WordContentMarker);
    text.remove(WordContentMarkerEscaped, Qt::CaseInsensitive);
    FinishConvertedHtml(text);
    return true;
}

void FinishConvertedHtml(QString &text)
{
    ShowStatusMessage(QStringLiteral("...converting to Leafwright format...cleaning file..."));
    text.replace(QChar(MarkOpen), QStringLiteral("<"));
    text.replace(QChar(MarkClose), QStringLiteral(">"));
    text.remove(QChar(MarkCandidateStart));
    text.remove(QChar(MarkCandidateEnd));
    ShowStatusMessage(QStringLiteral("...converting to Leafwright format...restoring styles..."));
    text.replace(QChar(MarkBoldStart), QStringLiteral("<B>"));
    text.replace(QChar(MarkBoldEnd), QStringLiteral("</B>"));
    text.replace(QChar(MarkItalicStart), QStringLiteral("<I>"));
    text.replace(QChar(MarkItalicEnd), QStringLiteral("</I>"));
    text.replace(QChar(MarkLineBreak), QStringLiteral("<BR>"));
    text = CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    text = RegExpReplace(text, QStringLiteral("(<(?:B|I|SUP|SUB|U|A)(?: [^>]*)?>) "), QStringLiteral(" $1"), true);
    text = RegExpReplace(text, QStringLiteral(" (</(?:B|I|SUP|SUB|U|A)>)"), QStringLiteral("$1 "), true);
    text.replace(QStringLiteral(" <BR>"), QStringLiteral("<BR>"));
    text.replace(QStringLiteral("<BR> "), QStringLiteral("<BR>"));
    const auto breakRule = [&] {
        text = CollapseRepeated(text,
                                SwitchOn(WordHtmlKeepAllBreaks) ? QStringLiteral("<BR><BR>") : QStringLiteral("<BR>"),
                                QString(), true);
    };
    breakRule();
    text.replace(Utf8Of(160), QStringLiteral("&nbsp;"));
    const QString four = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    text.replace(four + QStringLiteral("- "), four + QStringLiteral("-&nbsp;"));
    text.replace(four + Utf8Of(149) + QStringLiteral(" "), four + Utf8Of(149) + QStringLiteral("&nbsp;"));
    for (const char *pair : {"&nbsp; <B>|&nbsp;<B>", "<B> -&nbsp;|<B>-&nbsp;", "&nbsp;<B> |&nbsp;<B>",
                             "&nbsp; <I>|&nbsp;<I>", "<I> -&nbsp;|<I>-&nbsp;", "&nbsp;<I> |&nbsp;<I>"}) {
        const QStringList parts = QString::fromLatin1(pair).split(u'|');
        text.replace(parts[0], parts[1]);
    }
    MoveTitleHeadingsToTop(text);
    if (SwitchOn(WordHtmlKeepAllBreaks)) {
        text.replace(QStringLiteral("</H2><BR><BR>"), QStringLiteral("</H2>"));
        text.replace(QStringLiteral("<BR><BR><H2"), QStringLiteral("<H2"));
    }
    text.replace(QStringLiteral("</H2><BR>"), QStringLiteral("</H2>"));
    text.replace(QStringLiteral("<BR><H2"), QStringLiteral("<H2"));
    breakRule();
    ShowStatusMessage(QStringLiteral("...converting to Leafwright format...inserting line ends..."));
    {
        // Preformatted lines keep their quotes, dots and rows of dashes.
        const QStringList lines = SetAsidePreformattedLines(text);
        FixPunctuationSpacingUtf8(text, true, false);
        PutBackPreformattedLines(text, lines);
    }
    text.remove(WordContentMarkerEscaped);
    AppendSignature(text, false);
    breakRule();
    NormalizeLineBreaks(text, false);
    for (const char *end : {"</SPAN>", "<BR>", "</DIV>", "</H2>"})
        text.replace(QLatin1String(end), QLatin1String(end) + CrLf);
    DefaultHtmlCharset = GetInputCharsetName();
    // The book is copied once, not once for each "+".
    QString page = MakeHtmlHeader(QStringLiteral("#FFFFFF"), QStringLiteral("#000000"), QStringLiteral("small"),
                                  QStringLiteral("Times New Roman"), false, true, false, QStringLiteral("normal"),
                                  QStringLiteral("245px"), QStringLiteral("normal"), false);
    page.reserve(page.size() + text.size() + 32);
    page += text;
    page += CrLf + QStringLiteral("</BODY></HTML>");
    text = std::move(page);
    AddRulesBeforeTitles(text);
    NormalizeBrLineBreaks(text);
    int codePage = CodePageUtf8;
    RunCleanerRules(ImportCleanUpRules2, text, codePage, true, QString());
}

bool ConvertHtmlToHtml0(const QString &inputPath, const QString &outputPath, const QString &sourceExt)
{
    ResetHtmlBookState();
    CurrentHtmlBook().sourceExt = sourceExt;
    if (DetectFileTypeByContent(inputPath) == QLatin1String("txt"))
        return !ImportHtmlAsText(inputPath, outputPath, true, sourceExt).isEmpty() && FileExists(outputPath);
    QString htmlPath;
    const bool lit = CurrentHtmlBook().LitSource();
    // The word processor writes its page and pictures beside the book.
    const QString workFolder = QFileInfo(outputPath).path();
    if (!(lit ? WordImportLitHtml(inputPath, workFolder, htmlPath, true)
              : WordImportDocument(inputPath, workFolder, htmlPath, true)))
        return false;
    QString text;
    const bool read = ReadByteTextFile(htmlPath, text);
    // The pictures of the page's own folder, and those the word processor wrote beside its page.
    CurrentHtmlBook().pictureFolders
        = {QFileInfo(inputPath).absolutePath(), QFileInfo(htmlPath).absolutePath(), BookWorkFolder};
    const bool converted = read && ConvertWordHtmlText(text);
    // The word processor's page is scratch once its text is read; the
    // pictures it wrote beside it stay, the book refers to them.
    if (QFileInfo(htmlPath).absoluteFilePath() != QFileInfo(inputPath).absoluteFilePath())
        FileOperation(FoDeleteFiles, htmlPath);
    return converted && WriteWholeFile(outputPath, text);
}
