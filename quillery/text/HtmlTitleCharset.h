// The title and declared charset of an HTML input, and the clean-up of its
// head, forms and tables and of the blanks between DuredirBook tags.
#pragma once

#include <QString>

// The charset of the page's "<meta content" tag in lower case; "windows-1251"
// when there is none.
QString GetMetaCharset(const QString &html);

// Takes the <title> (when it begins within the first 1,000 characters) as the
// book's author and title (split at its last ". "; without one it is all
// title), sets InputTitleFound, and
// removes the title text from the title element and from the first body block
// that repeats it whole. The page is left alone when there is no usable title.
void GetHtmlTitle(QString &html);

// Removes the head, markup declarations and comments, forms and, when the
// input setting RemoveTablesIn is 1, tables.
void StripHeadFormsTables(QString &html, bool matchCase);

// Removes single blanks between two tags, except those next to the inline tags
// that separate formatted words from their neighbours.
void TidyFb2InlineTags(QString &text);
