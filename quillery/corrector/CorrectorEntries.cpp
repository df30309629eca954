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

QString Text(const QVariantList &args, int i)
{
    return args.value(i).toString();
}

bool Flag(const QVariantList &args, int i)
{
    return args.value(i).toBool();
}

// A command that reports nothing back.
template<typename Command>
auto Always(Command command)
{
    return [command](const EditingContext &context, const QVariantList &args) {
        command(context, args);
        return true;
    };
}

} // namespace

const std::vector<CorrectorEntry> &CorrectorEntries()
{
    using Args = const QVariantList &;
    using Context = const EditingContext &;
    static const std::vector<CorrectorEntry> entries = {
        {"FormatSelectionAs",
         [](Context c, Args a) { return FormatSelectionAs(c, Text(a, 0), Flag(a, 1), Flag(a, 2), Flag(a, 3), Flag(a, 4)); },
         true},
        {"FormatSelectedText", [](Context c, Args a) { return FormatSelectedText(c, Text(a, 0)); }, true, true},
        {"InsertNonBreakingSpace", Always([](Context c, Args) { InsertNonBreakingSpace(c); })},
        {"InsertSpecialDash", Always([](Context c, Args a) { InsertSpecialDash(c, a.value(0).toInt()); })},
        {"InsertStressAccent", Always([](Context c, Args) { InsertStressAccent(c); })},
        {"InsertAngleQuoteForKey",
         [](Context c, Args a) {
             return InsertAngleQuoteForKey(c, a.value(0).toInt(), Flag(a, 1), Flag(a, 2), Flag(a, 3),
                                           IsEnglishKeyboardLayout());
         }},
        {"TypeSpaceCharacter", Always([](Context c, Args a) { TypeSpaceCharacter(c, Flag(a, 0)); })},
        {"CapitalizeElements", [](Context c, Args a) { return CapitalizeElements(c, Text(a, 0)); }, true},
        {"ExchangeBookAuthorTitle", [](Context c, Args) { return ExchangeBookAuthorTitle(c); }, true},
        {"ShiftSelectedWords", Always([](Context c, Args a) { ShiftSelectedWords(c, Text(a, 0)); })},
        {"InsertBreakAtElement", Always([](Context c, Args a) { InsertBreakAtElement(c, Text(a, 0)); })},
        {"InsertBreaksAroundElement", Always([](Context c, Args) { InsertBreaksAroundElement(c); })},
        {"InsertPageBreakAtElement", [](Context c, Args a) { return InsertPageBreakAtElement(c, Text(a, 0)); }},
        {"MoveElementUp", Always([](Context c, Args) { MoveElementUp(c); })},
        {"MoveElementDown", Always([](Context c, Args) { MoveElementDown(c); })},
        {"InsertSectionMark", Always([](Context c, Args a) { InsertSectionMark(c, Text(a, 0)); })},
        {"ConvertSubtitlesToTitles", Always([](Context c, Args) { ConvertSubtitlesToTitles(c); }), true},
        {"ConvertTitlesToSubtitles", Always([](Context c, Args) { ConvertTitlesToSubtitles(c); }), true},
        {"ConvertTitlesAndSubtitlesToParagraphs",
         Always([](Context c, Args) { ConvertTitlesAndSubtitlesToParagraphs(c); }), true},
        {"RemoveAllPageBreaks", Always([](Context c, Args) { RemoveAllPageBreaks(c); }), true},
        {"ToggleContents", Always([](Context c, Args) { ToggleContents(c); }), true, false, true},
        {"ContentsExist", [](Context c, Args) { return ContentsExist(c); }},
        {"MarkNoteBlock", Always([](Context c, Args) { MarkNoteBlock(c); })},
        {"RemoveNotesFormat", Always([](Context c, Args) { RemoveNotesFormat(c); })},
        {"RemoveAllNoteBlocks", Always([](Context c, Args) { RemoveAllNoteBlocks(c); })},
        {"SelectElementUpDown", Always([](Context c, Args a) { SelectElementUpDown(c, Text(a, 0)); })},
        {"UnselectLastElement", Always([](Context c, Args) { UnselectLastElement(c); })},
        {"ResetSelectionDragFlags", Always([](Context, Args) { ClearSelectionAnchor(); })},
    };
    return entries;
}
