#pragma once

// The text-format commands: bold, italic, underline, superscript and subscript
// switched on or off, upper, lower or proper case, blanks removed, all on the
// selected text of the book without changing its structure.

class QString;
class TextRange;
struct EditingContext;

// `command` is "bold", "italic", "underline", "superscript", "subscript",
// "upper case", "lower case", "proper case" or "remove spaces". True when the
// selected text was formatted; the caller then renews what depends on the book
// and later calls ReselectAfterFormat. A selection that is not text does nothing.
bool FormatSelectedText(const EditingContext &context, const QString &command);

// The formatter itself, by kind ("sup" and "sub" for the scripts): one undo
// step, and the formatted range left selected.
void FormatSelectionText(const EditingContext &context, const QString &kind);

// `html` wrapped in the inline pair: plain text whole; whole blocks of one
// kind (paragraphs, centred lines, the headings) each inside their block,
// after a paragraph's indent; anything else unchanged.
QString WrappedSelectionHtml(QString html, const QString &openTag, const QString &closeTag);
// Pastes the wrapped `html` into `range`.
void WrapSelectionHtml(TextRange &range, const QString &html, const QString &openTag, const QString &closeTag);

// Selects the last formatted range again when nothing is selected by then,
// and forgets it (the main window's timer after a text format).
void ReselectAfterFormat(const EditingContext &context);
