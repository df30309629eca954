// Whether a line of a story opens talk: after a dash, or in quotation marks.
// Lines are read as a page writes them ("‒", "–", "—" and "―" are dashes as
// "-" is) and as the text import's cleaning leaves them (every dash "-",
// "--" still there).
#pragma once

#include <QChar>
#include <QStringView>

// A dash: "-", "‒", "–", "—" or "―".
bool IsDashChar(QChar c);

// The dash a line of talk opens with: one dash, or "--" as texts typed
// without a dash write it; 0 for none.
qsizetype TalkDashLength(QStringView s);

// How a line opens talk.
enum class TalkOpening {
    None,
    // A dash and then, after any blanks, a capital, an ellipsis (also written
    // with points) or an opening quotation mark: "- Иди!", "-- Иди!".
    Dash,
    // Talk in quotation marks ('"', "“", "„", "«") that opens with a capital
    // or an ellipsis and that the line shows to be talk: the author's words
    // follow its closing mark ('"Home," she said.', "«Иди», — сказал он.")
    // or the next quotation of talk does ('"Иди!" "Куда?"').
    Quoted,
    // Such a quotation with nothing but punctuation after its closing mark
    // ('"Home."'), or going on past the line: talk in a story, though a
    // title in quotation marks reads the same.
    QuotationAlone,
};

// A quotation followed by a new sentence ('«Пойдем!» Каштанка пошла.') or by
// words without punctuation ('"The Program" refers to') is quoted inside the
// narration and opens no talk.
TalkOpening HowLineOpensTalk(QStringView line);

// A line of talk after a dash (TalkOpening::Dash).
bool BeginsLineOfTalk(QStringView line);

// A line that opens talk in any of the ways above.
bool OpensTalk(QStringView line);
