/*
 * Editor commands that act on the view's current selection through a text range. The indent paste
 * and the plain-text copy cancel the key event that started them before they act. The clipboard
 * read prefers the program's own format over plain text. The reselect helper saves the body's
 * scroll offsets before the select call and scrolls back to them after it.
 */
#include "quillery/editor/IndentAndTextCopy.h"

#include "platform/clipboard/LwClipboard.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/WebClipboard.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

namespace {
const QString TextFormat = QStringLiteral("Text");
const QString CopyIndent = QStringLiteral("    ");
} // namespace

bool PasteParagraphIndent(const EditingContext &context)
{
    CancelCurrentKeyEvent(context.document);
    TextRange range = context.selection.createRange();
    range.pasteHTML(ParagraphIndent);
    range.select();
    return true;
}

QString TextForCopy(const QString &text)
{
    QString t = text;
    // Text on a single line is only trimmed and gets no indent.
    if (!t.contains(CrLf))
        return TrimBlanks(t);
    CollapseRepeated(t, QStringLiteral(" "), QString(), true);
    // Blanks beside line breaks go before the breaks are collapsed. Example: "a \r\n \r\nb"
    // becomes "a\r\n\r\nb", then "a\r\nb", and is returned as "    a\r\n    b".
    t.replace(u' ' + CrLf, CrLf);
    t.replace(CrLf + u' ', CrLf);
    CollapseRepeated(t, CrLf, QString(), true);
    t.replace(CrLf, CrLf + CopyIndent);
    return CopyIndent + TrimBlanks(t);
}

void CopySelectionAsText(const EditingContext &context)
{
    CancelCurrentKeyEvent(context.document);
    const TextRange range = context.selection.createRange();
    DomWindow::of(context.document).setClipboardData(TextFormat, TextForCopy(range.text()));
}

QVariant GetClipboardContent(const EditingContext &, QString &clipboardKind)
{
    bool found = false;
    const QVariant own = GetClipboardDataOwner(QStringLiteral("LW"), found);
    if (found)
        return own;
    clipboardKind = QStringLiteral("NotLw");
    return WebClipboard::text();
}

void RestoreSelectionKeepScroll(const EditingContext &context, bool selectCaret)
{
    TextRange range = context.selection.createRange();
    // A range with no width is a caret.
    const bool caret = range.boundingWidth() <= 0;
    if (!selectCaret && caret)
        return;
    const HtmlElement body = context.document.body();
    // select() may move the view, so the offsets are read before it and scrolled back to after it.
    const int left = body.scrollLeft(), top = body.scrollTop();
    range.select();
    DomWindow &window = DomWindow::of(context.document);
    window.scrollTo(left, top);
    if (selectCaret && caret)
        window.focus();
}
