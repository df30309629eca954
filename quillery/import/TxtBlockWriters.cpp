/*
 * Writes the blocks the plain-text engine finds as lines of the book: paragraphs, epigraphs and
 * verses, and titles or subtitles chosen by DecideHeading. Epigraphs and verses come out either
 * italic and coloured or as plain paragraphs. The writers share state through the Txt globals.
 * TxtHeadingWritten and TxtAfterTitleBlock tell the engine what was written last, while
 * TxtChapterWordSeen, TxtLastTitlePos, TxtHeadingCounter and TxtContentsHtml carry the heading
 * rules and the table of contents from one heading to the next. The heading rules measure the
 * reader's position, so each heading has to be written as it is read.
 */
#include "quillery/import/TxtBlockWriters.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/KeywordLists.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/TxtCharCodes.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// A paragraph's first-line indent: four non-breaking spaces.
const QString Indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
// A line holding this mark is made a subtitle. Only the rules for empty lines and one-character
// lines are checked before it.
const QString JoinedFileMark = QStringLiteral("LW JOINED FILE N=");

// Byte positions of the heading rules. The reader's position counts from 0;
// the rules count the next byte from 1.
constexpr qint64 BookStartBytes = 2000;
constexpr qint64 NearLastTitleBytes = 1000;

bool StartsWithAny(const QString &text, const QStringList &entries, Qt::CaseSensitivity cs)
{
    for (const QString &entry : entries) {
        if (text.startsWith(entry, cs))
            return true;
    }
    return false;
}

bool ContainsAny(const QString &text, const QStringList &entries, Qt::CaseSensitivity cs)
{
    for (const QString &entry : entries) {
        if (text.contains(entry, cs))
            return true;
    }
    return false;
}

QString ParagraphLine(const QString &text)
{
    return BookMarkup::ParagraphStart + Indent + text + QStringLiteral("</DIV>");
}

// The body lines of an epigraph or verse; false when every line is blank.
bool CollectBlockBody(const QStringList &lines, bool asParagraphs, bool withAuthor, int count, QString &body)
{
    // A count of 0 takes every line; any other count takes at most that many lines.
    const int n = count == 0 ? int(lines.size()) : qMin(count, int(lines.size()));
    bool any = false;
    for (int i = 0; i < n; ++i) {
        QString copy = lines.at(i);
        ConvertUnderscoreEmphasis(copy, true);
        // Blank lines are skipped. The author line, the last of the n lines, counts toward any
        // before it is left out.
        if (IsOnlySpaces(copy))
            continue;
        any = true;
        if (i == n - 1 && withAuthor && !asParagraphs)
            break;
        body += ParagraphLine(copy) + CrLf;
    }
    return any;
}

// Writes the block; false when it had nothing to write.
bool WriteBlock(TxtOutputFile &out, const QStringList &lines, bool asParagraphs, bool withAuthor, int count,
                const QString &color, const QString &spanStart)
{
    QString body;
    if (!CollectBlockBody(lines, asParagraphs, withAuthor, count, body))
        return false;
    if (asParagraphs) {
        // Written as paragraphs, the block has no colour, no italics and no author, only an empty
        // line after it.
        out.WriteLine(body + BookMarkup::EmptyLine);
        return true;
    }
    QString block = QStringLiteral("<FONT color=") + color + QStringLiteral(">") + body + QStringLiteral("</FONT>");
    if (withAuthor) {
        // The same n as in CollectBlockBody, so the author is the line left out of the body.
        const int n = count == 0 ? int(lines.size()) : qMin(count, int(lines.size()));
        block += BookMarkup::TextAuthorStart + QStringLiteral("<FONT color=") + TextAuthorColor + QStringLiteral(">")
            + ParagraphLine(lines.at(n - 1)) + CrLf + QStringLiteral("</FONT></SPAN>");
    }
    out.WriteLine(BookMarkup::EmptyLine + spanStart + QStringLiteral("<I>") + block + QStringLiteral("</I></SPAN>")
                  + BookMarkup::EmptyLine);
    return true;
}

// Gives an anchored title its bookmark and its line in the table of contents.
QString AnchorTitle(const QString &title)
{
    // A title holding the book's subtitle is never anchored, and no title is anchored when neither
    // bookmarks nor contents are made.
    if (!TxtBookSubtitle.isEmpty() && title.contains(TxtBookSubtitle))
        return title;
    if (!SwitchOn(ImportMakeBookmarks) && !SwitchOn(ImportMakeContents))
        return title;
    if (StartsWithAny(title, JunkLineKeywords1, Qt::CaseSensitive))
        return title;
    // Example: with the counter at 4, the title gets the bookmark id BookmarkIdPrefix + '5' and
    // the name NoteIdPrefix + '5'. Its contents line, with the id LinkIdPrefix + '5', links to
    // that name.
    ++TxtHeadingCounter;
    const QString number = QString::number(TxtHeadingCounter);
    const QString name = NoteIdPrefix + number;
    if (SwitchOn(ImportMakeContents)) {
        TxtContentsHtml += BookMarkup::ParagraphStart + QStringLiteral("<A id=") + LinkIdPrefix + number
            + QStringLiteral(" href=\"#") + name + QStringLiteral("\">") + title + QStringLiteral("</A></DIV>") + CrLf;
    }
    return QStringLiteral("<A id=") + BookmarkIdPrefix + number + QStringLiteral(" name=") + name + QStringLiteral(">")
        + title + QStringLiteral("</A>");
}

enum class HeadingKind { Paragraph, Title, Subtitle, Nothing };

// The heading rules. `position` is the 1-based position after the line, or 0
// when the decision did not measure it.
HeadingKind DecideHeading(const QString &s, const TxtInputFile &in, bool &subtitle, bool direct, qint64 &position,
                          bool &anchored)
{
    anchored = false;
    position = 0;
    // The rules run in order and the first that fits decides. subtitle comes in as the caller's
    // choice and may be changed on the way out.
    if (IsOnlySpaces(s) || s.startsWith(TxtStopLine))
        return HeadingKind::Nothing;
    const qsizetype length = s.size();
    if (length == 1 && !IsNumberingCharCode(CodeOf(s.at(0))))
        return HeadingKind::Paragraph;
    if (s.contains(JoinedFileMark)) {
        subtitle = true;
        return HeadingKind::Subtitle;
    }
    // A direct heading takes the caller's choice as it is; it is not anchored and its position is
    // not measured.
    if (direct)
        return subtitle ? HeadingKind::Subtitle : HeadingKind::Title;
    if (ContainsAny(s, JunkLineKeywords6, Qt::CaseInsensitive))
        return HeadingKind::Paragraph;
    // From here on the position is known, and a title decided below records it as TxtLastTitlePos.
    position = in.Position() + 1;
    // A chapter keyword in a line under 40 characters makes an anchored title and turns on the
    // rules that rely on chapter words.
    if (length < 40 && StartsWithAny(s, ChapterKeywords, Qt::CaseInsensitive)) {
        subtitle = false;
        TxtChapterWordSeen = true;
        anchored = true;
        return HeadingKind::Title;
    }
    if (length < 40 && StartsWithAny(s, JunkLineKeywords4, Qt::CaseInsensitive)) {
        subtitle = true;
        return HeadingKind::Subtitle;
    }
    // A line of up to 8 characters that starts with a numbering character is a title without an
    // anchor.
    if (length <= 8 && IsNumberingChar(s.left(1))) {
        subtitle = false;
        return HeadingKind::Title;
    }
    // Example: with no chapter word seen yet, a line ending at byte 1500 is a title whatever the
    // caller chose. After a chapter word, a heading at 5600 that follows a title at 5000 is 600
    // bytes on, under 1000, so it becomes a subtitle. Without chapter words, that nearness rule
    // applies only past byte 2000.
    if (!TxtChapterWordSeen && position < BookStartBytes)
        subtitle = false;
    if (TxtChapterWordSeen && position - TxtLastTitlePos < NearLastTitleBytes)
        subtitle = true;
    else if (position > BookStartBytes && position - TxtLastTitlePos < NearLastTitleBytes)
        subtitle = true;
    // Otherwise the flag decides, and a false flag gives an anchored title.
    if (subtitle)
        return HeadingKind::Subtitle;
    anchored = true;
    return HeadingKind::Title;
}

} // namespace

void WriteTxtParagraph(TxtOutputFile &out, const QString &text)
{
    // A paragraph that is empty after trimming writes nothing and leaves TxtHeadingWritten as it
    // was.
    QString s = TrimBlanks(text);
    if (s.isEmpty())
        return;
    ConvertUnderscoreEmphasis(s, false);
    // A leading dash is kept with a non-breaking space after it: '- Yes' becomes '-&nbsp;Yes'.
    if (s.startsWith(u'-'))
        out.WriteLine(ParagraphLine(QStringLiteral("-&nbsp;") + TrimBlanks(s.mid(1))));
    else
        out.WriteLine(ParagraphLine(s));
    TxtHeadingWritten = false;
}

void WriteTxtEpigraph(TxtOutputFile &out, const QStringList &lines, bool asParagraphs, bool withAuthor, int count)
{
    if (WriteBlock(out, lines, asParagraphs, withAuthor, count, EpigraphColor, BookMarkup::EpigraphStart)
        && !asParagraphs)
        TxtAfterTitleBlock = true;
}

void WriteTxtVerse(TxtOutputFile &out, const QStringList &lines, bool asParagraphs, bool &withAuthor, int count)
{
    // The author flag is cleared for the caller, as verses are never written with an author.
    withAuthor = false;
    if (WriteBlock(out, lines, asParagraphs, false, count, VerseColor, BookMarkup::VerseStart) && !asParagraphs)
        TxtAfterTitleBlock = false;
}

void WriteTxtHeading(TxtInputFile &in, TxtOutputFile &out, const QString &line, bool noLeadingBreak, bool &subtitle,
                     bool direct)
{
    QString s = TrimBlanks(line);
    qint64 position = 0;
    bool anchored = false;
    const HeadingKind kind = DecideHeading(s, in, subtitle, direct, position, anchored);
    // The flag serves this heading only, so the next heading starts from false unless the caller
    // sets it again.
    subtitle = false;
    if (kind == HeadingKind::Nothing)
        return;
    if (kind == HeadingKind::Paragraph) {
        WriteTxtParagraph(out, s);
        return;
    }
    const bool isSubtitle = kind == HeadingKind::Subtitle;
    // Anchoring comes before the title is wrapped, so the bookmark and the contents hold only the
    // title's text.
    if (anchored)
        s = AnchorTitle(s);
    s = BookMarkup::CenteredStart + QStringLiteral("<B><FONT color=") + (isSubtitle ? SubtitleColor : TitleColor)
        + QStringLiteral(">") + s + QStringLiteral("</FONT></B></DIV>") + CrLf;
    if (isSubtitle) {
        s = BookMarkup::EmptyLine + BookMarkup::SubtitleStart + s + QStringLiteral("</SPAN>") + BookMarkup::EmptyLine;
    } else {
        // noLeadingBreak drops the empty line before a title, while a subtitle always gets one.
        s = (noLeadingBreak ? QString() : BookMarkup::EmptyLine) + BookMarkup::TitleStart + s
            + QStringLiteral("</SPAN>") + BookMarkup::EmptyLine;
        // Subtitles leave TxtLastTitlePos as it was. A direct title stores 0, as its position was
        // not measured.
        TxtLastTitlePos = position;
    }
    out.WriteLine(s);
    // Only a title marks the next block as one that follows a title; a subtitle clears that mark.
    TxtAfterTitleBlock = !isSubtitle;
    TxtHeadingWritten = true;
}
