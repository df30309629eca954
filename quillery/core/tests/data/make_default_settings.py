#!/usr/bin/env python3
"""Writes default_settings.bin: the settings file a first run leaves behind,
built independently of the program with struct, for a program folder "/pf",
15 twips a pixel, a caption of 19 pixels and a main window of 755 x 550 pixels.
Run from this folder: python3 make_default_settings.py"""
import struct

PROGRAM_FOLDER = "/pf"
TWIPS = 15
CAPTION_PX = 19
DEFAULT_WINDOW_WIDTH = 755 * TWIPS
DEFAULT_WINDOW_HEIGHT = 550 * TWIPS

# (kind, value): h int16, f float32, I raw 4 bytes, s string
FIELDS = [
    ("h", -1),  # KeepBookFormat
    ("h", 1),  # WordDetectTitlesByKeywords
    ("h", 1),  # AlwaysUseKeywords
    ("h", 0),  # WordHtmlDetectTitlesByBold
    ("h", 40),  # MaxWordTitleLength
    ("h", 0),  # WordHtmlKeepAllBreaks
    ("h", 0),  # ReformatHtml
    ("s", "auto"),  # LastFormatType
    ("h", 0),  # FindEpigraphs
    ("h", 50),  # MaxEpigraphLength
    ("h", 0),  # FindVerses
    ("h", 35),  # MaxVerseLength
    ("h", 1),  # TxtKeepPictures
    ("h", 1),  # TxtKeepBookmarksLinks
    ("h", 0),  # TxtKeepStyles
    ("h", 0),  # ImportMakeBookmarks
    ("h", 0),  # ImportMakeContents
    ("h", 0),  # InsertPageBreaks
    ("h", 0),  # RemoveTablesIn
    ("h", 1),  # ConvertTablesToText
    ("h", 0),  # ConvertTablesToHtml
    ("h", 0),  # RemoveBookmarksIn
    ("h", 1),  # RemoveWebLinksIn
    ("h", 0),  # RemovePicturesIn
    ("h", 1),  # CleanBookGarbageIn
    ("s", "auto"),  # BookLanguage
    ("h", 0),  # RemoveTablesOut
    ("h", 0),  # ConvertTablesToTextOut
    ("h", 0),  # RemoveBookmarksOut
    ("h", 0),  # RemovePicturesOut
    ("h", 0),  # Fb2SectionsImport
    ("h", 0),  # KeepEmptyLinesOnPaste
    ("h", -1),  # LoadLastFile
    ("h", 0),  # NoFinishedBook
    ("h", 1),  # PopUpNotes
    ("h", 1),  # WinPlaySounds
    ("h", 0),  # RussianInterface
    ("h", -1),  # NotSavedWarning
    ("h", 1),  # OwnSpellCheck
    ("h", 0),  # MultiLangSupport
    ("h", 0),  # UseWordForLit
    ("h", 1),  # DocRtfAdvanced
    ("h", -1),  # SpareInt01
    ("h", 1),  # SpareInt02
    ("h", -1),  # SpareInt03
    ("s", "#ff0000"),  # BookAuthorColor
    ("s", "#B90000"),  # BookTitleColor
    ("s", "#001950"),  # TitleColor
    ("s", "#007373"),  # SubtitleColor
    ("s", "#3D00B9"),  # VerseColor
    ("s", "#0000CD"),  # EpigraphColor
    ("s", "#A52A2A"),  # TextAuthorColor
    ("f", 10),  # MainWindowLeft
    ("f", 10),  # MainWindowTop
    ("f", DEFAULT_WINDOW_WIDTH),  # MainWindowWidth
    ("f", DEFAULT_WINDOW_HEIGHT),  # MainWindowHeight
    ("s", "c:\\"),  # LastOpenFolder
    ("s", "c:\\"),  # LastSaveAsFolder
    ("s", "c:\\"),  # SpareStr01
    ("s", "c:\\"),  # LastPictureFolder
    ("s", PROGRAM_FOLDER + "/Citations/"),  # SpareStr02
    ("s", PROGRAM_FOLDER + "/Citations/"),  # SpareStr03
    ("s", "Win1251"),  # DefaultTextEncoding
    ("I", 0),  # SpareNum01
    ("I", 0),  # SpareNum02
    ("s", ""),  # TxtReformatInfo
    ("s", "MS"),  # ScrollMode
    ("s", ""),  # FindBookSearchFolder
    ("h", -1),  # StartInReaderMode
    ("s", "C:\\Program Files\\NuvoMedia\\RocketLibrarian\\RocketLibrarian.exe"),  # RocketLibrarianExe
    ("s", "C:\\Program Files\\eBook\\eBook Librarian(tm)\\eBookLibrarian.exe"),  # EbookLibrarianExe
    ("h", 0),  # SpareInt04
    ("h", 0),  # SpareInt05
    ("h", 0),  # SpareInt06
    ("h", 0),  # SpareInt07
    ("h", -1),  # SpareInt08
    ("f", 7),  # AutoScrollSpeed
    ("s", "MobiPocket Reader"),  # SpareStr04
    ("s", "Sony Clie"),  # SpareStr05
    ("h", 0),  # SpareInt09
    ("h", 0),  # SpareInt10
    ("s", ""),  # SpareStr06
    ("s", "c:\\"),  # SpareStr07
    ("h", 1),  # SpareInt11
    ("f", 0),  # SpareNum03
    ("f", 0),  # SpareNum04
    ("f", 100),  # SpareNum05
    ("h", 1),  # SpareInt12
    ("h", 0),  # SpareInt13
    ("h", 0),  # SpareInt14
    ("s", ""),  # SpareStr08
    ("h", 1),  # SpareInt15
    ("h", 2),  # TxtExportIndent
    ("h", 0),  # SpareInt16
    ("h", 0),  # SpareInt17
    ("h", 0),  # SpareInt18
    ("h", 0),  # SpareInt19
    ("h", 0),  # SpareInt20
    ("h", 0),  # SpareInt21
    ("h", 1),  # SpareInt22
    ("h", 0),  # SpareInt23
    ("s", "C:\\Program Files\\DoDiruziroze\\DoDiruziroze.exe"),  # DoDiruzirozeExe
    ("h", 1),  # Fb2BookForLibrary
    ("h", 1),  # Fb2ImportDescription
    ("s", "QLY-"),  # Fb2IdPrefix
    ("s", "middle"),  # Fb2DashesLength
    ("h", 0),  # Fb2KeepUnicode
    ("h", 0),  # Fb2LatinFileName
    ("h", 0),  # Fb2KeepPictureSizes
    ("h", 0),  # Fb2MultiEmptyLines
    ("h", 0),  # Fb2RemoveEmptyLines
    ("h", 0),  # Fb2RemoveLineEnds
    ("h", 0),  # Fb2ZipFile
    ("s", "windows-1251"),  # Fb2Encoding
    ("s", "GEB1150"),  # SpareStr09
    ("s", "English"),  # SpareStr10
    ("h", 1),  # SpareInt24
    ("s", "1"),  # SpareStr11
    ("h", 1),  # SpareInt25
    ("s", "GEB1150"),  # SpareStr12
    ("h", 318),  # SpareInt26
    ("h", 448),  # SpareInt27
    ("h", 0),  # SpareInt28
    ("h", 0),  # SpareInt29
    ("h", 0),  # SpareInt30
    ("s", "Microsoft Sans Serif"),  # SpareStr13
    ("s", "small"),  # SpareStr14
    ("s", "black"),  # SpareStr15
    ("h", 1),  # SpareInt31
    ("h", 1),  # SpareInt32
    ("h", 0),  # SpareInt33
    ("h", 0),  # SpareInt34
    ("h", 1),  # SpareInt35
    ("I", 0),  # SpareNum06
    ("I", 0),  # SpareNum07
    ("h", 1),  # SpareInt36
    ("h", 1),  # SpareInt37
    ("h", 0),  # SpareInt38
    ("h", 0),  # SpareInt39
    ("h", 320),  # SpareInt40
    ("h", 0),  # SpareInt41
    ("h", 1),  # SpareInt42
    ("h", 1),  # SpareInt43
    ("h", 1),  # SpareInt44
    ("h", 1),  # SpareInt45
    ("h", 1),  # SpareInt46
    ("h", 1),  # SpareInt47
    ("h", 0),  # LwLatinFileName
    ("s", PROGRAM_FOLDER + "/rb"),  # RbOutputFolder
    ("s", PROGRAM_FOLDER + "/Lit"),  # LitOutputFolder
    ("s", PROGRAM_FOLDER + "/Palm"),  # PalmOutputFolder
    ("s", PROGRAM_FOLDER + "/Hiebook"),  # HiebookOutputFolder
    ("s", PROGRAM_FOLDER + "/fb2"),  # Fb2OutputFolder
    ("s", PROGRAM_FOLDER + "/Imp"),  # ImpOutputFolder
    ("s", PROGRAM_FOLDER + "/BookImg"),  # BookImgOutputFolder
    ("s", PROGRAM_FOLDER + "/EBM"),  # FranklinOutputFolder
    ("s", PROGRAM_FOLDER + "/Psion"),  # PsionOutputFolder
    ("s", PROGRAM_FOLDER + "/lw"),  # LwOutputFolder
    ("s", "MobiPocket Reader"),  # SpareStr16
    ("h", 0),  # SpareInt48
    ("h", 0),  # SpareInt49
    ("h", 0),  # SpareInt50
    ("h", 0),  # SpareInt51
    ("h", 0),  # SpareInt52
    ("s", ""),  # SpareStr17
    ("h", 4),  # LwParagraphIndent
    ("h", 0),  # LwHyphenate
    ("h", 1),  # LwKeepPictureSize
    ("h", 1),  # LwCompress
    ("h", -1),  # SpareInt53
    ("f", 10 + 8 * TWIPS),  # SpareNum08
    ("f", 10 + (CAPTION_PX + 36) * TWIPS),  # SpareNum09
    ("s", "vertical"),  # SpareStr18
    ("h", -1),  # ShowToolFloat
    ("h", 0),  # ToolFloatShrunk
    ("f", 10 + DEFAULT_WINDOW_WIDTH),  # ToolFloatLeft
    ("f", 10),  # ToolFloatTop
    ("s", "c:\\"),  # OrganizerSearchFolder
    ("s", "c:\\Leafwright Library"),  # OrganizerLibraryFolder
    ("h", 1),  # OrganizerMoveBooks
    ("h", 0),  # ShowReadingProgress
    ("s", "&H00FF0000"),  # ProgressBarColor
    ("s", "&H00FFFFFF"),  # ProgressBackColor
    ("s", ""),  # CleanerRuleFile
    ("s", "none"),  # ImportCleanUpRules
    ("s", "none"),  # ImportCleanUpRules2
    ("s", "none"),  # CleanUpRulesSet3
    ("s", "MS Sans Serif"),  # CleanerFontName
    ("f", 9),  # CleanerFontSize
    ("h", -1),  # CleanerFontBold
    ("s", "Times New Roman"),  # DhtmlEditorFontName
    ("f", 10),  # DhtmlEditorFontSize
    ("h", 0),  # DhtmlEditorFontBold
    ("s", "Times New Roman"),  # CodeViewerFontName
    ("f", 10),  # CodeViewerFontSize
    ("h", 0),  # CodeViewerFontBold
    ("s", "Times New Roman"),  # FragmentEditorFontName
    ("f", 12),  # FragmentEditorFontSize
    ("h", -1),  # FragmentEditorFontBold
    ("h", -1),  # ShowMenuBar
    ("s", ".?!;:chr(133)"),  # ParagraphEndChars
    ("h", 200),  # DefaultPictureWidth
    ("s", "all notes"),  # NotesShownOnLoad
    ("h", -1),  # ShowCorrectToolbar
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


def main():
    assert len(FIELDS) == 204
    out = b"".join(value(k, v) for k, v in FIELDS)
    for kind, entry in LISTS:
        out += struct.pack("<hii", 1, 1, 1) + value(kind, entry)
    with open("default_settings.bin", "wb") as f:
        f.write(out)


main()
