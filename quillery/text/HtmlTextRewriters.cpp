#include "HtmlTextRewriters.h"

#include "StringOperations.h"

void RemoveNestedElements(QString &text, const QString &startMarker, const QString &endMarker, bool matchCase,
                          int maxCount, int maxDepth, bool noFallback)
{
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto fallback = [&] { RemoveEnclosedText(text, startMarker, endMarker, matchCase); };

    for (int count = 0;; ++count) {
        if (count >= maxCount) {
            if (!noFallback)
                fallback();
            return;
        }
        const qsizetype a = text.indexOf(startMarker, 0, cs);
        if (a < 0)
            return;
        qsizetype b = text.indexOf(endMarker, a, cs);
        if (b <= a)
            return fallback();
        // Each start marker met before the current end marker pushes the end one further.
        qsizetype from = a + 1;
        for (int depth = 0;; ++depth) {
            if (depth > maxDepth)
                return fallback();
            const qsizetype c = text.indexOf(startMarker, from, cs);
            if (c < 0 || c >= b)
                break;
            b = text.indexOf(endMarker, b + 1, cs);
            if (b < 0)
                return fallback();
            from = c + 1;
        }
        text.remove(a, b + endMarker.size() - a);
    }
}
