/*
 * Types single special characters over or beside the selection of the book on view. Each one goes
 * through TypeOver, so it forms one undo unit. The key handlers also cancel the key event, so only
 * their own character lands.
 */
#include "quillery/corrector/CharacterInsertion.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"

#include <QString>

namespace {

constexpr QChar NoBreakSpace(0x00A0);
constexpr QChar CombiningAcute(0x0301);

// Writes `text` over the range as one undo unit of the command.
void TypeOver(const EditingContext &context, TextRange &range, const QString &text)
{
    // The undo group closes when step goes out of scope, after the text is set.
    const CommandUndoGroup step(context.document);
    range.setText(text);
}

} // namespace

void InsertNonBreakingSpace(const EditingContext &context)
{
    TextRange range = context.selection.createRange();
    // Any NbspEntity other than the literal "&nbsp;" is written as it is; that literal gives the
    // U+00A0 character instead.
    TypeOver(context, range, NbspEntity != QLatin1String("&nbsp;") ? NbspEntity : QString(NoBreakSpace));
}

void InsertSpecialDash(const EditingContext &context, int code)
{
    TextRange range = context.selection.createRange();
    range.collapse(false);
    TypeOver(context, range, QString(ByteTextChar(code)));
    context.view.setFocus();
    range.select();
}

bool InsertAngleQuoteForKey(const EditingContext &context, int keyCode, bool ctrl, bool alt, bool shift,
                            bool usLayout)
{
    if (ctrl || alt || !shift || !usLayout || (keyCode != 188 && keyCode != 190))
        return false;
    TextRange range = context.selection.createRange();
    // The key is cancelled before typing, so its own "<" or ">" is not typed as well.
    CancelCurrentKeyEvent(context.document);
    TypeOver(context, range, QString(ByteTextChar(keyCode == 188 ? 139 : 155)));
    range.select();
    return true;
}

void InsertStressAccent(const EditingContext &context)
{
    TextRange range = context.selection.createRange();
    // The range is collapsed to the start and moved one character on, so the accent goes in after
    // that character.
    range.collapse(true);
    range.move(QStringLiteral("character"));
    TypeOver(context, range, QString(CombiningAcute));
    range.select();
}

void TypeSpaceCharacter(const EditingContext &context, bool ctrl)
{
    CancelCurrentKeyEvent(context.document);
    TextRange range = context.selection.createRange();
    // Without Ctrl this types a blank; with Ctrl it types NbspMark while NbspVisible is set,
    // otherwise U+00A0.
    TypeOver(context, range, !ctrl ? QStringLiteral(" ") : NbspVisible ? NbspMark : QString(NoBreakSpace));
    range.collapse(true);
    range.select();
}
