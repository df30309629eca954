// Plain text from a small piece of HTML, as the element readers hand it on.
#pragma once

#include <QString>

// In place, in this order: "&nbsp;" becomes a blank, and so does the UTF-8
// no-break space (bytes C2 A0 as byte text) in UTF-8 text (in Windows-1251
// text those bytes are a letter and a no-break space of their own); the mark
// characters 20..25 are deleted (20..24 with keepChar25); "&lt;" and "&gt;"
// become "<" and ">"; the tags go as TextWithoutTags takes them out (a tag of
// a sentence leaves nothing, any other tag a blank); runs of blanks collapse
// to one and the text is trimmed.
void HtmlSnippetToText(QString &text, bool keepChar25, bool utf8Text);
