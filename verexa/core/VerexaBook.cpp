/*
 * Loads a book file into the view, validates a file on disk, and saves the view back, reporting
 * each result as a BookOutcome made of status text, sound and optional message texts.
 * PrepareFbFile runs the checks of CheckFbFileToLoad, decodes the bytes, cuts out the binary
 * parts, converts the rest to the view page and writes that page. Only after the page is written
 * does it store the binary parts, encodings, file lines and path in shared state. SaveFbFile reads
 * that state back later: it puts the stored binary parts into the file and, for the "original"
 * output encoding, uses the declared charset.
 */
#include "verexa/core/VerexaBook.h"

#include "platform/files/SafeFileWrite.h"
#include "quillery/core/FileOperations.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/FbSaving.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/ViewPages.h"
#include "verexa/core/ViewText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace verexa {

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BookOutcome failure(const QString &status, const QString &sound, bool beep)
{
    // ok is left as BookOutcome sets it; each success path sets it to true itself.
    BookOutcome outcome;
    outcome.status = status;
    outcome.sound = sound;
    outcome.beep = beep;
    return outcome;
}

} // namespace

QString TreeViewSkippedMessage(const QString &text)
{
    // Checked for well-formedness and namespaces only, without a schema, and against the text's
    // own lines.
    const ValidationResult fault = ValidateFb2Text(text, false, QString());
    QString message = QStringLiteral("Tree view is skipped");
    // The plain words name the line themselves ("the element <p> of line 20").
    if (fault.line > 0 && !fault.reason.contains(QLatin1String("line ")))
        message += QStringLiteral(", line ") + QString::number(fault.line);
    return message + QStringLiteral(": ")
           + (fault.reason.isEmpty() ? QStringLiteral("the book is not well-formed XML") : fault.reason);
}

BookOutcome CheckFbFileToLoad(const QString &path)
{
    // The checks run in this order, so a missing path is reported before its kind or extension is
    // looked at.
    if (!FileExists(path))
        return failure(QStringLiteral("file not found"), QStringLiteral("FileLoadError.wav"), true);
    if (QFileInfo(path).isDir())
        return failure(QStringLiteral("file loading error: a folder, not a file"), QStringLiteral("FileLoadError.wav"),
                       true);
    if (!CheckFbFileName(path))
        return failure(QStringLiteral("file loading error: not allowed file extension"),
                       QStringLiteral("FileLoadError.wav"), true);
    BookOutcome outcome;
    outcome.ok = true;
    return outcome;
}

BookOutcome PrepareFbFile(const QString &path)
{
    if (const BookOutcome refusal = CheckFbFileToLoad(path); !refusal.ok)
        return refusal;
    // The temporary folder must exist before a page path in it is chosen and written. ViewPagePath
    // takes the new path at once, so it changes even when a later step refuses the book.
    QDir().mkpath(TempFolder);
    const QString pagePath = NextViewPagePath();
    ViewPagePath = pagePath;
    DecodedBook book = DecodeBookBytes(readBytes(path), Settings.InputEncoding);
    const QString fileText = book.text; // shared until the cutting below makes its own
    QString binaries;
    if (!CutBinaryParts(book.text, binaries)) {
        // The previous book's binary parts are cleared as well.
        BinaryPartsText.clear();
        BookOutcome outcome = failure(QStringLiteral("cannot load file: parse error"),
                                      QStringLiteral("FileLoadError.wav"), true);
        outcome.messageBox = QStringLiteral("Cannot load file: bad binary part");
        outcome.viewMessage = QStringLiteral("cannot open file: bad binary part");
        return outcome;
    }
    UpdateDocumentInfo(book.text);
    const ViewConversion view = ConvertFb2ToHtmlView(book.text, Settings, InLineTags, book.encoding.xmlDeclaration);
    if (!view.refusal.isEmpty()) {
        BinaryPartsText.clear();
        BookOutcome outcome = failure(QStringLiteral("cannot load file: ") + view.refusal,
                                      QStringLiteral("FileLoadError.wav"), true);
        outcome.messageBox = QStringLiteral("Cannot load file: ") + view.refusal;
        outcome.viewMessage = QStringLiteral("cannot open file: ") + view.refusal;
        return outcome;
    }
    if (!WriteFileSafely(pagePath, view.page.toUtf8()))
        return failure(QStringLiteral("cannot write the view page: ") + pagePath, QStringLiteral("FileLoadError.wav"),
                       true);
    // These are stored only after the page is written, so a failed page write leaves the previous
    // book's binary parts, encodings and path as they were.
    BinaryPartsText = binaries;
    DocumentEncodingState = book.encoding;
    DeclaredEncodingState = book.declared;
    HasCharRefs = book.hasCharRefs ? QStringLiteral("True") : QStringLiteral("False");
    // FileLines gets the decoded file from before the binary parts were cut, so the lines it names
    // are the file's own.
    FileLines.SetFileText(fileText);
    // The full path: a book named relative to the folder the program started in is found again from any other.
    CurrentFilePath = QFileInfo(path).absoluteFilePath();
    Settings.LastOpenFolder = FileOperation(FoFolderPart, CurrentFilePath);
    BookOutcome outcome;
    outcome.ok = true;
    // An unknown charset does not refuse the book: ok stays true and only the status warns.
    if (!book.unknownCharset.isEmpty())
        outcome.status = QStringLiteral("unknown charset ") + book.unknownCharset
                         + QStringLiteral(": the file was read as windows-1251");
    // The book is loaded even without a tree layout; the message box explains why, and only when
    // the setting asks for it.
    if (!view.treeLayout && SwitchOn(Settings.NamespaceErrorWarning))
        outcome.messageBox = TreeViewSkippedMessage(book.text);
    return outcome;
}

ValidationResult ValidateFileAgainstSchema(const QString &path)
{
    // Any setting other than "schema", in any letter case, checks only well-formedness and
    // namespaces.
    const bool againstSchema = Settings.ValidateAgainst.toLower() == QLatin1String("schema");
    // The file is mapped, not read: a UTF-8 book goes to the parser as it lies in the file, with no copy.
    QFile file(path);
    // An empty file is not mapped. A failed open or map falls back to readBytes, which gives empty
    // bytes when the file cannot be opened.
    const uchar *mapped = file.open(QIODevice::ReadOnly) && file.size() > 0 ? file.map(0, file.size()) : nullptr;
    const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size())
                                    : readBytes(path);
    const DocumentEncoding encoding = DecideBookEncoding(bytes, QStringLiteral("original")).encoding;
    // 65001 is the UTF-8 code page. After the byte order mark the bytes are passed as a view into
    // the mapping, which stays valid because the file stays open until the return.
    if (encoding.codePage == 65001) { // already what the parser reads
        const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        return ValidateFb2Utf8(QByteArray::fromRawData(bytes.constData() + mark, bytes.size() - mark), againstSchema,
                               Settings.SchemaFilePath);
    }
    // Other encodings are decoded and turned back into UTF-8 by ValidateFb2Text. No FileLineMap is
    // passed, so the lines are counted in the validated text itself.
    return ValidateFb2Text(DecodeBookBytes(bytes, QStringLiteral("original")).text, againstSchema,
                           Settings.SchemaFilePath);
}

BookOutcome SaveFbFile(const QString &path, const QStringList &viewLines, bool quiet, FileLineMap *fileLines)
{
    // An output encoding or style that is not in its list is reset to "original" or "tags tree"
    // before use.
    SetDefaultIfNotInList(EncodingNames, Settings.OutputEncoding, QStringLiteral("original"));
    SetDefaultIfNotInList(OutputStyleNames, Settings.OutputStyle, QStringLiteral("tags tree"));
    SaveRequest request;
    request.viewText = Fb2TextFromViewLines(viewLines);
    // With "original", the file is saved in the charset the loaded book declared, as stored by
    // PrepareFbFile.
    request.charset = Settings.OutputEncoding == QLatin1String("original") ? DeclaredEncodingState.charset
                                                                           : Settings.OutputEncoding;
    request.outputStyle = Settings.OutputStyle;
    request.binaries = BinaryPartsText;
    request.inlineTags = InLineTags;
    const SavedBook saved = MakeFb2File(request);
    // Nothing is written when MakeFb2File marks the result as too short.
    if (saved.tooShort || !WriteFileSafely(path, saved.bytes)) {
        // A failed save keeps the old file and says so, quiet or not.
        return failure(QStringLiteral("cannot save file: ") + path, QStringLiteral("ParseError.wav"), true);
    }
    // The maps change only after a successful write, so after a failure they still describe the
    // old file.
    if (fileLines) {
        // The file is laid out in the save's own style ("compact" is one line).
        fileLines->SetFileText(saved.text);
        fileLines->SetViewText(request.viewText);
    }
    BookOutcome outcome;
    outcome.ok = true;
    // A quiet save reports success with no status or sound.
    if (quiet)
        return outcome;
    // The file has already been written at this point; a namespace error only changes the status
    // and sound.
    if (saved.namespaceError) {
        outcome.status = QStringLiteral("Namespace error: tree on save skipped. File saved as: ") + path;
        outcome.sound = QStringLiteral("NameSpaceErrorOnSave.wav");
    } else {
        outcome.status = QStringLiteral("file saved as: ") + path;
        outcome.sound = QStringLiteral("FileSaved.wav");
    }
    return outcome;
}

} // namespace verexa
