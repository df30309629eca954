// "make book": the head from the page, the body through the conversion
// stages, the file written in its encoding, zipped when asked, validated when
// the book is for a library; and the buttons that act on the made file.
#include "quillery/fb2window/Fb2F.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/sound/Sound.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/fb2/Fb2BookFile.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Verexa.h"
#include "quillery/text/BookLinks.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QUrl>

// The editor stays covered for the whole make and is uncovered after MakeFb2File returns, even
// when it stops early. The result buttons are disabled first, so they cannot act on a file from an
// earlier make.
void Fb2Window::MakeBookB_Click()
{
    // The schema wants a genre; a file without one would fail validation.
    if (AskForMissingGenre())
        return;
    if (CoverEditor)
        CoverEditor(true);
    ReadFb2Options();
    for (QPushButton *result : {LoadB, GoToB, ValidateB, LoadToVerexaB})
        result->setEnabled(false);
    MakeFb2File(ZipFileB->isChecked());
    if (CoverEditor)
        CoverEditor(false);
}

void Fb2Window::MakeFb2File(bool zip)
{
    // Cleared first, so it names a file only when this make writes one.
    LastMadeFb2File.clear();
    Fb2BookFileRequest target;
    target.nameBoxText = Fb2FileNameB->text();
    // An empty output folder setting falls back to the default folder.
    target.outputFolder = Fb2OutputFolder.isEmpty() ? Fb2DefaultFolder : Fb2OutputFolder;
    target.encoding = Fb2Encoding;
    target.keepUnicode = SwitchOn(Fb2KeepUnicode);
    target.removeLineEnds = RemoveLineEndsB->isChecked();
    target.zip = zip;
    target.russian = SwitchOn(RussianInterface);
    // Set before the book is read, so after a failure it still holds the path computed from the
    // name box, and LoadB and GoToB use that path.
    Fb2TargetPath = ::Fb2TargetPath(target);

    QString bookHtml;
    // An unnamed or unreadable working file stops here with a message. The result buttons stay
    // disabled.
    if (CurrentHtml0File.isEmpty() || !ReadByteTextFile(CurrentHtml0File, bookHtml)) {
        MyMsgBox(QStringLiteral("cannot read the book's working file\r\n") + CurrentHtml0File);
        return;
    }
    ShowStatusMessage(QStringLiteral("...converting html to fb2: removing non-used tags..."), true, true);
    Fb2Run run;
    run.bookForLibrary = SwitchOn(Fb2BookForLibrary);
    run.multiEmptyLines = SwitchOn(Fb2MultiEmptyLines);
    run.keepPictureSizes = SwitchOn(Fb2KeepPictureSizes);
    run.bookFile = CurrentHtml0File;
    run.coverPictureFile = CoverBox->coverPictureFile();
    Fb2FileRequest request;
    request.bookHtml = bookHtml;
    // The description is passed as UTF-8 bytes. target.encoding is given only to Fb2WriteBookFile.
    request.description = EncodeToByteText(Fb2MakeDescriptionXml(), CodePageUtf8);
    request.coverImageTag = CoverBox->coverImageTag();
    request.dashesStyle = DashesLengthL->currentText();
    request.removeLineEnds = target.removeLineEnds;
    const Fb2BookFileResult result = Fb2WriteBookFile(Fb2MakeFileText(request, run), target);
    EndStatusMessage(QString());
    // A failure, or the zip that was not made of a written book.
    if (!result.message.isEmpty())
        MyMsgBox(result.message);
    // On failure, the name box and the buttons are left as they were.
    if (result.outcome == Fb2BookFileResult::Failed)
        return;
    Fb2TargetPath = result.path;
    Fb2FileNameB->setText(Fb2TargetPath);
    showFileNameCaption(QStringLiteral("the book was saved as"));
    PlayWaveFile(ProgramFolder + QStringLiteral("/sounds/gunshot.wav"));
    GoToB->setEnabled(true);
    // Only a written file enables Load, Validate and the Verexa button and becomes
    // LastMadeFb2File. Any other outcome that did not fail enables GoToB alone. Library books are
    // validated at once.
    if (result.outcome == Fb2BookFileResult::Written) {
        for (QPushButton *button : {LoadB, ValidateB, LoadToVerexaB})
            button->setEnabled(true);
        LastMadeFb2File = Fb2TargetPath;
        if (SwitchOn(Fb2BookForLibrary))
            ValidateFb2InVerexa(LastMadeFb2File);
    }
    // Brings the export window back to the front after the message boxes and validation.
    activateWindow();
}

void Fb2Window::DeleteFilesB_Click()
{
    // The answer is cleared so that a "yes" left from an earlier box cannot trigger the deletion.
    // Only an exact "yes" deletes.
    MsgBoxAnswer.clear();
    MyMsgBox({.Message = QStringLiteral("Delete the folder\r\n") + Fb2DefaultFolder + QStringLiteral("\r\nwith every file in it?"),
              .Caption = QStringLiteral("clean fb dir"),
              .FirstButton = QStringLiteral("yes"),
              .SecondButton = QStringLiteral("no")});
    if (MsgBoxAnswer == QLatin1String("yes"))
        DeleteFolderTree(Fb2DefaultFolder);
}

void Fb2Window::LoadB_Click()
{
    OpenWithShell(Fb2TargetPath);
}

void Fb2Window::GoToB_Click()
{
    // Asks the desktop file manager over the session bus to show the file. ShowItems takes a list
    // of file URIs and a startup id, which is sent empty.
    QDBusMessage show = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    show << QStringList{QUrl::fromLocalFile(Fb2TargetPath).toString()} << QString();
    // The call blocks for up to 3000 ms. An error or a timeout opens the file's folder instead.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(show, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        OpenWithShell(QFileInfo(Fb2TargetPath).absolutePath());
}
