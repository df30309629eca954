// The source view page of a DuredirBook text: one DIV a line (the first with
// the id FirstDiv), indentation by MARGIN-LEFT, tags, attribute names, values
// and comments in the classes of a style block made from the settings.
//
// The view shows the XML source, its tags and comments as written and the text
// between them decoded (see ViewAmpersands.h), except that the entities "&lt;"
// and "&gt;" show as U+2039 and U+203A and a no-break space as character 127
// (when ShowNbsp is 1); the book's own U+2039, U+203A and U+007F show as
// character references, so that every one survives the way back.
#pragma once

#include "verexa/core/VerexaSettings.h"

#include <QString>
#include <QStringList>

namespace verexa {

inline constexpr char16_t LtStandIn = 0x2039;
inline constexpr char16_t GtStandIn = 0x203A;
// A comment's "<" and ">" while the tags around it are painted.
inline constexpr QChar ViewCommentOpen(3);
inline constexpr QChar ViewCommentClose(4);
// A bare "&" of a damaged book (one that starts no reference) while the page is made, and the
// span the view shows it in: the way back reads a "&" so marked as the file's own bare "&".
inline constexpr QChar ViewBareAmpersand(5);
inline constexpr QLatin1StringView BareAmpersandClass("amp");
inline constexpr QLatin1StringView BareAmpersandSpan("<SPAN class=amp>");
inline constexpr QLatin1StringView BareAmpersandStart("<SPAN class=amp>&amp;");
inline constexpr QLatin1StringView BareAmpersandEnd("</SPAN>");
// The span once the user took the file's "&" out of it (BackSpace or Delete keep the span): what is typed
// there is the user's text, written as the file's source (see BareAmpersandsOfSpan).
inline constexpr QLatin1StringView TypedAmpersandClass("typed");
inline constexpr QLatin1StringView TypedAmpersandSpan("<SPAN class=typed>");

// A span of a file's bare "&" in the markup of view lines.
struct AmpersandSpan {
    qsizetype start = 0;        // its start tag
    qsizetype contentStart = 0; // behind the start tag
    qsizetype contentEnd = 0;   // its end tag, or the end of the markup
    qsizetype end = 0;          // behind the end tag
    bool untouched = false;     // it still holds the file's "&" alone
};
// The first such span at or after `from`; false when there is none.
bool NextAmpersandSpan(QStringView markup, qsizetype from, AmpersandSpan &span);

struct ViewConversion {
    QString page;
    bool treeLayout = false;
    // Why the parser turned the text away on one of its bounds (see XmlDocument.h);
    // then no page is made, since the flat layout of such a text would be as unbounded.
    QString refusal;
};

// `text` is the book's wide text without its binary parts; `xmlDeclaration`
// replaces the declaration of a tree layout.
ViewConversion ConvertFb2ToHtmlView(QString text, const VerexaSettingsRecord &settings, const QStringList &inlineTags,
                                    const QString &xmlDeclaration);
void JoinDescriptionLinesForView(QString &text, const QStringList &inlineTags);
void PaintTagAttributes(QString &text);
// Wraps the displayed tags ("&lt;" to "&gt;") in the settings' token markup and
// the comments held between ViewCommentOpen and ViewCommentClose in comment tokens.
void PaintViewTokens(QString &text, const VerexaSettingsRecord &settings);
QString SourceViewStyleBlock(const VerexaSettingsRecord &settings);
// Puts every ViewBareAmpersand of a painted text in its span.
void MarkBareAmpersands(QString &text);
// The way back of MarkBareAmpersands on the markup of view lines: the "&"s of a bare "&"'s span that go back
// bare (BareAmpersandsOfSpan) become ViewBareAmpersand, the others stay the page's "&amp;", and the span
// goes; a character 5 of the book itself becomes a reference.
void UnmarkBareAmpersands(QString &markup);

} // namespace verexa
