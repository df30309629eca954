// What every made DuredirBook text must satisfy, checked with libxml2: it
// parses, its sections hold more than a title, every internal link has its
// target, ids are unique XML names, every image has its binary. And the words
// of a book, to show that none was lost.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Empty when the file text (UTF-8 bytes) passes; otherwise what failed.
// `strictSections` also asks that no section holds only its title.
QString CheckFb2File(const QByteArray &utf8, bool strictSections);

// Word counts (runs of letters and digits) of the text of the file's bodies.
QMap<QString, int> Fb2FileWords(const QByteArray &utf8);
// Word counts of an HTML book's body text.
QMap<QString, int> HtmlBookWords(const QString &html);
// The words of `expected` missing (or fewer) in `actual`, for a message.
QString MissingWords(const QMap<QString, int> &expected, const QMap<QString, int> &actual);

// The made file text (UTF-8 byte text) as the bytes written to disk.
QByteArray Fb2Bytes(const QString &byteText);

// A justified paragraph of the editor's book, indented as the editor indents it.
QString BookParagraph(const QString &text);
