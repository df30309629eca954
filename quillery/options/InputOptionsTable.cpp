/*
 * Holds the settings dialog's option table and the helpers around it. The rows are built once and
 * kept in a function-local static, so the row pointers FindInputOptionRow returns stay valid while
 * the program runs. TakeInputOptions and RestoreInputOptions walk the same table in the same
 * order, keeping numbers and texts in two separate lists; a snapshot therefore restores correctly
 * only against the same row order. NumberFieldValue and ClampedLength turn a number field's text
 * into the 16-bit value that is stored.
 */
#include "quillery/options/InputOptionsTable.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/find/VbNumber.h"

#include <QString>
#include <algorithm>

namespace {

using R = InputOptionRow;

// Each row sets exactly one of number and text: Text rows point at a QString and all other rows at
// a qint16. TakeInputOptions and RestoreInputOptions rely on this when they choose a list by which
// pointer is set.
QList<InputOptionRow> MakeRows()
{
    return {
        {"KeepBookFormatB", "keep original format", R::Flag, &KeepBookFormat, nullptr, -1, "", R::OnClick, "keep"},
        {"WordDetectTitlesByKewordsB", "detect titles by keywords", R::Box, &WordDetectTitlesByKeywords, nullptr, 1, "", R::OnClick, "keep"},
        {"AlwaysUseKeywordsB", "detect titles by style keywords", R::Box, &AlwaysUseKeywords, nullptr, 0, "", R::OnClick, "keep"},
        {"WordHtmlDetectTitlesByBoldB", "detect titles by bold style", R::Box, &WordHtmlDetectTitlesByBold, nullptr, 0, "", R::OnClick, "keep"},
        {"MaxWordTitleLengthT", "max title length", R::Number, &MaxWordTitleLength, nullptr, 40, "", R::OnStore, "keep"},
        {"WordHtmlKeepAllBreaksB", "keep empty lines", R::Box, &WordHtmlKeepAllBreaks, nullptr, 0, "", R::OnClick, "keep"},
        {"ReformatHTMLB", "re-format completely", R::Flag, &ReformatHtml, nullptr, 0, "", R::OnClick, "reformat"},
        {"LastFormatTypeL", "text formatting", R::Text, nullptr, &LastFormatType, 0, "auto", R::OnStore, "reformat"},
        {"FindEpigraphsB", "find epigraphs, max length", R::Box, &FindEpigraphs, nullptr, 0, "", R::OnClick, "reformat"},
        {"MaxEpigraphLenB", "", R::Number, &MaxEpigraphLength, nullptr, 50, "", R::OnStore, "reformat"},
        {"FindVersesB", "find verses, max length", R::Box, &FindVerses, nullptr, 0, "", R::OnClick, "reformat"},
        {"MaxVerseLenB", "", R::Number, &MaxVerseLength, nullptr, 35, "", R::OnStore, "reformat"},
        {"TxtKeepPicturesB", "keep images", R::Box, &TxtKeepPictures, nullptr, 1, "", R::OnMouseRelease, "reformat"},
        {"TxtKeepBookmarksLinksB", "keep bookmarks and links", R::Box, &TxtKeepBookmarksLinks, nullptr, 1, "", R::OnMouseRelease, "reformat"},
        {"TxtKeepStylesB", "keep styles", R::Box, &TxtKeepStyles, nullptr, 0, "", R::OnMouseRelease, "reformat"},
        {"Bookmarks", "make chapter bookmarks", R::Flag, &ImportMakeBookmarks, nullptr, 0, "", R::OnClick, "hidden"},
        {"Contents", "make TOC", R::Flag, &ImportMakeContents, nullptr, 0, "", R::OnClick, "contents"},
        {"InsertPageBreaksB", "insert page breaks", R::Box, &InsertPageBreaks, nullptr, 0, "", R::OnClick, "contents"},
        {"RemoveTablesB", "remove tables", R::Box, &RemoveTablesIn, nullptr, 0, "", R::OnMouseRelease, "tables"},
        {"ConvertTablesToTextB", "convert tables to text", R::Box, &ConvertTablesToText, nullptr, 1, "", R::OnMouseRelease, "tables"},
        {"ConvertTablesToHtmlB", "convert tables to html", R::Box, &ConvertTablesToHtml, nullptr, 0, "", R::OnMouseRelease, "tables"},
        {"RemoveBookmarksInB", "remove bookmarks and links", R::Box, &RemoveBookmarksIn, nullptr, 0, "", R::OnMouseRelease, "remove"},
        {"RemoveWebLinksInB", "remove Web links", R::Box, &RemoveWebLinksIn, nullptr, 1, "", R::OnMouseRelease, "remove"},
        {"RemovePicturesInB", "remove pictures", R::Box, &RemovePicturesIn, nullptr, 0, "", R::OnMouseRelease, "remove"},
        {"CleanBookGarbageInB", "clean book garbage", R::Box, &CleanBookGarbageIn, nullptr, 1, "", R::OnMouseRelease, "remove"},
        {"BookLanguageL", "book language", R::Text, nullptr, &BookLanguage, 0, "auto", R::OnStore, "language"},
        {"RemoveTablesOutB", "remove tables", R::Box, &RemoveTablesOut, nullptr, 0, "", R::OnMouseRelease, "output"},
        {"ConvertTablesToTextOutB", "convert tables to text", R::Box, &ConvertTablesToTextOut, nullptr, 0, "", R::OnMouseRelease, "output"},
        {"RemoveBookmarksOutB", "remove bookmarks and links", R::Box, &RemoveBookmarksOut, nullptr, 0, "", R::OnClick, "output2"},
        {"RemovePicturesOutB", "remove pictures", R::Box, &RemovePicturesOut, nullptr, 0, "", R::OnClick, "output2"},
        {"Fb2SectionsImportB", "section import (for experts only!)", R::Box, &Fb2SectionsImport, nullptr, 0, "", R::OnClick, "fb2"},
        {"KeepEmptyLinesOnPasteB", "keep empty lines on paste", R::Box, &KeepEmptyLinesOnPaste, nullptr, 0, "", R::OnClick, "editor"},
        {"LoadLastFileB", "load last book at startup", R::Flag, &LoadLastFile, nullptr, -1, "", R::OnClick, "startup"},
        {"NoFinishedBook", "don't load finished book at startup", R::Box, &NoFinishedBook, nullptr, 1, "", R::OnClick, "startup"},
        {"PopUpNotesB", "pop-up notes", R::Box, &PopUpNotes, nullptr, 1, "", R::OnClick, "startup"},
        {"WinPlaySoundsB", "play sounds", R::Box, &WinPlaySounds, nullptr, 1, "", R::OnClick, "startup"},
        {"RusHelp", "russian help", R::Flag, &RussianInterface, nullptr, 0, "", R::OnClick, "program"},
        {"NotSavedB", "show \"file not saved\" warning", R::Flag, &NotSavedWarning, nullptr, -1, "", R::OnClick, "program"},
        {"LWspell", "use Leafwright spell check", R::Box, &OwnSpellCheck, nullptr, 1, "", R::OnClick, "program"},
        {"MultiLangSupB", "MultiLanguage support", R::Box, &MultiLangSupport, nullptr, 0, "", R::OnClick, "program"},
        {"UseWordForLitB", "use MS Word to make lit-files", R::Box, &UseWordForLit, nullptr, 0, "", R::OnClick, "word"},
        {"DocRtfAdvancedB", "doc and rtf advanced export", R::Box, &DocRtfAdvanced, nullptr, 1, "", R::OnClick, "word"},
    };
}

} // namespace

const QList<InputOptionRow> &InputOptionRows()
{
    // A function-local static is built on first call only, and its initialisation is thread-safe,
    // so every caller sees the same rows at the same addresses.
    static const QList<InputOptionRow> rows = MakeRows();
    return rows;
}

const InputOptionRow *FindInputOptionRow(const QString &control)
{
    // The comparison is exact and case-sensitive, and the first matching row wins. An unknown
    // control name gives nullptr.
    for (const InputOptionRow &row : InputOptionRows())
        if (control == QLatin1String(row.control))
            return &row;
    return nullptr;
}

InputOptionValues TakeInputOptions()
{
    InputOptionValues values;
    // Whether number is set decides the list. Text rows go to texts in table order, all others to
    // numbers.
    for (const InputOptionRow &row : InputOptionRows()) {
        if (row.number)
            values.numbers.append(*row.number);
        else
            values.texts.append(*row.text);
    }
    return values;
}

void RestoreInputOptions(const InputOptionValues &values)
{
    int n = 0;
    int t = 0;
    for (const InputOptionRow &row : InputOptionRows()) {
        // Each list keeps its own counter, so numbers and texts pair with their rows by position
        // within their kind. A shorter snapshot leaves the remaining options unchanged instead of
        // failing.
        if (row.number && n < values.numbers.size())
            *row.number = values.numbers[n++];
        else if (row.text && t < values.texts.size())
            *row.text = values.texts[t++];
    }
}

qint16 NumberFieldValue(const QString &text, qint16 current)
{
    int value = 0;
    // The text is refused, and `current` kept, when the leading number cannot round to 32 bits or
    // falls outside −32768..32767. For example, "70000" leaves the field's value as it was.
    if (!RoundToInt32(LeadingNumber(text), value) || value < -32768 || value > 32767)
        return current;
    return static_cast<qint16>(value);
}

qint16 ClampedLength(qint16 value)
{
    // Values below 5 become 5 and values above 150 become 150; for example, 3 gives 5 and 200
    // gives 150.
    return std::clamp<qint16>(value, 5, 150);
}
