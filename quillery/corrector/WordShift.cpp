/*
 * Rotates the selected words by replacing each word it finds with the next one, all inside one
 * undo step. It then selects the result again by document positions.
 */
#include "quillery/corrector/WordShift.h"

#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {

QStringList SelectedWords(const QString &text)
{
    // Works on a copy. No-break spaces become blanks, runs of blanks shrink and the ends are
    // stripped, so "  one  two " splits into "one" and "two".
    QString words = text;
    if (!NbspEntity.isEmpty())
        words.replace(NbspEntity, QStringLiteral(" "));
    words = CollapseRepeated(words, QStringLiteral(" "), QString(), true);
    while (words.startsWith(u' '))
        words.remove(0, 1);
    while (words.endsWith(u' '))
        words.chop(1);
    return words.isEmpty() ? QStringList() : words.split(u' ');
}

} // namespace

void ShiftSelectedWords(const EditingContext &context, const QString &direction)
{
    Q_UNUSED(direction); // every command rotates to the left
    if (context.selection.type() != QLatin1String("Text")) {
        ShowNoTextSelectedMessage();
        return;
    }
    TextRange range = context.selection.createRange();
    // whole keeps the selection's bounds while range walks through it word by word.
    const TextRange whole = context.selection.createRange();
    const QStringList words = SelectedWords(range.text());
    const int count = int(words.size());
    // Returns before the undo group, so no undo step is made.
    if (count <= 1)
        return;
    const CommandUndoGroup step(context.document);
    const int start = whole.startPosition();
    const int length = whole.endPosition() - start;
    int lengthChange = 0; // a word that was not found leaves its place unchanged
    for (int i = 0; i < count; ++i) {
        if (!range.findText(words[i]))
            continue;
        const QString &replacement = words[i == count - 1 ? 0 : i + 1];
        lengthChange += int(replacement.size() - words[i].size());
        if (i == count - 1) {
            range.setText(words[0]);
        } else {
            range.setText(words[i + 1]);
            // The range shrinks to just after the new word, then stretches to the selection's end,
            // so the next search starts past that word. For "one two three" the steps are one to
            // two, two to three, then three to one.
            range.collapse(false);
            range.setEndPoint(QStringLiteral("EndToEnd"), whole);
        }
    }
    // A rotation keeps the selection's length, whatever the replaced words did to its ends.
    SelectPositions(context, start, start + length + lengthChange);
}
