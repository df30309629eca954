/*
 * Builds a Leafwright book file from the working document on disk. MakeLwBookFile reads
 * CurrentHtml0File and prepares it for output. It appends the loaded book's description, strips
 * structure spans and any old header, then lets EmbedLwPictureData rename local pictures and
 * collect their bytes. The body, a header built from the fields and the picture blocks are
 * written, plain or compressed, to a path made from the output name. It sets the globals
 * LwParagraphIndent and DescriptionHtml0File along the way.
 */
#include "quillery/book/LwBookWriter.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/sound/Sound.h"
#include "quillery/book/BookOutputPreparation.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/windows/MsgForm.h"

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace {

// Renames the former title id back to "title". The FbSection and FbSectionEnd spans are dropped
// only when empty, with or without a CR LF inside; a span that holds text stays.
void removeStructureLeftovers(QString &text)
{
    text.replace(QLatin1String("id=former_title"), QLatin1String("id=title"));
    for (const QString &id : {QStringLiteral("FbSection"), QStringLiteral("FbSectionEnd")}) {
        const QString open = QStringLiteral("<SPAN id=") + id + u'>';
        text.remove(open + QStringLiteral("</SPAN>"));
        text.remove(open + QStringLiteral("\r\n</SPAN>"));
    }
}

// Text that is not a whole number means 4, and any number is clamped to 0..6: " 9" gives 6, "-2"
// gives 0 and "" gives 4.
qint16 paragraphIndentFrom(const QString &box)
{
    bool number = false;
    const int value = box.trimmed().toInt(&number);
    return qint16(qBound(0, number ? value : 4, 6));
}

// An empty result tells the caller there is no usable name, so nothing is written.
QString outputPathFor(const QString &outputName)
{
    const QString name = FileOperation(FoNameWithoutExtension, QFileInfo(outputName.trimmed()).fileName()).trimmed();
    if (name.isEmpty())
        return {};
    return LwOutputFolder + u'/' + name + QStringLiteral(".html0");
}

} // namespace

void AppendFb2DescriptionSpan(QString &text)
{
    // Set even when the file is missing, so the global names the description file of the loaded
    // book whether or not it exists.
    DescriptionHtml0File = BookWorkFolder + u'/' + FileOperation(FoNameWithoutExtension, LoadedFilePath)
        + QStringLiteral("Description.html0");
    if (FileExists(DescriptionHtml0File))
        text += QStringLiteral("<SPAN id=Fb2Description>") + ReadWholeFile(DescriptionHtml0File)
            + QStringLiteral("</SPAN>");
}

QString MakeLwBookFile(const LwHeaderFields &fields, const LwBookOptions &options, const QString &outputName)
{
    ShowStatusMessage(QString(), false, true);
    // Stored first, and kept even when the book is then not written.
    LwParagraphIndent = paragraphIndentFrom(options.paragraphIndent);

    QString written;
    QString text;
    // An unreadable working document must not become an empty book over an existing file.
    if (ReadByteTextFile(CurrentHtml0File, text) && !text.isEmpty()) {
        PrepareBookHtmlForOutput(text, false, false);
        // The description goes in before the clean-up and the picture pass, so its leftovers are
        // removed and its pictures are embedded like the body's.
        AppendFb2DescriptionSpan(text);
        ShowStatusMessage(QStringLiteral("...removing non-used tags..."));
        removeStructureLeftovers(text);
        RemoveLwHeader(text, true);

        // Converted pictures live in a folder of this call only.
        CreateFolderPath(ConverterWorkFolder);
        // Removed, with its converted JPEGs, when the call ends; by then EmbedLwPictureData has
        // already read their bytes.
        QTemporaryDir workFolder(ConverterWorkFolder + QStringLiteral("/LwBook-XXXXXX"));
        QByteArray pictureData;
        // Pictures are looked for only in the working document's folder and in BookWorkFolder.
        EmbedLwPictureData(text, pictureData, options.keepPictureSizes, workFolder.path(),
                           {FileOperation(FoFolderPart, CurrentHtml0File), BookWorkFolder});

        const QString outPath = outputPathFor(outputName);
        if (!outPath.isEmpty() && (FolderExists(LwOutputFolder) || CreateFolderPath(LwOutputFolder))) {
            const QByteArray body = ByteTextToBytes(text);
            // The text is not needed once its bytes are made.
            text.clear();
            const bool ok = options.compress
                ? WriteLwCompressedFile(fields, body, outPath, pictureData)
                : WriteFileSafely(outPath, ByteTextToBytes(BuildLwHeader(fields, false)) + body + pictureData);
            if (ok)
                written = outPath;
        }
    }

    // Success is told by a sound and failure by a message box in the interface language. The
    // status line is closed either way.
    if (!written.isEmpty())
        PlayWaveFile(ProgramFolder + QStringLiteral("/sounds/gunshot.wav"));
    else
        MyMsgBox(RussianInterface ? QStringLiteral("невозможно создать Leafwright файл")
                                  : QStringLiteral("cannot create Leafwright file"));
    EndStatusMessage(QString());
    return written;
}
