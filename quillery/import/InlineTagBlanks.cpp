/*
 * Moves one blank per match out of an inline tag in two passes: a blank after an opening tag goes
 * before it, one before a closing tag after it.
 */
#include "quillery/import/InlineTagBlanks.h"

#include "platform/regexp/RegExp.h"

void MoveBlanksOutsideInlineTags(QString &text)
{
    static const QString tags = QStringLiteral("B|I|SUP|SUB|U|A|FONT");
    text = RegExp(QStringLiteral("(<(?:") + tags + QStringLiteral(")(?:\\s[^>]*)?>) "), true, true)
               .Replace(text, QStringLiteral(" $1"));
    text = RegExp(QStringLiteral(" (</(?:") + tags + QStringLiteral(")>)"), true, true)
               .Replace(text, QStringLiteral("$1 "));
}
