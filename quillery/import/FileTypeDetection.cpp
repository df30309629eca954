/*
 * Guesses a file's type from its content: the compound-file signature, then "{\rtf", then
 * HTML-looking markup, else plain text.
 */
#include "quillery/import/FileTypeDetection.h"

#include "platform/codepage/CodePage.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/UnicodeFunctions.h"

QString DetectFileTypeByContent(const QString &path)
{
    QString text;
    // An unreadable file is treated as empty, which ends as "txt".
    if (!ReadByteTextFile(path, text))
        text.clear();
    if (text.startsWith(QString(ByteTextChar(0xD0)) + ByteTextChar(0xCF) + ByteTextChar(0x11) + ByteTextChar(0xE0)))
        return QStringLiteral("doc");
    if (text.startsWith(QLatin1String("{\\rtf")))
        return QStringLiteral("rtf");
    if (LooksLikeHtml(text, QString()))
        return QStringLiteral("html");
    return QStringLiteral("txt");
}

bool LooksLikeHtml(QString &text, const QString &path)
{
    if (!path.isEmpty() && !ReadByteTextFile(path, text))
        text.clear();
    if (IsUnicodeText(text) && !ConvertUtf16TextToCodePage(text, GetInputCodePage1()))
        return true;
    // For example, "<html>" plus four more tags gives five "<", which is enough.
    return text.contains(QLatin1String("<HTML"), Qt::CaseInsensitive) && CountOccurrences(text, QStringLiteral("<"), true) >= 5;
}
