/*
 * Builds the table that the main window's entry layer uses to run corrector commands. Each row
 * binds one entry of Entries to a lambda that calls its command on the EditingContext of the book
 * on view. Each row also carries flags that tell the caller what to refresh after the command has
 * done its work. Commands that return a value pass it back through their lambda, while lambdas of
 * void commands return nothing.
 */
#include "quillery/corrector/CorrectorEntries.h"

#include "quillery/corrector/CharacterInsertion.h"
#include "quillery/corrector/ElementBreaks.h"
#include "quillery/corrector/ElementMoves.h"
#include "quillery/corrector/ElementStepping.h"
#include "quillery/corrector/FormatAsCommand.h"
#include "quillery/corrector/HeadingCapitals.h"
#include "quillery/corrector/NoteBlocks.h"
#include "quillery/corrector/SelectionAnchor.h"
#include "quillery/corrector/SelectionTextFormat.h"
#include "quillery/corrector/TitleCommands.h"
#include "quillery/corrector/WordShift.h"
#include "quillery/windows/SmallServices.h"

namespace {

// A command on the book on view; one that reports nothing back did its work.
template<typename... Args, typename Command>
EntryOwnerWith<const EditingContext &> Own(const Entry<Args...> &entry, Command command)
{
    // The template keyword is needed because entry's type depends on Args; the owner is later
    // called with the editing context ahead of the entry's own arguments, as each lambda's first
    // parameter shows.
    return entry.template Own<const EditingContext &>(command);
}

} // namespace

// Returns one table shared by every caller, built on the first call.
const std::vector<CorrectorEntry> &CorrectorEntries()
{
    using Context = const EditingContext &;
    using Text = const QString &;
    // Trailing values fill CorrectorEntry's flags in field order. One true refreshes the export
    // windows. true, true also reselects the formatted range later. true, false, true refreshes
    // the export windows and the contents button. Rows with no trailing value leave all three
    // flags false.
    static const std::vector<CorrectorEntry> entries = {
        {Own(Entries::FormatSelectionAs,
             [](Context c, const QPoint &click, Text kind, bool before, bool after, bool around, bool keepStyles) {
                 // The click point and the four booleans pass through unchanged, in the entry's
                 // order.
                 return FormatSelectionAs(c, click, kind, before, after, around, keepStyles);
             }),
         true},
        {Own(Entries::FormatSelectedText, [](Context c, Text kind) { return FormatSelectedText(c, kind); }), true, true},
        {Own(Entries::InsertNonBreakingSpace, [](Context c) { InsertNonBreakingSpace(c); })},
        {Own(Entries::InsertSpecialDash, [](Context c, int code) { InsertSpecialDash(c, code); })},
        {Own(Entries::InsertStressAccent, [](Context c) { InsertStressAccent(c); })},
        {Own(Entries::InsertAngleQuoteForKey,
             [](Context c, int key, bool ctrl, bool alt, bool shift, Text typed) {
                 // The layout test reads the key and the typed text, so the command itself only
                 // learns whether the layout is US English.
                 return InsertAngleQuoteForKey(c, key, ctrl, alt, shift, IsEnglishKeyboardLayout(key, typed));
             })},
        {Own(Entries::TypeSpaceCharacter, [](Context c, bool ctrl) { TypeSpaceCharacter(c, ctrl); })},
        {Own(Entries::CapitalizeElements, [](Context c, Text which) { return CapitalizeElements(c, which); }), true},
        {Own(Entries::ExchangeBookAuthorTitle, [](Context c) { return ExchangeBookAuthorTitle(c); }), true},
        {Own(Entries::ShiftSelectedWords, [](Context c, Text direction) { ShiftSelectedWords(c, direction); })},
        {Own(Entries::InsertBreakAtElement,
             [](Context c, const QPoint &click, Text where) { InsertBreakAtElement(c, click, where); })},
        {Own(Entries::InsertBreaksAroundElement, [](Context c) { InsertBreaksAroundElement(c); })},
        {Own(Entries::InsertPageBreakAtElement, [](Context c, Text where) { return InsertPageBreakAtElement(c, where); })},
        {Own(Entries::MoveElementUp, [](Context c) { MoveElementUp(c); })},
        {Own(Entries::MoveElementDown, [](Context c) { MoveElementDown(c); })},
        {Own(Entries::InsertSectionMark, [](Context c, Text which) { InsertSectionMark(c, which); })},
        {Own(Entries::ConvertSubtitlesToTitles, [](Context c) { ConvertSubtitlesToTitles(c); }), true},
        {Own(Entries::ConvertTitlesToSubtitles, [](Context c) { ConvertTitlesToSubtitles(c); }), true},
        {Own(Entries::ConvertTitlesAndSubtitlesToParagraphs, [](Context c) { ConvertTitlesAndSubtitlesToParagraphs(c); }),
         true},
        {Own(Entries::RemoveAllPageBreaks, [](Context c) { RemoveAllPageBreaks(c); }), true},
        {Own(Entries::ToggleContents, [](Context c) { ToggleContents(c); }), true, false, true},
        {Own(Entries::ContentsExist, [](Context c) { return ContentsExist(c); })},
        {Own(Entries::MarkNoteBlock, [](Context c) { MarkNoteBlock(c); })},
        {Own(Entries::RemoveNotesFormat, [](Context c) { RemoveNotesFormat(c); })},
        {Own(Entries::RemoveAllNoteBlocks, [](Context c) { RemoveAllNoteBlocks(c); })},
        {Own(Entries::SelectElementUpDown, [](Context c, Text direction) { SelectElementUpDown(c, direction); })},
        {Own(Entries::UnselectLastElement, [](Context c) { UnselectLastElement(c); })},
        {Own(Entries::ResetSelectionDragFlags, [](Context) { ClearSelectionAnchor(); })},
    };
    return entries;
}
