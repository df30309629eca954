/*
 * Keeps the single conversion state that every converter stage reaches through CurrentHtmlBook, a
 * function-local static made on first use. ResetHtmlBookState overwrites it with a default-built
 * state.
 */
#include "quillery/import/HtmlBookState.h"

#include "platform/codepage/CodePage.h"
#include "quillery/text/UnicodeFunctions.h"

HtmlBookState &CurrentHtmlBook()
{
    static HtmlBookState state;
    return state;
}

void ResetHtmlBookState()
{
    CurrentHtmlBook() = HtmlBookState();
}

QString Marked(const QString &tag)
{
    return QChar(MarkOpen) + tag + QChar(MarkClose);
}

QString Utf8Of(int code)
{
    return Win1251Utf8Table.at(code);
}

bool ContainsKeyword(const QString &utf8Text, const QStringList &keywords, bool atStart)
{
    const QString letters = DecodeByteText(utf8Text, CodePageUtf8);
    for (const QString &word : keywords) {
        // An empty keyword is skipped, because both startsWith and contains accept an empty
        // string, so it would match any text.
        if (word.isEmpty())
            continue;
        if (atStart ? letters.startsWith(word, Qt::CaseInsensitive) : letters.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
