// Verexa's program-wide state: folders and file names, constant lists, the
// state of the one open document and the per-run flags. The globals that the
// shared components read (program folder, metrics, find histories, custom
// dictionary, BookSaved) are MainDefinition's; InitVerexaGlobals sets them too.
#pragma once

#include "verexa/core/FileLines.h"
#include "verexa/core/TagLists.h"

#include <QString>
#include <QStringList>

namespace verexa {

inline const QString CrLf = QStringLiteral("\r\n");
inline constexpr char16_t NbspPlaceholderCode = 127;
inline const QString NbspPlaceholder = QString(QChar(NbspPlaceholderCode));
inline const QStringList OutputStyleNames{QStringLiteral("compact"), QStringLiteral("line ends"),
                                          QStringLiteral("tags tree")};
inline const QStringList EncodingNames{QStringLiteral("original"), QStringLiteral("windows-1251"),
                                       QStringLiteral("windows-1252"), QStringLiteral("windows-1250"),
                                       QStringLiteral("utf-8")};

// Folders (no trailing "/") and files.
inline QString VerexaOfficeFolder;
inline QString SchemasFolder;
inline QString TempFolder; // this running copy's own folder under "Verexa Office/Temp"
inline QString ImagesFolder;
inline QString UserCleanUpFolder;
inline QString ExtractedImagesFolder;
inline QString BookSamplesFolder;
inline QString EmptyViewPagePath;
inline QString SampleEmptyPagePath;
inline QString WelcomePagePath;
inline QString InLineTagsFile;
inline QString FbTagsListFile;
inline QStringList InLineTags; // one empty entry when there are none

// The document's encoding as loading decided it.
struct DocumentEncoding {
    QString charset = QStringLiteral("windows-1251");
    int codePage = 1251;
    QString xmlDeclaration;
    QString metaTag;
};

// The open document.
inline QString CurrentFilePath;
inline QString ViewPagePath;
inline QString BinaryPartsText;
inline DocumentEncoding DocumentEncodingState;
inline DocumentEncoding DeclaredEncodingState;
inline QString HasCharRefs = QStringLiteral("False");
// The lines of the file the view was loaded from or last saved to, while the view holds what it holds.
inline FileLineMap FileLines;
inline int UndoStepCount = 0;
inline bool ProgramNavigating = false;
// The window's layout has run: the next finished scroll is its own, not the user's.
inline bool ResizeScrollPending = false;
// A step through the position history scrolls the view: that scroll is not recorded.
inline bool PositionJumpPending = false;

// Per-run flags.
inline bool FirstRun = false;
inline bool ValidateAfterLoad = false;
inline bool QuietNavigationRefusal = false;
inline QString DuredirBookNamespace; // set by the first schema validation of the run

// Fixes the folders and file names below ProgramFolder, creates the folders
// that must exist (this copy's temporary folder among them), sets the shared
// globals and reads the inline tag list.
void InitVerexaGlobals();

} // namespace verexa
