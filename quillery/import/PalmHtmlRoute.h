// The HTML of a Palm book kept in its format, rebuilt as a working book.
#pragma once

#include <QString>

// The unpacked HTML (byte text) as the book's UTF-8 byte text: the user's
// clean-up rules before and after, the page head replaced by the book's own,
// centred blocks as titles, the first two centred headings as the book's
// author and title, justified paragraphs with their indent, line ends
// normalised and the signature renewed.
QString PalmHtmlToBook(QString text);
