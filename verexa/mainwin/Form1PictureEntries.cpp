// The entries of the pictures, the binary list and the schemas.
#include "verexa/mainwin/Form1.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "verexa/core/BinaryParts.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/editor/EditorState.h"
#include "verexa/mainwin/VerexaDialogs.h"
#include "verexa/tools/BinaryListF.h"
#include "verexa/tools/ImageViewerF.h"
#include "verexa/tools/PictureDialogs.h"
#include "verexa/tools/SchemasF.h"

#include <QComboBox>
#include <QString>

namespace verexa {

namespace {

const QString NotFound = QStringLiteral("cannot find image resource");

} // namespace

// Dispatches on the menu control's name. Branches that add or remove a binary part change
// BinaryPartsText in place and clear BookSaved, while extracting and deleting only touch files on
// disk.
void Form1Window::PictureEntry(const QString &control)
{
    // Shared by the branches below and handed to the binary list window, so that window's errors
    // appear the same way as this window's.
    const auto critical = [this](const QString &text) { ShowVerexaMessage(this, text, QString(), true); };

    if (control == QLatin1String("uExtractAllImages")) {
        // With no binary parts there is nothing to extract, so this returns without any message or
        // sound.
        if (BinaryPartsText.isEmpty())
            return;
        // The callback gets a running number n and shows it in the status bar while the extraction
        // works.
        const ExtractedImages extracted = ExtractAllImages(BinaryPartsText, ExtractedImagesFolder, [&](int n) {
            SetStatusMsg(QStringLiteral("...extracting images...") + QString::number(n));
        });
        // Any unwritten image makes the outcome a failure even when others were written; for
        // example, count 5 with notWritten 1 reports both numbers and the folder that could not be
        // written.
        if (extracted.notWritten > 0)
            showOutcome({false,
                         QStringLiteral("images extracted: ") + QString::number(extracted.count)
                             + QStringLiteral("; not written: ") + QString::number(extracted.notWritten)
                             + QStringLiteral("; cannot write to: ") + ExtractedImagesFolder,
                         QStringLiteral("ParseError.wav"), true, {}, {}});
        else if (extracted.count > 0)
            showOutcome({true,
                         QStringLiteral("images extracted: ") + QString::number(extracted.count)
                             + QStringLiteral("; saved to: ") + ExtractedImagesFolder,
                         QStringLiteral("FileSaved.wav"), false, {}, {}});
        else
            showOutcome({false, QStringLiteral("no images extracted"), QStringLiteral("ParseError.wav"), true, {}, {}});
    } else if (control == QLatin1String("uDeleteExtractedImages")) {
        // Said as it went: a folder that held nothing, or one the system kept, is no deletion.
        const DeletedImages deleted = DeleteExtractedImages(ExtractedImagesFolder);
        // The leftover case is checked first, so a folder that could not be emptied reports
        // failure even if some files went; zero files is then only a quiet note with no sound.
        if (deleted.left)
            showOutcome({false, QStringLiteral("cannot delete extracted images: ") + ExtractedImagesFolder,
                         QStringLiteral("ParseError.wav"), true, {}, {}});
        else if (deleted.files == 0)
            showOutcome({false, QStringLiteral("no extracted images to delete"), QString(), false, {}, {}});
        else
            showOutcome({true, QStringLiteral("extracted images have been deleted"), QStringLiteral("FileSaved.wav"),
                         false, {}, {}});
    } else if (control == QLatin1String("Ed_ShowImage")) {
        // The part is looked up in BinaryPartsText by the href under the context menu.
        const ImagePart part = ReadImagePart(BinaryPartsText, ContextHref);
        if (!part.found)
            critical(NotFound);
        else
            ImageViewerF()->ShowImageInViewer(WriteShownImage(part, ContextHref, ImagesFolder), part.openingTag);
    } else if (control == QLatin1String("Ed_AddImageResource")) {
        // An href of only blanks is refused as well as an empty one.
        if (ContextHref.trimmed().isEmpty()) {
            critical(QStringLiteral("cannot add image resource: href not specified"));
            return;
        }
        const QString file = AskImageFileName(this, ContextHref);
        // A cancelled dialog or a path that does not exist ends the entry silently.
        if (!FileExists(file))
            return;
        // The folder is remembered even when the image is then refused, so the next dialog opens
        // there.
        Settings.LastImageFolder = FileOperation(FoFolderPart, file);
        // CheckNewImageFile returns the refusal text, and an empty string means the file may be
        // added.
        if (const QString refused = CheckNewImageFile(ContextHref, file); !refused.isEmpty())
            critical(refused);
        else if (!AppendImageFile(BinaryPartsText, ContextHref, file))
            critical(QStringLiteral("cannot add image resource"));
        else
            BookSaved = false; // the picture reaches the file with the next save
    } else if (control == QLatin1String("Ed_RemoveImageResource")) {
        // A false result means no part had that href, so the same not-found message as showing an
        // image is used.
        if (!RemoveBinaryPart(BinaryPartsText, ContextHref))
            critical(NotFound);
        else
            BookSaved = false;
    } else if (control == QLatin1String("uShowBinaryList")) {
        // The hooks are set again on each opening so the list reports through this window before
        // GetBinaryTags fills it.
        BinaryListF()->showStatus = [this](const QString &text) { SetStatusMsg(text); };
        BinaryListF()->showCritical = critical;
        BinaryListF()->GetBinaryTags();
    } else if (control == QLatin1String("uShowSchema")) {
        ShowSchemasF();
    } else if (control == QLatin1String("uLoadNewSchema")) {
        // Only a schema file becomes the schema; validation then checks against it.
        if (const QString file = AskSchemaFileName(this); FileExists(file))
            UseSchemaFile(file);
    }
}

} // namespace verexa
