#!/usr/bin/env python3
"""Writes the settings-file fixtures, built independently of the program with struct:
- default_settings.bin: the file a first run leaves behind, for a program folder "/pf",
  15 twips a pixel, a caption of 19 pixels and a main window of 755 x 550 pixels;
- distinct_settings.bin: every setting holds a value no other setting of its kind holds,
  so that two settings that trade places in the file show; distinct_settings.txt names
  each setting's value ("name<TAB>value", UTF-8), in file order.
Run from this folder: python3 make_default_settings.py"""
import struct

PROGRAM_FOLDER = "/pf"
TWIPS = 15
CAPTION_PX = 19
DEFAULT_WINDOW_WIDTH = 755 * TWIPS
DEFAULT_WINDOW_HEIGHT = 550 * TWIPS

# (kind, name, default): h int16, f float32, I raw 4 bytes, s string
FIELDS = [
    ("h", "KeepBookFormat", -1),
    ("h", "WordDetectTitlesByKeywords", 1),
    ("h", "AlwaysUseKeywords", 1),
    ("h", "WordHtmlDetectTitlesByBold", 0),
    ("h", "MaxWordTitleLength", 40),
    ("h", "WordHtmlKeepAllBreaks", 0),
    ("h", "ReformatHtml", 0),
    ("s", "LastFormatType", "auto"),
    ("h", "FindEpigraphs", 0),
    ("h", "MaxEpigraphLength", 50),
    ("h", "FindVerses", 0),
    ("h", "MaxVerseLength", 35),
    ("h", "TxtKeepPictures", 1),
    ("h", "TxtKeepBookmarksLinks", 1),
    ("h", "TxtKeepStyles", 0),
    ("h", "ImportMakeBookmarks", 0),
    ("h", "ImportMakeContents", 0),
    ("h", "InsertPageBreaks", 0),
    ("h", "RemoveTablesIn", 0),
    ("h", "ConvertTablesToText", 1),
    ("h", "ConvertTablesToHtml", 0),
    ("h", "RemoveBookmarksIn", 0),
    ("h", "RemoveWebLinksIn", 1),
    ("h", "RemovePicturesIn", 0),
    ("h", "CleanBookGarbageIn", 1),
    ("s", "BookLanguage", "auto"),
    ("h", "RemoveTablesOut", 0),
    ("h", "ConvertTablesToTextOut", 0),
    ("h", "RemoveBookmarksOut", 0),
    ("h", "RemovePicturesOut", 0),
    ("h", "Fb2SectionsImport", 0),
    ("h", "KeepEmptyLinesOnPaste", 0),
    ("h", "LoadLastFile", -1),
    ("h", "NoFinishedBook", 0),
    ("h", "PopUpNotes", 1),
    ("h", "WinPlaySounds", 1),
    ("h", "RussianInterface", 0),
    ("h", "NotSavedWarning", -1),
    ("h", "OwnSpellCheck", 1),
    ("h", "MultiLangSupport", 0),
    ("h", "UseWordForLit", 0),
    ("h", "DocRtfAdvanced", 1),
    ("h", "SpareInt01", -1),
    ("h", "SpareInt02", 1),
    ("h", "SpareInt03", -1),
    ("s", "BookAuthorColor", "#ff0000"),
    ("s", "BookTitleColor", "#B90000"),
    ("s", "TitleColor", "#001950"),
    ("s", "SubtitleColor", "#007373"),
    ("s", "VerseColor", "#3D00B9"),
    ("s", "EpigraphColor", "#0000CD"),
    ("s", "TextAuthorColor", "#A52A2A"),
    ("f", "MainWindowLeft", 10),
    ("f", "MainWindowTop", 10),
    ("f", "MainWindowWidth", DEFAULT_WINDOW_WIDTH),
    ("f", "MainWindowHeight", DEFAULT_WINDOW_HEIGHT),
    ("s", "LastOpenFolder", "c:\\"),
    ("s", "LastSaveAsFolder", "c:\\"),
    ("s", "SpareStr01", "c:\\"),
    ("s", "LastPictureFolder", "c:\\"),
    ("s", "SpareStr02", PROGRAM_FOLDER + "/Citations/"),
    ("s", "SpareStr03", PROGRAM_FOLDER + "/Citations/"),
    ("s", "DefaultTextEncoding", "Win1251"),
    ("I", "SpareNum01", 0),
    ("I", "SpareNum02", 0),
    ("s", "TxtReformatInfo", ""),
    ("s", "ScrollMode", "MS"),
    ("s", "FindBookSearchFolder", ""),
    ("h", "StartInEditorMode", -1),
    ("s", "RocketLibrarianExe", "C:\\Program Files\\NuvoMedia\\RocketLibrarian\\RocketLibrarian.exe"),
    ("s", "EbookLibrarianExe", "C:\\Program Files\\eBook\\eBook Librarian(tm)\\eBookLibrarian.exe"),
    ("h", "SpareInt04", 0),
    ("h", "SpareInt05", 0),
    ("h", "SpareInt06", 0),
    ("h", "SpareInt07", 0),
    ("h", "SpareInt08", -1),
    ("f", "AutoScrollSpeed", 7),
    ("s", "SpareStr04", "MobiPocket Reader"),
    ("s", "SpareStr05", "Sony Clie"),
    ("h", "SpareInt09", 0),
    ("h", "SpareInt10", 0),
    ("s", "SpareStr06", ""),
    ("s", "SpareStr07", "c:\\"),
    ("h", "SpareInt11", 1),
    ("f", "SpareNum03", 0),
    ("f", "SpareNum04", 0),
    ("f", "SpareNum05", 100),
    ("h", "SpareInt12", 1),
    ("h", "SpareInt13", 0),
    ("h", "SpareInt14", 0),
    ("s", "SpareStr08", ""),
    ("h", "SpareInt15", 1),
    ("h", "TxtExportIndent", 2),
    ("h", "SpareInt16", 0),
    ("h", "SpareInt17", 0),
    ("h", "SpareInt18", 0),
    ("h", "SpareInt19", 0),
    ("h", "SpareInt20", 0),
    ("h", "SpareInt21", 0),
    ("h", "SpareInt22", 1),
    ("h", "SpareInt23", 0),
    ("s", "DoDiruzirozeExe", "C:\\Program Files\\DoDiruziroze\\DoDiruziroze.exe"),
    ("h", "Fb2BookForLibrary", 1),
    ("h", "Fb2ImportDescription", 1),
    ("s", "Fb2IdPrefix", "QLY-"),
    ("s", "Fb2DashesLength", "middle"),
    ("h", "Fb2KeepUnicode", 0),
    ("h", "Fb2LatinFileName", 0),
    ("h", "Fb2KeepPictureSizes", 0),
    ("h", "Fb2MultiEmptyLines", 0),
    ("h", "Fb2RemoveEmptyLines", 0),
    ("h", "Fb2RemoveLineEnds", 0),
    ("h", "Fb2ZipFile", 0),
    ("s", "Fb2Encoding", "windows-1251"),
    ("s", "SpareStr09", "GEB1150"),
    ("s", "SpareStr10", "English"),
    ("h", "SpareInt24", 1),
    ("s", "SpareStr11", "1"),
    ("h", "SpareInt25", 1),
    ("s", "SpareStr12", "GEB1150"),
    ("h", "SpareInt26", 318),
    ("h", "SpareInt27", 448),
    ("h", "SpareInt28", 0),
    ("h", "SpareInt29", 0),
    ("h", "SpareInt30", 0),
    ("s", "SpareStr13", "Microsoft Sans Serif"),
    ("s", "SpareStr14", "small"),
    ("s", "SpareStr15", "black"),
    ("h", "SpareInt31", 1),
    ("h", "SpareInt32", 1),
    ("h", "SpareInt33", 0),
    ("h", "SpareInt34", 0),
    ("h", "SpareInt35", 1),
    ("I", "SpareNum06", 0),
    ("I", "SpareNum07", 0),
    ("h", "SpareInt36", 1),
    ("h", "SpareInt37", 1),
    ("h", "SpareInt38", 0),
    ("h", "SpareInt39", 0),
    ("h", "SpareInt40", 320),
    ("h", "SpareInt41", 0),
    ("h", "SpareInt42", 1),
    ("h", "SpareInt43", 1),
    ("h", "SpareInt44", 1),
    ("h", "SpareInt45", 1),
    ("h", "SpareInt46", 1),
    ("h", "SpareInt47", 1),
    ("h", "LwLatinFileName", 0),
    ("s", "RbOutputFolder", PROGRAM_FOLDER + "/rb"),
    ("s", "LitOutputFolder", PROGRAM_FOLDER + "/Lit"),
    ("s", "PalmOutputFolder", PROGRAM_FOLDER + "/Palm"),
    ("s", "HiebookOutputFolder", PROGRAM_FOLDER + "/Hiebook"),
    ("s", "Fb2OutputFolder", PROGRAM_FOLDER + "/fb2"),
    ("s", "ImpOutputFolder", PROGRAM_FOLDER + "/Imp"),
    ("s", "BookImgOutputFolder", PROGRAM_FOLDER + "/BookImg"),
    ("s", "FranklinOutputFolder", PROGRAM_FOLDER + "/EBM"),
    ("s", "PsionOutputFolder", PROGRAM_FOLDER + "/Psion"),
    ("s", "LwOutputFolder", PROGRAM_FOLDER + "/lw"),
    ("s", "SpareStr16", "MobiPocket Reader"),
    ("h", "SpareInt48", 0),
    ("h", "SpareInt49", 0),
    ("h", "SpareInt50", 0),
    ("h", "SpareInt51", 0),
    ("h", "SpareInt52", 0),
    ("s", "SpareStr17", ""),
    ("h", "LwParagraphIndent", 4),
    ("h", "LwHyphenate", 0),
    ("h", "LwKeepPictureSize", 1),
    ("h", "LwCompress", 1),
    ("h", "SpareInt53", -1),
    ("f", "SpareNum08", 10 + 8 * TWIPS),
    ("f", "SpareNum09", 10 + (CAPTION_PX + 36) * TWIPS),
    ("s", "SpareStr18", "vertical"),
    ("h", "ShowToolFloat", -1),
    ("h", "ToolFloatShrunk", 0),
    ("f", "ToolFloatLeft", 10 + DEFAULT_WINDOW_WIDTH),
    ("f", "ToolFloatTop", 10),
    ("s", "OrganizerSearchFolder", "c:\\"),
    ("s", "OrganizerLibraryFolder", "c:\\Leafwright Library"),
    ("h", "OrganizerMoveBooks", 1),
    ("h", "HideReadingProgress", 0),
    ("s", "ProgressBarColor", "&H00FF0000"),
    ("s", "ProgressBackColor", "&H00FFFFFF"),
    ("s", "CleanerRuleFile", ""),
    ("s", "ImportCleanUpRules", "none"),
    ("s", "ImportCleanUpRules2", "none"),
    ("s", "CleanUpRulesSet3", "none"),
    ("s", "CleanerFontName", "MS Sans Serif"),
    ("f", "CleanerFontSize", 9),
    ("h", "CleanerFontBold", -1),
    ("s", "DhtmlEditorFontName", "Times New Roman"),
    ("f", "DhtmlEditorFontSize", 10),
    ("h", "DhtmlEditorFontBold", 0),
    ("s", "CodeViewerFontName", "Times New Roman"),
    ("f", "CodeViewerFontSize", 10),
    ("h", "CodeViewerFontBold", 0),
    ("s", "FragmentEditorFontName", "Times New Roman"),
    ("f", "FragmentEditorFontSize", 12),
    ("h", "FragmentEditorFontBold", -1),
    ("h", "ShowMenuBar", -1),
    ("s", "ParagraphEndChars", ".?!;:chr(133)"),
    ("h", "DefaultPictureWidth", 200),
    ("s", "NotesShownOnLoad", "all notes"),
    ("h", "ShowCorrectToolbar", -1),
]

# (kind, default entry) of the recent-books lists: s string, d float64, i int32, h int16
LISTS = [
    ("s", "Empty"), ("s", "Empty"), ("s", "Empty"), ("s", ""), ("s", ""), ("d", 0.0), ("s", "MS"),
    ("i", 1), ("s", "000000"), ("s", "FFFFFF"), ("s", "Times New Roman"), ("s", "small"), ("s", "normal"),
    ("i", 2), ("s", "000000"), ("s", "#F0F8FF"), ("s", "Times New Roman"), ("s", "small"), ("s", "bold"),
    ("h", 10), ("h", 12), ("h", 5), ("h", 120),
]


def string(text):
    data = text.encode("cp1251")
    return struct.pack("<H", len(data)) + data


def value(kind, v):
    return string(v) if kind == "s" else struct.pack("<" + kind, v)


def distinct(index, kind, name):
    """A value of the field's own: none of another field of its kind, none a default."""
    if kind == "h":
        return 1000 + index
    if kind == "f":
        return index + 0.5
    if kind == "I":
        return 0x5EED0000 + index
    return "значение " + name


def record(fields):
    out = b"".join(value(k, v) for k, v in fields)
    for kind, entry in LISTS:
        out += struct.pack("<hii", 1, 1, 1) + value(kind, entry)
    return out


def main():
    assert len(FIELDS) == 204
    with open("default_settings.bin", "wb") as f:
        f.write(record((k, v) for k, _, v in FIELDS))
    values = [(k, n, distinct(i, k, n)) for i, (k, n, _) in enumerate(FIELDS)]
    with open("distinct_settings.bin", "wb") as f:
        f.write(record((k, v) for k, _, v in values))
    with open("distinct_settings.txt", "w", encoding="utf-8", newline="\n") as f:
        f.writelines(f"{n}\t{v}\n" for _, n, v in values)


main()
