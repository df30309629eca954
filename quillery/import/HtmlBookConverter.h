// The HTML-to-book converter: a document saved as UTF-8 HTML by the word
// processor becomes the working book with its author's structure (book author
// and title, titles, subtitles, paragraphs, pictures, links, tables, contents).
#pragma once

#include <QString>

// `inputPath` is the HTML, DOC or RTF book; `outputPath` the .html0 to make;
// `sourceExt` the extension of the book's source (the joined parts of a lit
// book are read as they are). True only when `outputPath` holds the finished
// book.
[[nodiscard]] bool ConvertHtmlToHtml0(const QString &inputPath, const QString &outputPath, const QString &sourceExt);

// The conversion of HTML already in hand (the word processor's UTF-8 output,
// as byte text) into the book's text, for the source CurrentHtmlBook() names;
// false when it holds no paragraph or heading.
[[nodiscard]] bool ConvertWordHtmlText(QString &text);

// Finds the book's author and title among the first elements and puts the
// placeholders "<h id=PutHereAuthor>" and "<h id=PutHereTitle>" in their place.
void MarkBookAuthorAndTitle(QString &text);
// Marks to markup, tidy breaks and blanks, headings first, signature, header.
void FinishConvertedHtml(QString &text);
