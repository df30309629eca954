/*
 * Walks the HTML once and changes letter case only outside tags and character entities, tracking
 * where words start for proper case.
 */
#include "quillery/corrector/TextCase.h"

#include <QString>

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// The length of the character entity at `at` ("&name;" or "&#123;"), 0 when none starts there.
int EntityLength(const QString &html, int at)
{
    // Scans at most ten letters, digits or '#' after the '&'. For "&amp;" at 0 the scan stops at
    // the ';' at 4 and gives a length of 5.
    int i = at + 1;
    while (i < html.size() && i - at <= 10 && (html[i].isLetterOrNumber() || html[i] == u'#'))
        ++i;
    return i < html.size() && html[i] == u';' && i > at + 1 ? i - at + 1 : 0;
}

} // namespace

void ChangeTextCase(QString &html, TextCase to)
{
    bool inTag = false;
    bool inWord = false;
    for (int i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (inTag) {
            inTag = c != u'>';
            continue;
        }
        if (c == u'<') {
            inTag = true;
            inWord = false; // a tag separates words, as a line or block end does
            continue;
        }
        if (c == u'&') {
            if (const int length = EntityLength(html, i)) {
                i += length - 1;
                inWord = false;
                continue;
            }
        }
        // An apostrophe counts only inside a word, so "it's" becomes "It's" in proper case, while
        // an apostrophe at a word's start is left as it is.
        const bool wordChar = IsWordChar(c) || (inWord && c == u'\'');
        switch (to) {
        case TextCase::Upper: html[i] = c.toUpper(); break;
        case TextCase::Lower: html[i] = c.toLower(); break;
        case TextCase::Proper:
            if (wordChar)
                html[i] = inWord ? c.toLower() : c.toUpper();
            break;
        }
        inWord = wordChar;
    }
}
