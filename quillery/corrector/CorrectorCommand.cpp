/*
 * Helpers that corrector commands use: the no-selection refusal and the selection of a rewritten
 * span.
 */
#include "quillery/corrector/CorrectorCommand.h"

#include "platform/web/Selection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/windows/MsgForm.h"

void ShowNoTextSelectedMessage()
{
    EditorBeep();
    MyMsgBox(RussianInterface ? QStringLiteral("Ошибка. Не выбран текст в главном окне Leafwright")
                              : QStringLiteral("Error. No text selected in the main Leafwright window"));
}

void SelectPositions(const EditingContext &context, int start, int end)
{
    // The first move places the caret at start; the second, extending, stretches the selection to
    // end.
    context.selection.moveCaretTo(start, false);
    context.selection.moveCaretTo(end, true);
}
