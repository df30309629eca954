/*
 * Keeps the user's word list in memory and mirrors it in an own-text file. load replaces the list
 * with the file's trimmed, non-empty lines, and contains looks up a trimmed word exactly. save
 * writes each trimmed, non-empty entry followed by CR LF, and on failure shows a message naming
 * the file in the interface language.
 */
#include "quillery/spell/CustomDictionary.h"

#include "platform/codepage/OwnText.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

void CustomDictionary::load()
{
    // The list is emptied first, so a file that cannot be read leaves it empty.
    words_.clear();
    QString text;
    if (!ReadOwnTextFile(file_, text))
        return;
    // CR LF is tried before a lone CR or LF, so a Windows line end counts as one break, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineEnd)) {
        const QString word = TrimBlanks(line);
        if (!word.isEmpty())
            words_.append(word);
    }
}

bool CustomDictionary::contains(const QString &word) const
{
    return words_.contains(TrimBlanks(word));
}

bool CustomDictionary::save(const QStringList &words) const
{
    QString text;
    for (const QString &entry : words) {
        const QString word = TrimBlanks(entry);
        if (!word.isEmpty())
            text += word + QStringLiteral("\r\n");
    }
    if (WriteOwnTextFile(file_, text))
        return true;
    MyMsgBox((RussianInterface ? QStringLiteral("не удалось записать словарь ") : QStringLiteral("cannot write the dictionary "))
             + file_);
    return false;
}
