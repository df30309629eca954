// Plain text from a small piece of HTML, as the element readers hand it on.
#pragma once

#include <QString>

// In place, in this order: "&nbsp;" and the UTF-8 no-break space (bytes C2 A0 as
// byte text) become blanks; the mark characters 20..25 are deleted (20..24 with
// keepChar25); "&lt;" and "&gt;" become "<" and ">"; every tag becomes a blank;
// runs of blanks collapse to one and the text is trimmed.
void HtmlSnippetToText(QString &text, bool keepChar25);
