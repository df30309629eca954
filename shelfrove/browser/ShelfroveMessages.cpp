/*
 * Shows text in the shared message box, captioned with a blank and then the program's name.
 */
#include "shelfrove/browser/ShelfroveMessages.h"

#include "shelfrove/browser/ShelfroveDefinition.h"
#include "quillery/windows/MsgForm.h"

void ShowShelfroveMessage(const QString &text)
{
    MyMsgBox(text, QLatin1Char(' ') + Shelfrove::ProgramCaption);
}
