/*
 * Tests the picture helpers. These turn image files into FB2 binary elements and covers, convert
 * to BMP and sized PNG, map type names to codes, show a picture fitted in a QLabel, and check
 * which files a picture control can load. Each test gets a fresh ImportTestEnvironment and writes
 * its pictures into the folder from its ProgramFolderPath. Binary elements are checked by pulling
 * the base64 text out with a regular expression, decoding it and loading the bytes as a QImage.
 * The loadability test answers the message window through AnswerNextModal, then clears the queued
 * answers after each case.
 */
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/Base64.h"
#include "quillery/import/PictureService.h"
#include "quillery/windows/MsgForm.h"

#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Captures the base64 text just before "</binary>", decodes it, and turns the byte text into raw
// bytes. With no match the capture is empty.
QByteArray BinaryBytes(const QString &element)
{
    const QRegularExpressionMatch m = QRegularExpression(">([^<]*)</binary>").match(element);
    return ByteTextToBytes(Base64Decode(m.captured(1)));
}

// Bytes that do not load leave a null QImage, and its size is returned.
QSize BinarySize(const QString &element)
{
    QImage image;
    image.loadFromData(BinaryBytes(element));
    return image.size();
}

// env is declared before dir, so it is built first; dir reads its folder from env.
class PictureService : public ::testing::Test
{
protected:
    ImportTestEnvironment env;
    QString dir = env.ProgramFolderPath();
};

} // namespace

TEST_F(PictureService, BookPicturesFitTheBinaryLimits)
{
    // A 400 x 300 picture with no tag size is expected to shrink to 238 x 178, a factor of 0.595.
    const QString big = WritePicture(dir + "/big.png", 400, 300, "PNG");
    const QString small = WritePicture(dir + "/small.png", 100, 50, "PNG");
    struct Case
    {
        QString path;
        float width, height;
        QSize expected;
    } cases[] = {
        {big, 0, 0, {238, 178}}, // 178.5 rounds to even
        {small, 100, 50, {100, 50}},
        {small, 60, 30, {60, 30}}, // the tag's size within the limits
        {small, 500, 30, {100, 50}}, // a tag size out of range: the picture's own
    };
    for (const Case &c : cases)
        EXPECT_EQ(BinarySize(MakeFb2BinaryImage(c.path, "pic_1.png", c.width, c.height, false)), c.expected)
            << c.width << "x" << c.height;
    // A file that does not exist gives an empty element.
    EXPECT_TRUE(MakeFb2BinaryImage(dir + "/missing.png", "pic_1.png", 0, 0, false).isEmpty());
}

TEST_F(PictureService, KeepsJpegBytesAndStoresFewColoursWithAPalette)
{
    const QString jpeg = WritePicture(dir + "/a.jpg", 400, 300, "JPEG");
    // Called with the last argument true; the decoded bytes must equal the JPEG file byte for
    // byte.
    const QString kept = MakeFb2BinaryImage(jpeg, "pic_1.jpg", 0, 0, true);
    EXPECT_TRUE(kept.startsWith("<binary content-type=\"image/jpeg\" id=\"pic_1.jpg\">"));
    EXPECT_EQ(BinaryBytes(kept), readBytes(jpeg));

    // Red steps 0, 16, ... 240 repeat across the 32 columns, so the image holds exactly 16
    // colours.
    QImage sixteen(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            sixteen.setPixel(x, y, qRgb((x % 16) * 16, 0, 0));
    ASSERT_TRUE(sixteen.save(dir + "/sixteen.png"));
    writeBytes(dir + "/made.png", BinaryBytes(MakeFb2BinaryImage(dir + "/sixteen.png", "pic_2.png", 0, 0, false)));
    // Needs ImageMagick's identify; made.png has already been written before the skip.
    if (QStandardPaths::findExecutable("identify").isEmpty())
        GTEST_SKIP() << "no identify here";
    QProcess identify;
    identify.start("identify", {"-format", "%[type]", dir + "/made.png"});
    ASSERT_TRUE(identify.waitForFinished());
    // "%[type]" prints "Palette" when the stored PNG uses a colour palette.
    EXPECT_EQ(identify.readAllStandardOutput(), "Palette");
}

TEST_F(PictureService, CoversAndConversions)
{
    const QString gif = LW_TEST_DATA "/cover.gif"; // 40 x 60; Qt writes no GIF
    const QString cover = MakeFb2CoverImage(gif);
    EXPECT_TRUE(cover.startsWith("<binary content-type=\"image/png\" id=\"cover.png\">"));
    EXPECT_EQ(BinarySize(cover), QSize(40, 60));

    // The .tmp target is expected back with a .bmp extension, both as the return value and in
    // target itself.
    QString target = dir + "/out.tmp";
    EXPECT_EQ(ConvertImageToBmp(gif, target), dir + "/out.bmp");
    EXPECT_EQ(target, dir + "/out.bmp");
    float w = 0, h = 0;
    GetImageFileSize(target, w, h);
    EXPECT_EQ(QSizeF(w, h), QSizeF(40, 60));
    // w and h held 40 and 60 before this call, so a missing file resets them to 0.
    GetImageFileSize(dir + "/none.png", w, h);
    EXPECT_EQ(QSizeF(w, h), QSizeF(0, 0));

    EXPECT_TRUE(ConvertPictureToSizedPng(gif, dir + "/s1.png", 20, 30));
    EXPECT_EQ(QImage(dir + "/s1.png").size(), QSize(20, 30));
    EXPECT_TRUE(ConvertPictureToSizedPng(gif, dir + "/s2.png", 5, 30)); // 5 or less: own size
    EXPECT_EQ(QImage(dir + "/s2.png").size(), QSize(40, 60));

    // "JPG" matches regardless of case, while "jpeg" gives 4.
    EXPECT_EQ(GetImageTypeCode("JPG"), 1);
    EXPECT_EQ(GetImageTypeCode("tiff"), 5);
    EXPECT_EQ(GetImageTypeCode("jpeg"), 4); // not in the table
}

TEST_F(PictureService, ShowsAPictureFittedToThePreviewLimits)
{
    // 15 twips a pixel: at least 30 pixels wide, at most 100 wide and 120 high.
    struct Case
    {
        QSize picture, shown;
    } cases[] = {
        {{400, 100}, {100, 25}}, // the width limit
        {{10, 400}, {3, 120}},   // widened to 30, then the height limit wins
        {{50, 60}, {100, 120}},  // both limits at once
        {{60, 60}, {100, 100}},
        {{20, 10}, {100, 50}},   // small pictures grow to the box
    };
    for (const Case &c : cases) {
        const QString path = WritePicture(dir + "/fit.png", c.picture.width(), c.picture.height(), "PNG");
        QLabel box;
        // Both the label's pixmap and the label itself take the fitted size.
        ASSERT_TRUE(ShowImageFitted(path, 450, 1500, 1800, &box)) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(box.pixmap().size(), c.shown) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(box.size(), c.shown);
    }

    QLabel box;
    ASSERT_TRUE(ShowImageFitted(WritePicture(dir + "/kept.png", 60, 60, "PNG"), 450, 1500, 1800, &box));
    writeBytes(dir + "/broken.png", "not a picture");
    // A file that does not load and a missing file both return false and leave the 100 x 100
    // picture shown before.
    EXPECT_FALSE(ShowImageFitted(dir + "/broken.png", 450, 1500, 1800, &box));
    EXPECT_FALSE(ShowImageFitted(dir + "/missing.png", 450, 1500, 1800, &box));
    EXPECT_EQ(box.pixmap().size(), QSize(100, 100)) << "the box keeps its picture";
}

// Only .png, .jpg and .bmp files that really load pass, with any case of extension. A good JPEG
// named .jpeg, text named .png and a .wmf file each give "error" and a message naming the
// extension.
TEST_F(PictureService, TellsWhichPicturesAPictureControlCanLoad)
{
    writeBytes(dir + "/text.png", "not a picture");
    writeBytes(dir + "/drawing.wmf", "not read by Qt");
    struct Case
    {
        QString path, result, message;
    } cases[] = {
        {WritePicture(dir + "/a.png", 8, 8, "PNG"), "", ""},
        {WritePicture(dir + "/a.jpg", 8, 8, "JPEG"), "", ""},
        {WritePicture(dir + "/b.BMP", 8, 8, "BMP"), "", ""},
        {WritePicture(dir + "/a.jpeg", 8, 8, "JPEG"), "error", "not supported image format: jpeg"},
        {dir + "/text.png", "error", "not supported image format: png"},
        {dir + "/drawing.wmf", "error", "not supported image format: wmf"},
    };
    for (const Case &c : cases) {
        QString message;
        // An answer is queued only when a message is expected; it reads the first label and
        // presses the box's button.
        if (!c.message.isEmpty())
            AnswerNextModal([&](QDialog *window) {
                auto *msg = static_cast<MsgFormWindow *>(window);
                message = msg->text1->text();
                msg->BoxBut_Click();
            });
        EXPECT_EQ(GetLoadablePictureFile(c.path), c.result) << c.path.toStdString();
        EXPECT_EQ(message, c.message) << c.path.toStdString();
        // Clears any queued answer that was not used, so it cannot reach the next case.
        ClearModalAnswers();
    }
}
