// The cover box as the export window embeds it.
#include "platform/forms/ModalSeam.h"
#include "platform/image/ImageService.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/windows/MsgForm.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class CoverPictureBoxTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    CoverPictureBox box;

    void SetUp() override
    {
        // The box is sized and shown so that the preview's fitting and centring can be measured
        // against real widget geometry.
        box.resize(200, 300);
        box.show();
        // The tall picture is 100 by 400, a width-to-height ratio of 1 to 4 that the first test
        // checks the preview against; wide.jpg is the same picture scaled to 1000 by 100.
        QImage tall(100, 400, QImage::Format_RGB32);
        tall.fill(Qt::gray);
        ASSERT_TRUE(SaveImageFile(tall, path("tall.png"), QStringLiteral("png")));
        ASSERT_TRUE(SaveImageFile(tall.scaled(1000, 100), path("wide.jpg"), QStringLiteral("jpg")));
        // An empty file whose ".tif" type the box is expected to refuse.
        QFile(path("cover.tif")).open(QIODevice::WriteOnly);
    }

    QString path(const char *name) const { return folder.path() + u'/' + QLatin1String(name); }

    // Builds drop data holding one local-file URL per path, in the given order; the caller owns
    // the returned object, and the tests wrap it in a unique_ptr.
    QMimeData *drop(const QStringList &files)
    {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        return data;
    }
};

TEST_F(CoverPictureBoxTest, ADroppedPictureIsFittedIntoThePreview)
{
    // Two files are dropped, and only the first is expected to become the cover.
    std::unique_ptr<QMimeData> data(drop({path("tall.png"), path("wide.jpg")}));
    box.DropCoverPicture(data.get());
    EXPECT_EQ(box.coverPictureFile(), path("tall.png"));
    EXPECT_TRUE(box.PicLabT->isHidden());
    const QSize preview = box.PicPrev->size();
    // Proportions are checked in integer pixels: a preview 240 high must be 60 wide.
    EXPECT_EQ(preview.height() * 100 / 400, preview.width()) << "proportions kept";
    // The fitted preview must end at least 30 pixels above the Browse button.
    EXPECT_LE(preview.height(), box.BrowseP->y() - 30);
    EXPECT_NEAR(box.PicPrev->x(), (box.width() - preview.width()) / 2.0, 1.0) << "centred";

    // A type the preview cannot load leaves no cover; the earlier preview stays.
    QString message;
    // The refused type opens a message window; the answer records its text and presses its button,
    // and it is cleared right after the drop.
    AnswerNextModal([&](QDialog *window) {
        auto *msg = static_cast<MsgFormWindow *>(window);
        message = msg->text1->text();
        msg->BoxBut_Click();
    });
    std::unique_ptr<QMimeData> unsupported(drop({path("cover.tif")}));
    box.DropCoverPicture(unsupported.get());
    ClearModalAnswers();
    EXPECT_TRUE(box.coverPictureFile().isEmpty());
    EXPECT_EQ(message.toStdString(), "not supported image format: tif");
    EXPECT_FALSE(box.PicPrev->pixmap().isNull());

    // Removing empties the cover file, shows the label again and clears the preview picture.
    box.RemoveP_Click();
    EXPECT_TRUE(box.coverPictureFile().isEmpty());
    EXPECT_FALSE(box.PicLabT->isHidden());
    EXPECT_TRUE(box.PicPrev->pixmap().isNull());
}

TEST_F(CoverPictureBoxTest, BrowseTakesTheChosenPictureAndRemembersItsFolder)
{
    // LastPictureFolder is a global setting; the test keeps its value here and puts it back at the
    // end.
    const QString keptFolder = LastPictureFolder;
    AnswerNextModal([&](QDialog *window) {
        auto *dialog = static_cast<QFileDialog *>(window);
        dialog->selectFile(path("wide.jpg"));
        static_cast<QDialog *>(dialog)->accept();
    });
    box.BrowseP_Click();
    ClearModalAnswers();
    EXPECT_EQ(box.coverPictureFile(), path("wide.jpg"));
    // The remembered folder ends with "/".
    EXPECT_EQ(LastPictureFolder, folder.path() + u'/');
    EXPECT_GT(box.PicPrev->width(), box.PicPrev->height());

    // Cancelling the dialog is expected to leave no cover at all, not to keep the earlier choice.
    AnswerNextModal([](QDialog *window) { window->reject(); });
    box.BrowseP_Click();
    ClearModalAnswers();
    EXPECT_TRUE(box.coverPictureFile().isEmpty());
    LastPictureFolder = keptFolder;
}

TEST_F(CoverPictureBoxTest, TheBooksPictureBeforeItsFirstHeadingIsTheCover)
{
    QFile book(path("book.html0"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    // A centred picture placed before the BookTitle heading.
    book.write("<BODY><DIV align=center><IMG src=\"tall.png\"></DIV><H2 id=BookTitle>T</H2></BODY>");
    book.close();
    const QString keptWorkFolder = BookWorkFolder;
    // The global work folder is pointed at the temporary folder so that the book's relative src
    // "tall.png" resolves there, and it is restored right after.
    BookWorkFolder = folder.path();
    box.InsertCoverFromBook(path("book.html0"));
    BookWorkFolder = keptWorkFolder;
    // The paths are compared as QFileInfo so that two spellings of the same file count as equal.
    EXPECT_TRUE(QFileInfo(box.coverPictureFile()) == QFileInfo(path("tall.png")));
    // The tag comes back as written in the book, without its enclosing DIV.
    EXPECT_EQ(box.coverImageTag(), QStringLiteral("<IMG src=\"tall.png\">"));
}

} // namespace
