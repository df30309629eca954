// What a reader sees of a converted book, and whether it keeps the words of
// the text it came from.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

// The book as the reader sees it, one entry per paragraph or heading: tags
// gone, references decoded, blanks collapsed; the contents block and the
// program's signature left out. `book` is the book file's UTF-8 bytes. The
// book's author and title headings are in `head`, the rest in `body`.
struct VisibleBook
{
    QStringList head;
    QStringList body;
};
VisibleBook VisibleParagraphs(const QByteArray &book);

// The visible book in one line, head first, " | " between paragraphs.
std::string Joined(const VisibleBook &book);

// The words of a text: runs of letters and digits.
QStringList WordsOf(const QString &text);

// Empty when every word of `input` occurs in the book: in the body in the
// same order, or in the author and title headings (which the book may have
// exchanged); otherwise the first word that is missing, with its neighbours.
QString FirstLostWord(const QStringList &input, const VisibleBook &book);

// The lines of the preformatted blocks of a page (UTF-8 bytes), blanks
// collapsed, empty lines left out.
QStringList PreformattedLines(const QByteArray &page);

// Empty when each of `lines` is a paragraph of its own in the body of the
// book (UTF-8 bytes), in their order, and no heading of the book (author,
// title, the titles and subtitles of its parts) holds one or is part of one;
// otherwise what is wrong.
QString PreformattedLinesFault(const QStringList &lines, const QByteArray &book);

// The text of each justified paragraph of the book (UTF-8 bytes), in order,
// as a reader sees its characters: the paragraph's own indent (four no-break
// spaces) left out, every other blank and no-break space kept as one blank,
// tags gone, references decoded. An empty paragraph gives "".
QStringList ParagraphCharacters(const QByteArray &book);
