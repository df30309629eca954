// HTML tables turned into book paragraphs, on strings only: for the live
// "table -> text" commands and for the export clean-up.
#pragma once

#include <QString>

// One table's outerHTML becomes one indented justified paragraph per row, its
// cell texts joined by one "&nbsp;"; a caption's text stays as loose text in
// front. While non-breaking spaces are shown marked, every "&nbsp;" comes out
// as NbspMark.
void TableHtmlToParagraphs(QString &html);

// Tables of a whole exported text as paragraphs: kept line breaks inside
// tables become blanks, table, body and cell tags go (cell texts are joined
// without a separator), each caption and row becomes an indented justified
// paragraph. Text outside tables is left as it is.
void TablesToTextHtml(QString &html);
