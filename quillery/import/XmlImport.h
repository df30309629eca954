// Import of a simple XML book: DuredirBook-style description fields and a
// chapter markup (CHAPTER, section, PARAGRAPH, P, title, empty-line, v).
#pragma once

#include <QString>

// Writes <workFolder>/<input name>.html0 and returns its path, or "" with
// the reason in *failure (an unknown encoding, a hostile file, a failed write);
// "" with *failure empty when the file is damaged (cut short, or a comment,
// CDATA section or processing instruction never closed) and the user, asked,
// did not keep what was read.
// A source of extension (`sourceExt`) "fb2" has its body read as a DuredirBook's.
QString ImportXmlFile(const QString &path, const QString &sourceExt, const QString &workFolder,
                      QString *failure = nullptr);

// Chapter markup of UTF-8 byte text to book paragraphs and centred headings,
// in place; double dashes become one outside comments; with
// ImportMakeBookmarks the headings get numbered anchors and TxtContentsHtml
// the contents entries.
QString ConvertXmlBodyToHtml0(QString &text);
