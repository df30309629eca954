/*
 * The encoding chooser window: a combo box of the listed encodings, a preview of the working file
 * in the chosen charset, and accept and close buttons. It reaches the rest of the program through
 * EncodingChooser's callbacks and flags. documentCharset gives the charset on view, askToSaveBook
 * and reloadBook save and reload, and windowOpen tracks whether the window is shown.
 * PreviewCharset is shared state: ShowEncodingPreview sets it, ChangePreviewEncoding compares
 * against it, and ApplyBookEncoding writes it into the book. openChooser keeps one window at a
 * time.
 */
#include "quillery/import/EncodingF.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/EncodingChoice.h"
#include "quillery/windows/MsgForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

namespace {

SingleWindow<EncodingFWindow> openChooser;

// Beside the working file, so that the preview finds the book's pictures.
QString previewPagePath()
{
    // The preview page sits in the folder part of CurrentHtml0File.
    return FileOperation(FoFolderPart, CurrentHtml0File) + QStringLiteral("EncodingTest.htm");
}

// The book is shown in letters its bytes do not hold: a save would write those
// letters for good. Its changes can only go with the reload; true when the user
// lets them.
bool UserDropsChangesOfMisreadBook()
{
    MsgBoxAnswer.clear();
    MyMsgBox(MsgBoxRequest {
        .Message = InterfaceText(u"в файл были внесены изменения", u"Current file has been changed") + CrLf
            + InterfaceText(u"книга показана в кодировке, в которой её нельзя записать без порчи букв.",
                            u"The book is shown in an encoding that cannot save it without damaging its letters.")
            + CrLf
            + InterfaceText(u"Перезагрузить книгу в новой кодировке без этих изменений?",
                            u"Reload the book in the new encoding without the changes?"),
        .Caption = InterfaceText(u"Leafwright предупреждение", u"Leafwright message"),
        .FirstButton = InterfaceText(u"да", u"yes"),
        .SecondButton = InterfaceText(u"нет", u"no")});
    return MsgBoxAnswer == QLatin1String("yes");
}

} // namespace

EncodingFWindow::EncodingFWindow()
{
    setObjectName(QStringLiteral("EncodingF"));
    setWindowTitle(QStringLiteral("Quillery"));
    // The window deletes itself on close, which ShowEncodingF relies on when it forgets a hidden
    // chooser.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    EncodingNameT = new QComboBox(this);
    EncodingNameT->setObjectName(QStringLiteral("EncodingNameT"));
    EncodingNameT->addItems(EncodingNames());
    EncName = new QLabel(this);
    EncName->setTextFormat(Qt::PlainText);
    EncName->setObjectName(QStringLiteral("EncName"));
    ChPrev = new HtmlView(this);
    ChPrev->setObjectName(QStringLiteral("ChPrev"));
    AcceptB = new QPushButton(QStringLiteral("accept"), this);
    AcceptB->setObjectName(QStringLiteral("AcceptB"));
    CancelB = new QPushButton(QStringLiteral("close"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(EncodingNameT, 1);
    buttons->addWidget(AcceptB);
    buttons->addWidget(CancelB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(EncName);
    layout->addWidget(ChPrev, 1);
    resize(560, 420);
    setStyleSheet(QStringLiteral("EncodingFWindow { border: 2px solid rgb(128,128,128); }"));

    connect(EncodingNameT, &QComboBox::activated, this, [this] { ChangePreviewEncoding(); });
    connect(AcceptB, &QPushButton::clicked, this, [this] { ApplyBookEncoding(); });
    connect(CancelB, &QPushButton::clicked, this, [this] { close(); });

    // The callback may be missing; the preview then starts with an empty charset.
    const QString charset = EncodingChooser.documentCharset ? EncodingChooser.documentCharset() : QString();
    // An unlisted charset gets no name, its index is -1, and no item is selected.
    EncodingNameT->setCurrentIndex(EncodingNames().indexOf(GetEncodingNameFromCharset(charset)));
    ShowEncodingPreview(charset);
}

void EncodingFWindow::ShowEncodingPreview(const QString &charset)
{
    EncName->setText(QStringLiteral("encoding preview: ") + charset);
    const QString page = previewPagePath();
    // Any leftover page is deleted before writing, and the page is deleted again once LoadDocument
    // has been called.
    FileOperation(FoDeleteFiles, page);
    if (WriteWholeFile(page, EncodingPreviewText(ReadWholeFile(CurrentHtml0File), charset)))
        ChPrev->LoadDocument(page);
    FileOperation(FoDeleteFiles, page);
    // Stored after the load, so ChangePreviewEncoding and ApplyBookEncoding use the charset last
    // previewed.
    PreviewCharset = charset;
}

void EncodingFWindow::ChangePreviewEncoding()
{
    const QString charset = GetEncodingCharsetFromName(EncodingNameT->currentText());
    // Choosing the encoding already previewed does nothing.
    if (charset.compare(PreviewCharset, Qt::CaseInsensitive) != 0)
        ShowEncodingPreview(charset);
}

void EncodingFWindow::ApplyBookEncoding()
{
    QString text = ReadWholeFile(CurrentHtml0File);
    // Nothing happens when the file reads empty or already declares the preview charset; no
    // question is asked then.
    if (text.isEmpty() || !RewriteBookCharset(text, PreviewCharset))
        return;
    if (!BookSaved) {
        const QString shownCharset = EncodingChooser.documentCharset ? EncodingChooser.documentCharset() : QString();
        // When the shown charset gives every byte back, the changes may be saved first, but only
        // if askToSaveBook exists and returns true. Otherwise the user must agree to lose them.
        if (CharsetKeepsEveryByte(text, shownCharset)) {
            if (!EncodingChooser.askToSaveBook || !EncodingChooser.askToSaveBook())
                return;
        } else if (!UserDropsChangesOfMisreadBook()) {
            return;
        }
        // The file is read again because a save may have changed it, and the charset is rewritten
        // on the new text.
        text = ReadWholeFile(CurrentHtml0File);
        if (!RewriteBookCharset(text, PreviewCharset))
            return;
    }
    if (!WriteWholeFile(CurrentHtml0File, text))
        return;
    close();
    // Set before reloadBook is called, and the window is already closed by then.
    EncodingReloadPending = true;
    if (EncodingChooser.reloadBook)
        EncodingChooser.reloadBook(CurrentHtml0File);
}

void EncodingFWindow::hideEvent(QHideEvent *event)
{
    // Every hide, including the close after accept, clears the open flag.
    if (EncodingChooser.windowOpen)
        *EncodingChooser.windowOpen = false;
    QDialog::hideEvent(event);
}

EncodingFWindow *ShowEncodingF(QWidget *owner)
{
    // A closed chooser is on its way out; a new one is made.
    if (openChooser.existing() && !openChooser.existing()->isVisible())
        openChooser.forget(openChooser.existing());
    EncodingFWindow *chooser = openChooser.instance([owner] {
        auto *window = new EncodingFWindow;
        if (owner) {
            // Reparented with its own flags kept, so it stays a separate window placed 4 pixels
            // right and down from the owner's top left.
            window->setParent(owner, window->windowFlags());
            window->move(owner->geometry().topLeft() + QPoint(4, 4));
            KeepClearOfToolWindows(window);
        }
        return window;
    });
    chooser->show();
    chooser->raise();
    // The open flag is set on every call, also when an existing chooser is only raised.
    if (EncodingChooser.windowOpen)
        *EncodingChooser.windowOpen = true;
    return chooser;
}
