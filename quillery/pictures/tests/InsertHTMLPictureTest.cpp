/*
 * Tests the insert-picture window against a book view. Pictures made with imagemagick's convert
 * are browsed to, dropped, pasted from the clipboard or read back from a double-clicked tag. The
 * checks cover the working copy made in the work folder's TmpImg folder, the size boxes, the
 * preview, the button states and the markup that applying writes. The PictureWindow fixture
 * installs itself as the editor host so the window can reach the book view, and it skips every
 * test when convert is not on the path. Modal dialogs are answered by callbacks queued before the
 * click that opens them, so Browse queues the file dialog's answer, and any message's, before it
 * presses the browse button.
 */
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/pictures/InsertHTMLPicture.h"

#include "PictureBookView.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace {
using Box = PictureSizeBoxes::Box;

// The picture made by imagemagick, as a user's file would be.
bool MakePicture(const QString &path, const QString &size, const QString &type = {})
{
    // An empty path means imagemagick is absent; returning false lets the caller's assertion
    // report it instead of running a program that is not there.
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty())
        return false;
    // A writer type goes in front of the path, as in jpg:<dir>/photo.JPG, so convert picks the
    // format from it rather than from the name; noextension with png gives a PNG file with no
    // suffix.
    const QString target = type.isEmpty() ? path : type + ":" + path;
    // plasma: fills a picture of the given size such as 40x30; success needs both a zero exit code
    // and the file actually on disk.
    return QProcess::execute(convert, {"-size", size, "plasma:", target}) == 0 && QFile::exists(path);
}

// Asks identify for the format it detects from the content (%m gives names such as JPEG or PNG),
// so the checks do not rest on the file's suffix.
QString IdentifiedType(const QString &path)
{
    QProcess identify;
    identify.start(QStandardPaths::findExecutable("identify"), {"-format", "%m", path});
    // Blocks until identify ends so the whole output is read; if it cannot start, the result is an
    // empty string.
    identify.waitForFinished();
    return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

// The file's bytes, or empty when it cannot be opened; used to compare a source file with its
// copy.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Also serves as the editor host, so the window reaches the offscreen book view through the
// overrides below, two of which do nothing here.
class PictureWindow : public PictureBookView, public EditorHost
{
protected:
    void SetUp() override
    {
        PictureBookView::SetUp();
        // Every test makes its pictures with convert, so without it the test is skipped rather
        // than failed.
        if (QStandardPaths::findExecutable("convert").isEmpty())
            GTEST_SKIP() << "imagemagick is not installed";
        // Installed before any test opens the window, which calls back into this object for the
        // book view.
        InstallEditorHost(this);
        ResetUnansweredModals();
    }
    void TearDown() override
    {
        // Closing runs the window's own close handling while the host and the book are still in
        // place.
        if (PictureWindowOpen)
            Window().close();
        InstallEditorHost(nullptr);
        ClearModalAnswers();
        PictureBookView::TearDown();
    }
    HtmlView *BookView() override { return &view; }
    void SetToolWindowElementName(const QString &) override {}
    void UpdatePageMasks() override {}

    static InsertHtmlPictureWindow &Window() { return InsertHTMLPicture(); }
    // Reads the widget's text, so the checks see what the window actually shows.
    QString SizeText(PictureSizeBoxes::Box box) { return Window().SizeBoxes[box]->text(); }

    // Browses to `path` through the open dialog; the folder it started in goes to `startFolder`,
    // the texts of a message shown after it to `message`.
    void Browse(const QString &path, QString *startFolder = nullptr, QString *message = nullptr)
    {
        // Queued before the click because the dialog is modal: BrowseB_Click only returns after
        // this answer has closed it.
        AnswerNextModal([=](QDialog *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            ASSERT_TRUE(dialog);
            if (startFolder)
                *startFolder = dialog->directory().absolutePath();
            // Accepting with the file selected hands that path back to the window as the chosen
            // picture.
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        // A second answer is queued for the message box shown after the dialog, such as an
        // unsupported-format notice; all its label texts are appended to message and it is
        // rejected.
        if (message)
            AnswerNextModal([message](QDialog *window) {
                for (QLabel *label : window->findChildren<QLabel *>())
                    *message += label->text();
                window->reject();
            });
        Window().BrowseB_Click();
    }
    // Enabled states in the order Apply, DefaultSize, Delete, Undo, the order the expected vectors
    // use.
    std::vector<bool> Buttons()
    {
        const InsertHtmlPictureWindow &w = Window();
        return {w.ApplyB->isEnabled(), w.DefaultSizeB->isEnabled(), w.DeleteB->isEnabled(), w.UndoB->isEnabled()};
    }

    QTemporaryDir files;
    // The stored browse folder starts as a folder that does not exist here, so the first browse
    // falls back to the home folder.
    ScopedChange<QString> lastFolder{LastPictureFolder, "c:\\"};
    ScopedChange<SettingInt16> defaultWidth{DefaultPictureWidth, 200};
    ScopedChange<bool> editMode{PictureEditMode, false};
};

TEST_F(PictureWindow, ChosenPicturesGetAWorkingCopy)
{
    // Each row gives a file name, a forced writer, whether the file is accepted, and the copy's
    // expected suffix and detected format. Gif and bmp become JPEG copies, while jpg and png keep
    // their format. A PNG with no suffix is refused.
    const struct
    {
        const char *file;
        const char *type; // imagemagick's writer, when the name does not say it
        bool ok;
        const char *extension;
        const char *format;
    } cases[] = {
        {"photo.JPG", "jpg", true, "jpg", "JPEG"}, {"icon.gif", "", true, "jpg", "JPEG"},
        {"scan.bmp", "", true, "jpg", "JPEG"},     {"x.png", "", true, "png", "PNG"},
        {"pic.jpeg", "", true, "jpg", "JPEG"},     {"noextension", "png", false, "", ""},
    };
    // A copy is named pRnd_ plus ten digits with a jpg or png suffix.
    const QRegularExpression name(QStringLiteral("^pRnd_[0-9]{10}\\.(jpg|png)$"));
    for (const auto &c : cases) {
        const QString source = files.filePath(c.file);
        ASSERT_TRUE(MakePicture(source, "40x30", c.type)) << c.file;
        const QByteArray original = Bytes(source);
        QString path = source;
        bool ok = false;
        // path is in and out: on success it holds the copy's path, on refusal it keeps the source
        // path.
        Window().PreparePictureForInsert(path, false, ok);
        ASSERT_EQ(ok, c.ok) << c.file;
        // Whatever happens, the source file must stay byte for byte as it was.
        EXPECT_EQ(Bytes(source), original) << c.file;
        if (!c.ok) {
            EXPECT_EQ(path, source);
            continue;
        }
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(work.filePath("TmpImg")).absolutePath()) << c.file;
        EXPECT_TRUE(name.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).suffix(), c.extension) << c.file;
        EXPECT_EQ(IdentifiedType(path), c.format) << c.file;
        // The PNG and photo.JPG, written as JPEG, must be copied unchanged; the gif and bmp copies
        // are converted and so differ, and pic.jpeg is not compared.
        if (QString(c.format) == "PNG" || QString(c.type) == "jpg") {
            EXPECT_EQ(Bytes(path), original) << c.file;
        }
    }
}

TEST_F(PictureWindow, BrowsingShowsThePictureFittedOrRefusesIt)
{
    OpenPictureWindowForNewPicture();
    // A fresh window has nothing to apply, so all four buttons are off.
    EXPECT_EQ(Buttons(), std::vector<bool>({false, false, false, false}));
    // A stored folder that does not exist gives the home folder.
    QString started;
    // 300 x 600 is taller than wide, so the preview is fitted by its height.
    ASSERT_TRUE(MakePicture(files.filePath("tall.png"), "300x600"));
    Browse(files.filePath("tall.png"), &started);
    EXPECT_EQ(started, QDir::homePath());
    // After a browse the stored folder becomes the chosen file's folder with a trailing slash.
    EXPECT_EQ(LastPictureFolder, files.path() + "/");
    // The preview keeps the 1:2 ratio; at 15 twips a pixel, 907.5 twips is 60.5 pixels, shown as
    // 60, and 1815 twips is 121.
    EXPECT_EQ(Window().PicPrew->size(), QSize(60, 121)); // 907.5 x 1815 twips
    EXPECT_FALSE(Window().Label8->isVisible());
    // With a picture chosen, Apply, DefaultSize and Delete are on and Undo stays off, since
    // nothing has been applied yet.
    EXPECT_EQ(Buttons(), std::vector<bool>({true, true, true, false}));
    EXPECT_TRUE(Window().PicturePath.startsWith(work.filePath("TmpImg/pRnd_")));
    EXPECT_EQ(Window().HtmImagelSrc->text(), QFileInfo(Window().PicturePath).fileName());
    // The new size starts equal to the picture's own size, that is 100 percent.
    EXPECT_EQ(std::make_tuple(SizeText(Box::WidthB), SizeText(Box::HeightB), SizeText(Box::NewWidthB), SizeText(Box::NewHeightB)),
              std::make_tuple(QString("300"), QString("600"), QString("300"), QString("600")));

    ASSERT_TRUE(MakePicture(files.filePath("wide.png"), "600x300"));
    Browse(files.filePath("wide.png"), &started);
    // The second browse starts in the folder the first one stored.
    EXPECT_EQ(started, files.path());
    // 600 x 300 is fitted by its width: 1470 / 15 = 98 and 735 / 15 = 49, still 2:1.
    EXPECT_EQ(Window().PicPrew->size(), QSize(98, 49)) << Window().PicturePath.toStdString() << " " << UnansweredModals(); // 1470 x 735 twips

    ASSERT_TRUE(MakePicture(files.filePath("pic.jpeg"), "40x30"));
    QString shown;
    Browse(files.filePath("pic.jpeg"), nullptr, &shown);
    // Browsing to a .jpeg name shows a refusal and clears the previous picture: all buttons off
    // and no path.
    EXPECT_TRUE(shown.contains("not supported image format: jpeg")) << shown.toStdString();
    EXPECT_EQ(Buttons(), std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(Window().PicturePath.isEmpty());
}

TEST_F(PictureWindow, FromClipTakesAPictureOnlyWithoutText)
{
    OpenPictureWindowForNewPicture();
    QClipboard *clipboard = QGuiApplication::clipboard();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);

    // Text together with a picture on the clipboard is not taken, so the path stays empty.
    auto *both = new QMimeData;
    both->setText("words");
    both->setImageData(picture);
    clipboard->setMimeData(both);
    Window().FromClipboardB->click();
    EXPECT_TRUE(Window().PicturePath.isEmpty());

    // A picture alone is saved as a JPEG copy in TmpImg, and its width fills the new-width box.
    clipboard->setImage(picture);
    Window().FromClipboardB->click();
    ASSERT_TRUE(Window().PicturePath.startsWith(work.filePath("TmpImg/pRnd_")));
    EXPECT_TRUE(Window().PicturePath.endsWith(".jpg"));
    EXPECT_EQ(QImageReader(Window().PicturePath).format(), "jpeg");
    // Exactly one file: the refused paste left nothing behind.
    EXPECT_EQ(QDir(work.filePath("TmpImg")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(SizeText(Box::NewWidthB), "64");
}

TEST_F(PictureWindow, InsertingCopiesThePictureAndClosingForgetsTheRest)
{
    OpenPictureWindowForNewPicture();
    ASSERT_TRUE(MakePicture(files.filePath("x.png"), "400x300"));
    Browse(files.filePath("x.png"));
    const QString name = Window().HtmImagelSrc->text();
    // The key press marks the box as the user's before the typing, so the height follows the kept
    // 4:3 ratio: 200 * 300 / 400 = 150, which is 50 percent.
    QTest::keyClick(Window().SizeBoxes[Box::NewWidthB], Qt::Key_End);
    Window().SizeBoxes[Box::NewWidthB]->clear();
    QTest::keyClicks(Window().SizeBoxes[Box::NewWidthB], "200");
    EXPECT_EQ(SizeText(Box::NewHeightB), "150");
    EXPECT_EQ(SizeText(Box::HeightPercentB), "50");
    Select(CaretIn("with"));
    Window().InLineB->setChecked(true);
    Window().ApplyB->click();
    // Applying in line writes the tag at the caret with the new size in its style.
    EXPECT_TRUE(Body().contains("src=\"" + name + "\" style=\"HEIGHT: 150px; WIDTH: 200px;\"")) << Body().toStdString();
    // The waiting copy is copied into the book's work folder under the same name, which the
    // file-name box then shows.
    EXPECT_TRUE(QFile::exists(work.filePath(name)));
    EXPECT_EQ(Window().ImFileNameB->text(), work.filePath(name));
    // After applying, Undo is enabled as well.
    EXPECT_EQ(Buttons(), std::vector<bool>({true, true, true, true}));
    // The whole insert is one undo step.
    ExpectOneUndoRestores("inserted");

    // The openers do nothing while the window is open.
    PictureEditMode = true;
    // With the window already open the opener returns at once, so the edit mode set just before is
    // left as it is.
    OpenPictureWindowForNewPicture();
    EXPECT_TRUE(PictureEditMode);

    Window().close();
    EXPECT_FALSE(PictureWindowOpen);
    // Closing removes TmpImg with any waiting copies but keeps the inserted picture in the work
    // folder.
    EXPECT_FALSE(QDir(work.filePath("TmpImg")).exists());
    EXPECT_TRUE(QFile::exists(work.filePath(name)));
}

TEST_F(PictureWindow, ClosingWithoutABookDeletesNothing)
{
    OpenPictureWindowForNewPicture();
    ASSERT_TRUE(MakePicture(files.filePath("x.png"), "40x30"));
    Browse(files.filePath("x.png"));
    const QString waiting = Window().PicturePath;
    ASSERT_TRUE(QFile::exists(waiting));
    // With no book work folder set, closing leaves the waiting copy where it is.
    BookWorkFolder.clear();
    Window().close();
    EXPECT_TRUE(QFile::exists(waiting));
}

TEST_F(PictureWindow, ADoubleClickedPictureIsReadBackAndChanged)
{
    // The book's first picture is 240 x 180 shown at 120 x 90, so both percents read 50.
    Sel().selectControl(Doc().getElementsByTagName("IMG").item(0));
    Picture_EditDblClickWindow();
    ASSERT_TRUE(PictureWindowOpen);
    EXPECT_EQ(std::make_tuple(SizeText(Box::NewWidthB), SizeText(Box::NewHeightB), SizeText(Box::WidthPercentB), SizeText(Box::HeightPercentB)),
              std::make_tuple(QString("120"), QString("90"), QString("50"), QString("50")));
    EXPECT_EQ(Window().HtmImagelSrc->text(), "pic.jpg");
    EXPECT_EQ(Window().BorderB->text(), "2");
    EXPECT_EQ(Buttons(), std::vector<bool>({true, true, true, false}));

    // Typing 25 percent with the ratio kept gives width 240 * 0.25 = 60 and height 180 * 0.25 =
    // 45.
    QTest::keyClick(Window().SizeBoxes[Box::WidthPercentB], Qt::Key_Backspace);
    Window().SizeBoxes[Box::WidthPercentB]->clear();
    QTest::keyClicks(Window().SizeBoxes[Box::WidthPercentB], "25");
    EXPECT_EQ(SizeText(Box::NewHeightB), "45");
    Window().ApplyB->click();
    // The applied tag keeps the read-back border, hspace, vspace and align, and stays inside the
    // centred DIV.
    EXPECT_TRUE(Body().contains("<DIV align=center><IMG align=left border=2 hspace=3 src=\"pic.jpg\" "
                                "style=\"HEIGHT: 45px; WIDTH: 60px;\" vspace=4></DIV>"))
        << Body().toStdString();
    // A second apply changes the same picture again.
    Window().BorderB->setText("5");
    Window().ApplyB->click();
    // Still four pictures: the second apply changed the edited picture instead of adding another.
    EXPECT_EQ(Doc().getElementsByTagName("IMG").length(), 4);
    EXPECT_EQ(Doc().getElementsByTagName("IMG").item(0).getAttribute("border"), "5");

    // A missing file.
    Sel().selectControl(Doc().getElementById("gone"));
    Picture_EditDblClickWindow();
    // A picture whose file is missing shows NOT FOUND with its src, only Undo is enabled, and no
    // size is filled.
    EXPECT_EQ(Window().ImFileNameB->text(), "NOT FOUND: gone.jpg");
    EXPECT_EQ(Buttons(), std::vector<bool>({false, false, false, true}));
    EXPECT_TRUE(SizeText(Box::NewWidthB).isEmpty());
}

TEST_F(PictureWindow, DeleteCutsOnlyThePictureSelectedAsAnObject)
{
    OpenPictureWindowForNewPicture();
    // A text selection is not a picture object, so Delete leaves the body unchanged and the book
    // still saved.
    Select(Over("some words"));
    Window().DeleteB_Click();
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);

    // Selected as an object, the picture is cut, the book is marked unsaved, edit mode is turned
    // off, and Undo brings the body back.
    Sel().selectControl(Doc().getElementById("two"));
    Window().DeleteB_Click();
    EXPECT_FALSE(Doc().getElementById("two"));
    EXPECT_FALSE(BookSaved);
    EXPECT_FALSE(PictureEditMode);
    Window().UndoB_Click();
    EXPECT_EQ(Body(), bodyBefore);
}

TEST_F(PictureWindow, ADroppedFileIsTakenWithoutMovingTheBrowseFolder)
{
    OpenPictureWindowForNewPicture();
    // Builds a copy drop carrying the file's URL and hands it to the window's event handler.
    const auto drop = [](const QString &path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window's handler: outside a real drag the application does not deliver drops.
        static_cast<QObject &>(Window()).event(&event);
    };
    ASSERT_TRUE(MakePicture(files.filePath("x.png"), "40x30"));
    drop(files.filePath("x.png"));
    EXPECT_TRUE(Window().PicturePath.startsWith(work.filePath("TmpImg/pRnd_")));
    // A dropped file is taken like a browsed one, but the stored browse folder keeps its value.
    EXPECT_EQ(LastPictureFolder, "c:\\");

    ASSERT_TRUE(MakePicture(files.filePath("pic.jpeg"), "40x30"));
    // The refusal shown for a .jpeg drop is dismissed, and the window is left empty.
    AnswerNextModal([](QDialog *window) { window->reject(); });
    drop(files.filePath("pic.jpeg"));
    EXPECT_TRUE(Window().PicturePath.isEmpty());
    EXPECT_EQ(Buttons(), std::vector<bool>({false, false, false, false}));
}
