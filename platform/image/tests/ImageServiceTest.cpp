// The picture service: conversion between types, resizing to data, and what
// happens with unreadable pictures and transparent ones.
#include "platform/image/ImageService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory holding clear.png, a fully transparent 40 x 30
// picture, and junk.gif, plain text under a picture's name.
class ImageServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        ASSERT_TRUE(picture.save(Path("clear.png")));
        QFile junk(Path("junk.gif"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
    }
    QString Path(const char *name) const { return m_dir.path() + u'/' + QLatin1String(name); }
    QTemporaryDir m_dir;
};

TEST_F(ImageServiceTest, ConvertsBetweenTypesAndKeepsTheSourceUnlessAsked)
{
    for (const char *ext : {"jpg", "bmp", "png"}) {
        const QString target = Path("out.") + QLatin1String(ext);
        ASSERT_TRUE(ConvertImageFile(QLatin1String(ext), Path("clear.png"), target, false)) << ext;
        EXPECT_EQ(ImageFileSize(target), QSize(40, 30)) << ext;
    }
    EXPECT_TRUE(QFile::exists(Path("clear.png")));
    // A JPEG has no transparency: the transparent picture becomes white, not black.
    QImage jpeg;
    ASSERT_TRUE(LoadImageFile(Path("out.jpg"), jpeg));
    // Transparent pixels composite to 255 in every channel; a gray above 240 leaves room for JPEG
    // loss, while unflattened transparent black would read near 0.
    EXPECT_GT(qGray(jpeg.pixel(5, 5)), 240);

    ASSERT_TRUE(ConvertImageFile("jpg", Path("out.bmp"), Path("moved.jpg"), true));
    EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

TEST_F(ImageServiceTest, UnreadablePicturesAndUnknownTypesFail)
{
    // The load fails, so nothing is written and the source survives even though deletion was asked
    // for.
    EXPECT_FALSE(ConvertImageFile("jpg", Path("junk.gif"), Path("junk.jpg"), true));
    EXPECT_TRUE(QFile::exists(Path("junk.gif")));
    EXPECT_FALSE(QFile::exists(Path("junk.jpg")));
    EXPECT_FALSE(ImageFileSize(Path("junk.gif")).isValid());
    EXPECT_TRUE(ResizeImageToData(Path("junk.gif"), 10, 10, "jpg").isEmpty());
    // An unknown extension and a zero width each fail in EncodeImage's checks, after a load that
    // succeeded.
    EXPECT_TRUE(ResizeImageToData(Path("clear.png"), 10, 10, "tiffy").isEmpty());
    EXPECT_TRUE(ResizeImageToData(Path("clear.png"), 0, 10, "png").isEmpty());
}

TEST_F(ImageServiceTest, ResizesToTheAskedSizeInTheAskedType)
{
    const QByteArray data = ResizeImageToData(Path("clear.png"), 12, 7, "jpg");
    // FF D8 is the JPEG start-of-image marker, showing that the extension chose the encoding.
    ASSERT_TRUE(data.startsWith("\xFF\xD8"));
    QImage image;
    ASSERT_TRUE(LoadImageData(data, image));
    // Scaling ignores the aspect ratio: 40 x 30 becomes exactly 12 x 7.
    EXPECT_EQ(image.size(), QSize(12, 7));
}

} // namespace
