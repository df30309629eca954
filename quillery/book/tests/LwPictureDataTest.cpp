// Embedding the book's pictures: numbering, conversion into the work folder,
// resizing by the tag's size, and the tags that stay or go.
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/BookOutputPreparation.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QString>
#include <gtest/gtest.h>

namespace {

// Whole file contents, or empty when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of the single block in `data` named `name`; empty when absent.
QByteArray blockData(const QByteArray &data, const QString &name)
{
    // A block starts with the start marker, a src attribute naming the picture, and '>'. Its data
    // runs to the next end marker after that.
    const QByteArray head = QByteArray(LwPictureDataStart) + " src=\"" + name.toLatin1() + "\">";
    const qsizetype start = data.indexOf(head);
    if (start < 0)
        return {};
    const qsizetype from = start + head.size();
    return data.mid(from, data.indexOf(LwPictureDataEnd, from) - from);
}

// Saves the same 30 x 20 blue picture as PNG, JPEG and BMP in the book folder. It also writes a
// d.gif whose bytes begin like a GIF but do not decode.
class LwPictureDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        BookWorkFolder = m_dir.path() + QStringLiteral("/book");
        QDir().mkpath(BookWorkFolder);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (const char *name : {"a.png", "c.jpg", "b.bmp"})
            ASSERT_TRUE(picture.save(BookWorkFolder + u'/' + QString::fromLatin1(name)));
        QFile broken(BookWorkFolder + QStringLiteral("/d.gif"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("GIF89a not really");
    }
    // Folder for converted copies, kept apart from the book folder.
    QString Work() const { return m_dir.path() + QStringLiteral("/convert"); }

    QTemporaryDir m_dir;
    ScopedChange<QString> m_keptWorkFolder{BookWorkFolder};
};

TEST_F(LwPictureDataTest, PicturesAreNumberedByTagAndConvertedPrivately)
{
    QString html = "<IMG src=\"a.png\"><IMG src=\"gone.png\"><IMG src=\"b.bmp\"><IMG src=\"c.jpg\">"
                   "<IMG src=\"d.gif\" WIDTH=50 HEIGHT=50><IMG src=\"https://x.org/e.png\"><img src=\"a.png\">";
    QByteArray data;
    // Numbers follow tag order, and a missing or unreadable picture still uses up its number. So
    // a.png is 1, gone.png takes 2 and is dropped, b.bmp is 3 and becomes a JPEG, c.jpg is 4, and
    // d.gif takes 5 and is dropped. The remote and lowercase tags are left as they are.
    EmbedLwPictureData(html, data, true, Work(), {BookWorkFolder});
    EXPECT_EQ(html,
              "<IMG src=\"LwIm__1.png\"><IMG src=\"LwIm__3.jpg\"><IMG src=\"LwIm__4.jpg\">"
              "<IMG src=\"https://x.org/e.png\"><img src=\"a.png\">");
    EXPECT_EQ(blockData(data, "LwIm__1.png"), fileBytes(BookWorkFolder + "/a.png"));
    EXPECT_TRUE(blockData(data, "LwIm__3.jpg").startsWith("\xFF\xD8")); // the bitmap as a JPEG
    EXPECT_EQ(blockData(data, "LwIm__4.jpg"), fileBytes(BookWorkFolder + "/c.jpg"));
    // A file that does not read as a picture is left out like a missing one.
    EXPECT_EQ(data.count(LwPictureDataStart), 3);
    // The converted copy never lands beside the user's picture.
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/b.jpg"));
    // The converted file is written to the conversion folder under its numbered name.
    EXPECT_TRUE(QFile::exists(Work() + "/LwIm__3.jpg"));
}

TEST_F(LwPictureDataTest, TagSizeAboveEightResizesUnlessSizesAreKept)
{
    // Each case gives the tag's size attributes, the keep flag and the stored size. A resize needs
    // both width and height above 8 with sizes not kept; otherwise the 30 x 20 original stays. So
    // WIDTH=9 HEIGHT=9 stores 9 x 9, but WIDTH=8 HEIGHT=40 stores 30 x 20.
    const struct
    {
        const char *size;
        bool keep;
        QSize stored;
    } cases[] = {
        {" WIDTH=9 HEIGHT=9", false, {9, 9}},
        {" WIDTH=8 HEIGHT=40", false, {30, 20}},
        {" width=\"12\" height=\"7\"", false, {30, 20}},
        {" WIDTH=12 HEIGHT=10", true, {30, 20}},
        {" style=\"WIDTH: 15px; HEIGHT: 11px\"", false, {15, 11}},
        {" WIDTH=15", false, {30, 20}},
    };
    for (const auto &c : cases) {
        QString html = QStringLiteral("<IMG src=\"a.png\"") + QLatin1String(c.size) + u'>';
        QByteArray data;
        // The third argument is the case's keep flag.
        EmbedLwPictureData(html, data, c.keep, Work(), {BookWorkFolder});
        EXPECT_EQ(QImage::fromData(blockData(data, "LwIm__1.png")).size(), c.stored) << c.size;
    }
}

TEST_F(LwPictureDataTest, BookWithoutPicturesIsUnchanged)
{
    QString html = "<HTML><BODY><DIV>text</DIV></BODY></HTML>";
    const QString before = html;
    // Data starts non-empty, to show it is cleared rather than appended to when there is nothing
    // to embed.
    QByteArray data = "left over";
    EmbedLwPictureData(html, data, false, Work(), {BookWorkFolder});
    EXPECT_EQ(html, before);
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(LwPictureDataTest, PrepareForOutputRemovesTemporaryAnchors)
{
    QString text = "<DIV></DIV><DIV>a \r\nb<A id=()*^^^%^*></A><A name=$890^^@@ id=()*^^^%^*></A></DIV><HR>";
    // The empty DIV, the two temporary anchors and the HR are removed. The line break inside the
    // text also goes, leaving "a b".
    PrepareBookHtmlForOutput(text, true, true);
    EXPECT_EQ(text, "<DIV>a b</DIV>");
}

} // namespace
