/*
 * Marks a selection of notes as one note block, and unmarks blocks back into paragraphs. Marking
 * takes the selected HTML and strips its SPAN and FONT tags. It then collapses repeated spaces and
 * empty paragraphs, and wraps the result in a SPAN with the NoteBlock id, coloured with
 * ExtraElementColor. RemoveSelectionFormatting puts that markup in place of the selection.
 * Unmarking rewrites a block's outer HTML through UnformatNoteBlock, which turns centred DIVs into
 * titles. After a change, the element browser list and the status line are refreshed, and each
 * change is one undo step.
 */
#include "quillery/corrector/NoteBlocks.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementAtSelectionEnd.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/StructureDelete.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QString>
#include <QStringList>

namespace {

// Blocks are found by this id through getElementsByName. A block that is not wrapped in it is not
// found.
const QString NoteBlockId = QStringLiteral("NoteBlock");
// A book with more note blocks than this is malformed; the unmarking stops there.
constexpr int MaxNoteBlocks = 1000;

// The message is given in the interface language, one line per list entry, separated by CrLf. It
// is left-aligned only when asked.
void ShowNoteMessage(const QStringList &english, const QStringList &russian, bool leftAligned)
{
    MyMsgBox({.Message = (RussianInterface ? russian : english).join(CrLf),
              .Alignment = leftAligned ? QStringLiteral("left") : QString()});
}

void ShowBadSelectionMessage()
{
    ShowNoteMessage({"Error: bad selection.", "To format notes:", "- double-click on the first note;",
                     "- Shift+click on the last note;", "- Format -> mark note block."},
                    {"Ошибка: неправильный выбор блока сносок.", "Форматирование сносок:",
                     "- двойной клик на первую сноску;", "- Shift+клик на последнюю сноску;",
                     "- Format -> mark note block."},
                    true);
}

void ShowNotSelectedMessage()
{
    ShowNoteMessage({"Error: the note block is not selected.", "A note block can be selected in two ways.",
                     "1. Double-click on the first note.",
                     "2. Element Browser -> note block -> find -> double-click on the block name."},
                    {"Ошибка: не выбран блок сносок.", "Варианты выбора блок сносок.",
                     "1. Двойной клик на начало блока.",
                     "2. Element Browser -> note block -> find -> двойной клик на название блока."},
                    true);
}

void ShowNoNoteBlocksMessage()
{
    ShowNoteMessage({"no note blocks - nothing to remove"}, {"Не найден блок сносок"}, false);
}

// Every SPAN and FONT tag goes, attributes included, whether it belongs to a structure or to a
// colour.
void RemoveStructureTags(QString &html)
{
    html = RegExpReplace(html, QStringLiteral("<SPAN[^>]*>"), QString(), true);
    html.remove(QStringLiteral("</SPAN>"));
    html = RegExpReplace(html, QStringLiteral("<FONT[^>]*>"), QString(), true);
    html.remove(QStringLiteral("</FONT>"));
}

QString EmptyParagraph()
{
    // An empty paragraph is a justified DIV that holds nothing but the paragraph indent.
    return QStringLiteral("<DIV align=justify>") + ParagraphIndent + QStringLiteral("</DIV>");
}

// Empty paragraphs are turned into BR tokens while the tags are stripped, so that a run of them
// collapses into one. They are turned back at the end.
QString NoteBlockHtml(QString html)
{
    const QString br = QStringLiteral("<BR>");
    html.replace(EmptyParagraph(), br);
    RemoveStructureTags(html);
    html = CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    MoveSpacesOutsideInlineTags(html);
    html = CollapseRepeated(html, br, QString(), true);
    const qsizetype firstBreak = html.indexOf(br);
    // A break within the first three characters is dropped, so "<BR>1. Note" starts as "1. Note"
    // and the block does not open with an empty paragraph.
    if (firstBreak >= 0 && firstBreak <= 2)
        html.remove(firstBreak, br.size());
    html = QStringLiteral("<SPAN id=NoteBlock><FONT color=") + ExtraElementColor + QLatin1Char('>') + html
           + QStringLiteral("</FONT></SPAN>");
    html.replace(br, EmptyParagraph());
    return html;
}

// The note block that holds the element at the selection's first point.
HtmlElement NoteBlockAtSelection(const EditingContext &context)
{
    QString kind;
    // An index of 0 or below means no element was found at the selection.
    const int index = GetBookElementAtSelectionEnd(context, QStringLiteral("first"), kind);
    if (index <= 0)
        return {};
    // The search walks out from the element through its ancestors, so a selection anywhere inside
    // the block finds it.
    for (HtmlElement element = context.document.all().item(index); element; element = element.parentElement())
        if (element.id() == NoteBlockId)
            return element;
    return {};
}

void UnmarkBlock(HtmlElement block)
{
    QString html = block.outerHTML();
    UnformatNoteBlock(html);
    block.setOuterHTML(html);
}

void AfterUnmarking()
{
    RefreshElementBrowserList();
    ShowSymNumStatus(QString());
}

} // namespace

void UnformatNoteBlock(QString &html)
{
    RemoveStructureTags(html);
    // A space followed by CrLf is first reduced to the space alone, so the following replacement
    // does not produce two spaces.
    html.replace(QStringLiteral(" ") + CrLf, QStringLiteral(" "));
    html.replace(CrLf, QStringLiteral(" "));
    html = TrimBlanks(CollapseRepeated(html, QStringLiteral(" "), QString(), true));
    MoveSpacesOutsideInlineTags(html);
    // Each centred DIV, even one spanning several lines, is rewrapped as a title span coloured
    // with TitleColor.
    html = RegExpReplace(html, QStringLiteral("<DIV align=center>((.*?|\\n)*)</DIV>"),
                         QStringLiteral("<SPAN id=title><DIV align=center><FONT color=") + TitleColor
                             + QStringLiteral(">$1</FONT></DIV></SPAN>"),
                         false);
}

void MarkNoteBlock(const EditingContext &context)
{
    // An empty document is left without a message.
    if (context.document.all().length() == 0)
        return;
    if (context.selection.type() == QLatin1String("None")) {
        ShowBadSelectionMessage();
        return;
    }
    ShowStatusMessage(QStringLiteral("...formatting note block..."), true, true);
    int first = 0, last = 0;
    QString html = GetSelectedHtml(context, first, last);
    html.replace(QStringLiteral(" ") + CrLf, QStringLiteral(" "));
    // Notes carry bookmarks. A selection without an A tag cannot hold notes and is refused before
    // any change.
    if (!html.contains(QStringLiteral("<A "))) {
        ShowNoteMessage({"Error: no bookmarks inside selection"}, {"Ошибка: внутри выбранного фрагмента нет закладок "},
                        false);
    } else {
        // The undo group covers only the replacement, so the refusals above leave no undo step.
        const CommandUndoGroup step(context.document);
        // A note block is made of whole notes: a selection that cannot be widened to them is refused.
        if (!RemoveSelectionFormatting(context, NoteBlockHtml(html), true, true, first, last)) {
            ShowBadSelectionMessage();
        } else {
            RefreshElementBrowserList();
            ShowSymNumStatus(QStringLiteral("note block"));
        }
    }
    // The status message is closed on every path after it was opened.
    EndStatusMessage(QString());
}

void RemoveAllNoteBlocks(const EditingContext &context)
{
    // The list is queried again on each pass, because unmarking replaces the block it found.
    const auto blocks = [&] { return context.document.getElementsByName(NoteBlockId); };
    const int n = blocks().length();
    if (n == 0) {
        ShowNoNoteBlocksMessage();
        return;
    }
    ShowStatusMessage(QStringLiteral("...removing note blocks..."), true, true);
    const CommandUndoGroup step(context.document);
    // A block that stays in place (its markup rewritten to a block again) would
    // be found forever: at most one pass for each block counted at the start.
    for (int pass = 0; pass < std::min(n, MaxNoteBlocks); ++pass) {
        HtmlElement block = blocks().item(0);
        if (!block)
            break;
        UnmarkBlock(block);
    }
    AfterUnmarking();
    EndStatusMessage(QString());
}

void RemoveNotesFormat(const EditingContext &context)
{
    if (context.selection.type() == QLatin1String("None")) {
        ShowNotSelectedMessage();
        return;
    }
    // The book is checked first, so a book without blocks gets the "no note blocks" message rather
    // than the selection message.
    if (context.document.getElementsByName(NoteBlockId).length() == 0) {
        ShowNoNoteBlocksMessage();
        return;
    }
    // When the selection is not inside a block, the selection message explains the two ways to
    // select one.
    HtmlElement block = NoteBlockAtSelection(context);
    if (!block) {
        ShowNotSelectedMessage();
        return;
    }
    const CommandUndoGroup step(context.document);
    UnmarkBlock(block);
    AfterUnmarking();
}
