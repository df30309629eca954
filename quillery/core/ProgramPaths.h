// The program's data files, work folders and default output folders. They are
// fixed by the start-up code (InitMainDefinitions, and InitVerexaGlobals in
// Verexa) and read-only everywhere else: the names below are const references,
// so a write outside the start-up code does not compile. Tests point them
// elsewhere through ScopedProgramPaths (quillery/testing).
#pragma once

#include <QString>
#include <QStringList>

// Holds every path as a plain QString member, so one object carries the whole set. The start-up
// code and ScopedProgramPaths assign the members through StartupProgramPaths, and all other code
// reads them through the const reference names below, which alias these members one to one.
struct ProgramPathValues
{
    QString ProgramDrive; // root of ProgramFolder (FileOperation code 9)
    QString SettingsFile;
    QString LastFileFolder;
    QString NewBookFile;
    QString SpecialWordsFile;
    QString SpecialWordsDefaultFile;
    QString CustomDictionaryFile;
    QString BookFileTmpFile;
    QString BookOrganizerLogFile;
    QString GenresSchemaFile;
    QString UserGenresFile;
    QString Fb2DescriptionHtmFile;
    QString ClipEmptyFile;

    // Work folders and temporary files.
    QString ConverterWorkFolder;
    QString UnpackedArchiveFolder;
    QString UnpackedHtmlsFolder;
    QString LitCoverTmpFolder;
    QString ImagePreviewTmpFile;
    QString PalmScreenBmpFile;
    QString RocketScreenBmpFile;
    // The history folder and the four history files are separate members with no link between them
    // here, so each has to be set on its own by the start-up code.
    QString FindReplaceHistoryFolder;
    QString FindHistoryFile;
    QString ReplaceHistoryFile;
    QString FindRegExpHistoryFile;
    QString ReplaceRegExpHistoryFile;
    QString HelpFolder;
    QString HelpTmpFolder;
    QString BookCleanerFolder;
    QString UserCleanUpFolder;
    QString TmpCleanUpFile;
    QString TmpCommentCleanUpFile;
    QString TmpCommentFile;
    QString CssFolder;

    // Default output folders; the output-folder settings start from these.
    QString RbDefaultFolder;
    QString PalmDefaultFolder;
    QString LitDefaultFolder;
    QString HiebookDefaultFolder;
    QString Fb2DefaultFolder;
    QString BookImgDefaultFolder;
    QString ImpDefaultFolder;
    QString EbmDefaultFolder;
    QString PsionDefaultFolder;
    QString LwDefaultFolder;

    QString LitExtractorExe; // file name of the lit extractor
};

// Written only by the start-up code and ScopedProgramPaths.
inline ProgramPathValues StartupProgramPaths;

// Each name binds to a member of StartupProgramPaths instead of copying it, so every use reads the
// member's current value. A path assigned by the start-up code, or replaced by ScopedProgramPaths
// in a test, is seen at once by every caller. A read before the start-up code has run sees a
// default-constructed QString. The binding needs only the member's address, so it holds from
// program start whatever the static initialization order.
inline const QString &ProgramDrive = StartupProgramPaths.ProgramDrive;
inline const QString &SettingsFile = StartupProgramPaths.SettingsFile;
inline const QString &LastFileFolder = StartupProgramPaths.LastFileFolder;
inline const QString &NewBookFile = StartupProgramPaths.NewBookFile;
inline const QString &SpecialWordsFile = StartupProgramPaths.SpecialWordsFile;
inline const QString &SpecialWordsDefaultFile = StartupProgramPaths.SpecialWordsDefaultFile;
inline const QString &CustomDictionaryFile = StartupProgramPaths.CustomDictionaryFile;
inline const QString &BookFileTmpFile = StartupProgramPaths.BookFileTmpFile;
inline const QString &BookOrganizerLogFile = StartupProgramPaths.BookOrganizerLogFile;
inline const QString &GenresSchemaFile = StartupProgramPaths.GenresSchemaFile;
inline const QString &UserGenresFile = StartupProgramPaths.UserGenresFile;
inline const QString &Fb2DescriptionHtmFile = StartupProgramPaths.Fb2DescriptionHtmFile;
inline const QString &ClipEmptyFile = StartupProgramPaths.ClipEmptyFile;
// The names follow the member order of ProgramPathValues, which keeps a missing alias easy to spot
// when a member is added.
inline const QString &ConverterWorkFolder = StartupProgramPaths.ConverterWorkFolder;
inline const QString &UnpackedArchiveFolder = StartupProgramPaths.UnpackedArchiveFolder;
inline const QString &UnpackedHtmlsFolder = StartupProgramPaths.UnpackedHtmlsFolder;
inline const QString &LitCoverTmpFolder = StartupProgramPaths.LitCoverTmpFolder;
inline const QString &ImagePreviewTmpFile = StartupProgramPaths.ImagePreviewTmpFile;
inline const QString &PalmScreenBmpFile = StartupProgramPaths.PalmScreenBmpFile;
inline const QString &RocketScreenBmpFile = StartupProgramPaths.RocketScreenBmpFile;
inline const QString &FindReplaceHistoryFolder = StartupProgramPaths.FindReplaceHistoryFolder;
inline const QString &FindHistoryFile = StartupProgramPaths.FindHistoryFile;
inline const QString &ReplaceHistoryFile = StartupProgramPaths.ReplaceHistoryFile;
inline const QString &FindRegExpHistoryFile = StartupProgramPaths.FindRegExpHistoryFile;
inline const QString &ReplaceRegExpHistoryFile = StartupProgramPaths.ReplaceRegExpHistoryFile;
inline const QString &HelpFolder = StartupProgramPaths.HelpFolder;
inline const QString &HelpTmpFolder = StartupProgramPaths.HelpTmpFolder;
inline const QString &BookCleanerFolder = StartupProgramPaths.BookCleanerFolder;
inline const QString &UserCleanUpFolder = StartupProgramPaths.UserCleanUpFolder;
inline const QString &TmpCleanUpFile = StartupProgramPaths.TmpCleanUpFile;
inline const QString &TmpCommentCleanUpFile = StartupProgramPaths.TmpCommentCleanUpFile;
inline const QString &TmpCommentFile = StartupProgramPaths.TmpCommentFile;
inline const QString &CssFolder = StartupProgramPaths.CssFolder;
// These default folders stay fixed after start-up, because only the start-up code and
// ScopedProgramPaths write StartupProgramPaths.
inline const QString &RbDefaultFolder = StartupProgramPaths.RbDefaultFolder;
inline const QString &PalmDefaultFolder = StartupProgramPaths.PalmDefaultFolder;
inline const QString &LitDefaultFolder = StartupProgramPaths.LitDefaultFolder;
inline const QString &HiebookDefaultFolder = StartupProgramPaths.HiebookDefaultFolder;
inline const QString &Fb2DefaultFolder = StartupProgramPaths.Fb2DefaultFolder;
inline const QString &BookImgDefaultFolder = StartupProgramPaths.BookImgDefaultFolder;
inline const QString &ImpDefaultFolder = StartupProgramPaths.ImpDefaultFolder;
inline const QString &EbmDefaultFolder = StartupProgramPaths.EbmDefaultFolder;
inline const QString &PsionDefaultFolder = StartupProgramPaths.PsionDefaultFolder;
inline const QString &LwDefaultFolder = StartupProgramPaths.LwDefaultFolder;
// A member added to ProgramPathValues can be read by name only after a matching const reference is
// added here. Without one, code has to reach through StartupProgramPaths, which the rule above
// reserves for the start-up code and ScopedProgramPaths.
inline const QString &LitExtractorExe = StartupProgramPaths.LitExtractorExe;
