// "Save book as": the working book written out as an HTML page, a Word
// document, an RTF file or plain text, the HTML page and the text optionally
// with soft hyphens in the justified paragraphs.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The types of the save dialog, in its order.
enum class SaveBookAsType { Htm, Html, HtmlHyphenated, WordDocument, RichText, Text, TextHyphenated };

// The dialog's file filters, one for each type in the order above.
QStringList SaveBookAsFilters();

// Writes the working book (CurrentHtml0File) to `target` as `type` asks: the
// ".htm" page, the Word document and the RTF file through the word processor,
// the ".html" page as the working file holds it (hyphenated: with soft
// hyphens), the text through the text export (hyphenated: of the hyphenated
// page). False, reported to the user, when nothing was written.
bool SaveBookAs(const QString &target, SaveBookAsType type);

// The save dialog over `parent`: the chosen file (given the chosen type's
// extension when it has none) saved as that type, after asking whether that
// file may be replaced when it exists. False when cancelled, not to be
// replaced or nothing was written.
bool ChooseAndSaveBookAs(QWidget *parent);
