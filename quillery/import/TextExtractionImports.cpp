/*
 * Makes the working book from plain text taken out of a document in one of three ways. The first
 * is the word processor's text export, the second an HTML file read as text, and the third the
 * main text of a Word 6/95 file read straight from its bytes. Each brings the text to one byte a
 * character, writes it as the engine's driver text file and hands that to MakeBookFromTextFile.
 * The book's path comes back on success, and an empty string otherwise.
 */
#include "quillery/import/TextExtractionImports.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/WordImport.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace {

QString TempRoot()
{
    // Falls back to the system's temporary folder when this copy has none. The folder is made
    // before a scratch folder is created inside it.
    const QString root = InstanceTempFolder.isEmpty() ? QDir::tempPath() : InstanceTempFolder;
    QDir().mkpath(root);
    return root;
}

// The book made from the text (`fileText` says what it is) under a scratch
// name beside `outputPath`, and renamed over it only once whole: a failed run
// (a reload among them) leaves the book that was there.
QString MakeBookFromText(const QString &inputPath, const QString &outputPath, const QString &byteText,
                         const QString &sourceExt, TxtFileText fileText = TxtFileText::Input)
{
    const QString textPath = DriverTextPath(QFileInfo(inputPath).completeBaseName());
    // A text file that could not be written is deleted, so no partial text is left behind.
    if (!WriteByteTextFile(textPath, byteText)) {
        FileOperation(FoDeleteFiles, textPath);
        return QString();
    }
    return MakeBookFromTextFile(textPath, outputPath, {.sourceExt = sourceExt, .fileText = fileText}) ? outputPath
                                                                                                      : QString();
}

int ExtractionCodePage()
{
    const QString charset = GetInputCharsetName();
    // Any other charset, an unknown one among them, gives 1251.
    if (charset == QLatin1String("windows-1252"))
        return 1252;
    if (charset == QLatin1String("windows-1250"))
        return 1250;
    return 1251;
}

} // namespace

QString WordExtractTextImport(const QString &inputPath, const QString &outputPath, const QString &sourceExt)
{
    ShowStatusMessage(QStringLiteral("...extracting text with Word..."));
    // The folder and the word processor's output in it are removed when it goes out of scope, so
    // the text is read and passed on before returning.
    QTemporaryDir folder(TempRoot() + QStringLiteral("/extract-XXXXXX"));
    const WordResult result = RunWord(inputPath, QLatin1String(WordTargetText), folder.path());
    ReportWordRun(result, inputPath, true);
    if (result.outcome != WordOutcome::Done)
        return QString();
    QFile file(result.outputPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // The byte order mark is dropped so that it does not reach the book's first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return MakeBookFromText(inputPath, outputPath, EncodeToByteText(text, ExtractionCodePage()), sourceExt);
}

QString ImportHtmlAsText(const QString &inputPath, const QString &outputPath, bool quiet, const QString &sourceExt)
{
    QString text;
    QString book;
    // Unicode text is first brought to the input code page. A text that cannot be converted fails
    // the import just as an unreadable file does.
    if (ReadByteTextFile(inputPath, text) && (!IsUnicodeText(text) || ConvertUtf16TextToCodePage(text, GetInputCodePage1()))) {
        // The result tells MakeBookFromTextFile what kind of text this is.
        const TxtFileText fileText = TakeTextOut(text, sourceExt);
        book = MakeBookFromText(inputPath, outputPath, text, sourceExt, fileText);
    }
    if (book.isEmpty() && !quiet)
        MyMsgBox(inputPath + CrLf
                 + (RussianInterface ? QStringLiteral("преобразование в Leafwright формат невозможно")
                                     : QStringLiteral("cannot transform to Leafwright format")));
    return book;
}

bool ReadWord6DocumentText(const QString &path, QString &text)
{
    QFile file(path);
    // At least 513 bytes, so that the byte at offset 512 can be read.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 513)
        return false;
    const QByteArray bytes = file.readAll();
    if (quint8(bytes[512]) != 0xDC)
        return false;
    ShowStatusMessage(QStringLiteral("...converting doc to text..."));
    // The character count is four little-endian bytes at offset 564. Example: the bytes 10 27 00
    // 00 (hex) give 10000. A file that ends inside these bytes yields a count read only in part.
    quint32 count = 0;
    for (int i = 0; i < 4 && 564 + i < bytes.size(); ++i)
        count |= quint32(quint8(bytes[564 + i])) << (8 * i);
    // A count past the end of the file reads what the file holds.
    const qsizetype available = qMax<qsizetype>(0, bytes.size() - 1280);
    // Example: a 5000-byte file gives at most 3720 characters from offset 1280. A file shorter
    // than 1280 bytes gives an empty text and is still reported as a Word 6/95 document.
    text = BytesToByteText(bytes.mid(1280, qMin<qsizetype>(count, available)));
    ShowStatusMessage(QStringLiteral("...replacing bad symbols..."));
    // Paragraph marks first, so the line ends made for the other marks keep
    // their carriage return single.
    text.replace(QChar(13), CrLf);
    // Codes 1, 11 and 12 each start a new line with a blank in front of its text.
    for (const int code : {1, 11, 12})
        text.replace(QChar(code), CrLf + QStringLiteral(" "));
    text.remove(QChar(31));
    // Any control character still left, except the tab and the line end characters, becomes a
    // blank.
    for (int code = 0; code < 32; ++code) {
        if (code != 9 && code != 10 && code != 13)
            text.replace(QChar(code), QLatin1Char(' '));
    }
    return true;
}

QString ImportDocWithoutWord(const QString &inputPath, const QString &outputPath, const QString &sourceExt)
{
    QString text;
    // A file that is not a Word 6/95 document gives an empty path and no message.
    if (!ReadWord6DocumentText(inputPath, text))
        return QString();
    const TxtFileText fileText = TakeTextOut(text, sourceExt);
    return MakeBookFromText(inputPath, outputPath, text, sourceExt, fileText);
}
