// How a plain text marks its paragraphs: an indent at each paragraph, one
// paragraph per line, or hard-wrapped lines with only punctuation to tell.
#pragma once

#include <QString>
#include <QStringView>

// The measures of the lines of a text (each line without its line end).
struct LayoutStats
{
    double n = 1; // lines plus one
    double indentCount = 0; // lines that begin with a blank
    double indentStart = 0; // lines that begin with the indent string
    double sumX = 0;
    double sumX2 = 0;
    double r = 0; // indent ratio
    double m = 0; // mean line length
    double s = 0; // spread of the line lengths
};

// `textLinesOnly`: empty lines (nothing but blanks) are not counted.
LayoutStats MeasureTextLayout(const QString &text, const QString &indentString, bool textLinesOnly = false);

// More empty lines than this are many: a text with many that is double-spaced
// loses them.
constexpr int ManyEmptyLines = 100;

// Whether empty lines (nothing but blanks) part the paragraphs of the text:
// they are at least one line in twenty, and the lines between them are wrapped
// prose, long enough and often going on a sentence in lower case, as in a
// hard-wrapped text of any length; not verses, lists or dialogues.
bool EmptyLinesPartParagraphs(QStringView text);

struct LayoutChoice
{
    QString paragraphMode; // "tabulators", "spaces", "line ends" or "advanced"
    qint64 lineCount = 0;
    int wrapWidth = 0; // the width of wrapped lines joined before the passes, or 0
};

// Chooses the paragraph mode of `workText` (cleaned, tabulators already
// blanks) from LastFormatType or, for "auto", from the measures of its lines;
// may join words hyphenated at line ends and remove leading blanks. Appends
// two CR LF to the text. A text shorter than 5000 bytes is measured only
// where its lines read as wrapped prose.
// A kml text (`sourceExt`) is laid out by tabulators; a lit text is never
// taken for one of indented paragraphs. Where empty lines part the paragraphs
// (`emptyLinesPartParagraphs`), the lines are measured without them, an
// indent that nearly every line has is a margin and is removed, and in the
// tabulators layout the lines of a short block that each begin anew (a verse,
// a dialogue) keep apart; in "auto" the lines the wrapping ended are joined
// to the next (JoinLinesEndedByWrapping). Where only the wrapping parts the
// paragraphs (`wrappingAlonePartsParagraphs`), "auto" joins the lines the
// wrapping ended, however short the text, and reads every other line end as
// a paragraph's end ("line ends"). A measured verse as it comes, one verse
// line a line, keeps every line ("line ends"). Where each line is a
// paragraph of the page the text was taken from (`linesAreParagraphs`),
// "auto" reads it so ("line ends"), however short or long its lines.
LayoutChoice AnalyzeTextLayout(QString &workText, const QString &indentString, const QString &sourceExt,
                               bool emptyLinesPartParagraphs = false, bool wrappingAlonePartsParagraphs = false,
                               bool linesAreParagraphs = false);

// Whether the text is prose hard-wrapped at one width with neither empty
// lines nor indents to part its paragraphs: the lines the writer ended (the
// next line's first word would have fitted) are followed by a paragraph's
// start, never by a line in lower case, while many others go on a sentence in
// lower case. Verses, one-line paragraphs and texts wrapped by hand are not.
bool WrappingAlonePartsParagraphs(QStringView text);

// The blanks a line begins with.
qsizetype LeadingBlanks(QStringView line);

// Whether `line` opens talk (OpensTalk) after `previous` ended in a colon
// ("...сказал:" / "- Пойдем."): it begins a paragraph of its own, however
// full the line before it.
bool TalkFollowsColon(QStringView previous, QStringView line);

// Whether the line ends a sentence: ".", "!", "?" or an ellipsis, also
// before closing quotation marks and brackets ('."', '.)', '?»').
bool EndsSentence(QStringView line);

// The width the lines of a hard-wrapped text were filled to: the length that
// four in five of the lines going on into a next line stay within (a few
// lines of a hand-kept text run past its width). 0 when too few lines go on
// to tell. Lines shorter than `shortestLine` (a verse's among prose) are
// left out.
int MeasureWrapWidth(QStringView text, qsizetype shortestLine = 0);

// Whether `line` was ended by the wrapping: the first word of `nextLine`
// would not have fitted on it within `wrapWidth`, had the line been `lost`
// characters longer. A dash counts with the word before or after it, which
// a no-break space (a blank since the cleaning) kept with it.
bool WrappingEndedLine(QStringView line, QStringView nextLine, int wrapWidth, qsizetype lost = 0);

// Whether `line` goes on the paragraph whose last line is `previous` and
// whose first line is `paragraphStart`, in a text wrapped at `wrapWidth`: the
// wrapping ended `previous`, and `line` is not indented deeper (but under a
// list item's "*"), no numbered line, no line of a chapter's number alone and
// no line after a word hyphenated at the line end. Whatever the width, talk
// after a colon and a line of talk after a sentence end in a paragraph of
// talk begin anew, and where `talkStandsApart` (the text sets lines of talk
// apart from what goes before them) so does a line of talk after any
// sentence end or after any line of a paragraph of talk but one ending in a
// comma (an author's remark goes on the talk).
bool GoesOnWrappedParagraph(QStringView paragraphStart, QStringView previous, QStringView line, int wrapWidth,
                            bool talkStandsApart);

// Joins each line that goes on its paragraph (GoesOnWrappedParagraph) with
// the one before, with one blank, as one line of its paragraph. Lines of talk
// stand apart where a line the writer ended is followed by one. Returns the
// width measured (0: too few lines go on to tell, and nothing is joined).
int JoinLinesEndedByWrapping(QString &text);

// In a verse as it comes, one verse line a line, joins the lines of its
// prose (a preface, notes) that a wrapping ended, so that each of its
// paragraphs is one line: the width is measured on the lines longer than a
// verse's line, where enough of them go on a sentence in lower case, and
// only such lines are gone on.
void JoinProseLinesAmongVerse(QString &text);
