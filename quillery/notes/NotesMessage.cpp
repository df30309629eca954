/*
 * Picks the English or Russian text by RussianInterface, turns each line feed into CrLf and shows
 * the result in a message box.
 */
#include "quillery/notes/NotesMessage.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/windows/MsgForm.h"

#include <QString>

void ShowNotesMessage(const char *english, const char *russian)
{
    QString text = RussianInterface ? QString::fromUtf8(russian) : QString::fromUtf8(english);
    text.replace(QLatin1Char('\n'), CrLf);
    MyMsgBox(text);
}
