/*
 * Reduces a small HTML piece in place to trimmed plain text.
 */
#include "quillery/text/HtmlSnippetToText.h"

#include "quillery/text/HtmlPhraseElements.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

void HtmlSnippetToText(QString &text, bool keepChar25, bool utf8Text)
{
    text.replace(u"&nbsp;"_qs, u" "_qs);
    if (utf8Text)
        text.replace(Win1251Utf8Table.at(160), u" "_qs);
    // With keepChar25 the deleted range ends at 24, so code 25 stays.
    const char16_t lastMark = keepChar25 ? 24 : 25;
    for (char16_t c = 20; c <= lastMark; ++c)
        text.remove(QChar(c));
    text.replace(u"&lt;"_qs, u"<"_qs);
    text.replace(u"&gt;"_qs, u">"_qs);
    text = TextWithoutTags(text);
    CollapseRepeated(text, u" "_qs, QString(), true);
    text = TrimBlanks(text);
}
