/*
 * Joins the listed files into one output file. Each entry that is a plain, readable file is read
 * as byte text and trimmed by preparedPart: the first part keeps its head, and every later part
 * keeps only what follows its head. For HTML with markParts, an anchor goes before each later
 * part. Each part is followed by the separator and written to a temporary work file. The work file
 * is then read back whole, finished by finishText and written with WriteFileSafely. Sources are
 * deleted and the sound plays only after that write succeeds.
 */
#include "quillery/book/FileJoining.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/sound/Sound.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace {

void showEmptyListMessage()
{
    const QString crLf = QStringLiteral("\r\n");
    if (RussianInterface)
        MyMsgBox(QStringLiteral("пустой список \"number of files\"") + crLf
                 + QStringLiteral("для заполнения списка используйте либо опцию \"find\",") + crLf
                 + QStringLiteral("либо перетащите файлы, которые Вы хотите объединить, в окно \"number of files\""));
    else
        MyMsgBox(QStringLiteral("the list \"number of files\" is empty") + crLf
                 + QStringLiteral("to fill the list either use the \"find\" option") + crLf
                 + QStringLiteral("or drag and drop the files to the \"number of files\" window"));
}

// One input file made ready to be appended: for every part but the first only
// the body stays; every part loses its document end.
QString preparedPart(QString part, int index)
{
    // Only parts after the first lose their head. Example:
    // "<html><head>h</head><body>x</body></html>" at index 1 is cut after "</head>" (7
    // characters), then "</body>" is removed and the text is truncated at "</html>", which leaves
    // "x".
    if (index >= 1) {
        const qsizetype headEnd = part.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
        if (headEnd >= 0) {
            part.remove(0, headEnd + 7);
        } else {
            // With no head end, the text before "<body" goes, and the body tag itself is removed
            // by the next lines.
            const qsizetype body = part.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
            if (body >= 0)
                part.remove(0, body);
        }
        part = RegExpReplace(part, QStringLiteral("<html[^>]*>"), QString(), false);
        part = RegExpReplace(part, QStringLiteral("<body[^>]*>"), QString(), false);
    }
    // Truncating also drops anything after the document end; the pattern then removes "</html"
    // tags written with extra characters before ">", which indexOf does not find.
    const qsizetype htmlEnd = part.indexOf(QLatin1String("</html>"), 0, Qt::CaseInsensitive);
    if (htmlEnd >= 0)
        part.truncate(htmlEnd);
    part = RegExpReplace(part, QStringLiteral("</html[^>]*>"), QString(), false);
    part.remove(QLatin1String("</body>"), Qt::CaseInsensitive);
    return part;
}

void finishText(QString &text, bool html)
{
    // Entities become plain blanks for both kinds; text output stops here.
    text.replace(QLatin1String("&#160;"), QLatin1String(" "));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.remove(QLatin1String("&#173;"));
    if (!html)
        return;
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    RemoveBlanksBetweenTags(text, false, false);
    // Every part lost its own document end, so exactly one is appended. A start is prepended only
    // when the first file had no "<html" at all.
    text += QStringLiteral("</body></html>");
    if (!text.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("<html><body>"));
}

bool samePath(const QString &a, const QString &b)
{
    // Absolute paths let a relative entry that names the output file be recognised.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

JoinFilesResult JoinFiles(const QStringList &entries, const JoinFilesOptions &options)
{
    JoinFilesResult result;
    // An empty list returns with written false and no outputPath.
    if (entries.isEmpty()) {
        showEmptyListMessage();
        return result;
    }
    const bool html = options.kind == QLatin1String("html");
    result.outputPath = options.outputPath;
    // Example: first entry "/b/a.html", kind "html", markParts false gives "/b/a_Joined.html".
    if (result.outputPath.isEmpty())
        result.outputPath = FileOperation(FoPathWithoutExtension, entries.first())
            + (options.markParts ? QStringLiteral("_JoinedWithMarks.") : QStringLiteral("_Joined.")) + options.kind;
    const QString outputFolder = FileOperation(FoFolderPart, result.outputPath);
    if (!outputFolder.isEmpty() && !FolderExists(outputFolder))
        CreateFolderPath(outputFolder);

    // The parts gather in a work file of this call, not in memory.
    QTemporaryFile work(QDir::tempPath() + QStringLiteral("/0000_005-XXXXXX.tmp0"));
    // Without a work file the result has its outputPath but written stays false.
    if (!work.open())
        return result;
    const QString separator = QStringLiteral("<br><br>\r\n\r\n");
    QStringList joined;
    // After one short write this stays false, and later writes are skipped by the &&. No output is
    // written then, so nothing is deleted.
    bool workWritten = true;
    for (int i = 0; i < entries.size(); ++i) {
        if (options.progress)
            options.progress(i);
        const QString &path = entries.at(i);
        QString part;
        // A file that is gone or cannot be read is left out: it is neither counted nor deleted. So is what is
        // no plain file: reading a named pipe would wait for a writer for ever.
        if (!QFileInfo(path).isFile() || !ReadByteTextFile(path, part)) {
            result.leftOut << path;
            continue;
        }
        part = preparedPart(std::move(part), i);
        // The anchor number follows the list position: the second entry gets "_Lw_Joined_2", and a
        // left-out entry leaves a gap in the numbers.
        if (html && options.markParts && i >= 1)
            part.prepend(QStringLiteral("<br>\r\n<p><a name=_Lw_Joined_") + QString::number(i + 1)
                         + QStringLiteral("></a></p>\r\n<br>\r\n"));
        const QByteArray bytes = ByteTextToBytes(part + separator);
        workWritten = workWritten && work.write(bytes) == bytes.size();
        joined << path;
    }
    // The flush and the seek back to 0 are needed so that readAll returns everything written, from
    // the start.
    if (!workWritten || !work.flush() || !work.seek(0))
        return result;
    QString text = BytesToByteText(work.readAll());
    work.close();

    finishText(text, html);
    result.written = WriteFileSafely(result.outputPath, ByteTextToBytes(text));
    if (!result.written)
        return result;
    // Counted only once the output is written, so a failed write reports 0 joined.
    result.joinedCount = int(joined.size());
    if (options.deleteJoined)
        for (const QString &path : std::as_const(joined))
            if (!samePath(path, result.outputPath) && QFile::remove(path))
                result.deletedFiles << path;
    PlayWaveFile(ProgramFolder + QStringLiteral("/sounds/gunshot.wav"));
    return result;
}
