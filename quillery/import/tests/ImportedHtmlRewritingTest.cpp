// Rewriting of imported HTML: pictures taken into the book (and files that are
// no pictures never taken), sized cover tags, id anchors and style sheets.
#include "ImportTestEnvironment.h"
#include "platform/image/ImageService.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportedHtmlRewriting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own environment. InputFilePath is set to book.html in the program folder, and
// pictures are copied beside it there.
class ImportedHtmlRewritingTest : public ::testing::Test
{
protected:
    ImportTestEnvironment env;
    QString Input(const QString &name) const { return env.ProgramFolderPath() + QStringLiteral("/") + name; }
    void SetUp() override { InputFilePath = Input(QStringLiteral("book.html")); }
};

TEST_F(ImportedHtmlRewritingTest, GifBecomesNumberedPngWithItsLayout)
{
    QFile::copy(QStringLiteral(LW_TEST_DATA "/lamp.gif"), Input(QStringLiteral("lamp.gif")));
    qint32 counter = 0;
    // The counter is passed by reference and goes from 0 to 1 for the one picture taken. The width
    // attribute moves into a style.
    const QString tag = ArrangeImgTags(QStringLiteral("<IMG src=\"lamp.gif\" width=120 align=left>"), counter,
                                       QString(), QStringLiteral("png"), {});
    EXPECT_EQ(tag, QStringLiteral("<IMG style=\"WIDTH: 120\" src=\"LwPic_1.png\" align=left>"));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(ImageFileSize(BookWorkFolder + QStringLiteral("/LwPic_1.png")), QSize(30, 10));

    // The next numbered name is taken: a random name, and the counter still counts.
    QFile(BookWorkFolder + QStringLiteral("/LwPic_2.png")).open(QIODevice::WriteOnly);
    // LwPic_2.png already exists, so the picture gets a name starting "pRnd_", yet the counter
    // still goes from 1 to 2.
    const QString second = ArrangeImgTags(QStringLiteral("<IMG src=\"lamp.gif\" height=5>"), counter, QString(),
                                          QStringLiteral("png"), {});
    EXPECT_TRUE(second.startsWith(QStringLiteral("<IMG style=\"HEIGHT: 5\" src=\"pRnd_"))) << second.toStdString();
    EXPECT_EQ(counter, 2);
}

TEST_F(ImportedHtmlRewritingTest, OnlyPictureFilesAreTaken)
{
    QFile text(Input(QStringLiteral("a.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    // A real picture outside the page's folder is not the page's to take.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("lamp.gif"));
    QFile::copy(QStringLiteral(LW_TEST_DATA "/lamp.gif"), outside);
    const QString outsideRelative = QDir(env.ProgramFolderPath()).relativeFilePath(outside);
    ImgTagOptions drop;
    drop.dropMissing = true;
    // A file URL, a path climbing upward, a file with a picture extension that holds text, a
    // missing file, and a real picture outside the page's folder given as an absolute path, a file
    // URL and a relative path.
    for (const QString &source : {QStringLiteral("file:///etc/passwd"), QStringLiteral("../../../../etc/passwd"),
                                  QStringLiteral("a.jpg"), QStringLiteral("missing.png"), outside,
                                  QStringLiteral("file://") + outside, outsideRelative}) {
        qint32 counter = 0;
        const QString tag = QStringLiteral("<IMG src=\"%1\">").arg(source);
        // With dropMissing the whole tag becomes empty. With default options the tag stays with an
        // empty src. The counter stays 0 either way.
        EXPECT_EQ(ArrangeImgTags(tag, counter, QString(), QStringLiteral("png"), drop), QString()) << source.toStdString();
        // Kept without its picture when the caller keeps missing pictures.
        EXPECT_EQ(ArrangeImgTags(tag, counter, QString(), QStringLiteral("png"), {}), QStringLiteral("<IMG src=\"\">"))
            << source.toStdString();
        EXPECT_EQ(counter, 0);
    }
    // No source in the loop may leave a file in the work folder.
    EXPECT_EQ(QDir(BookWorkFolder).entryList(QDir::Files), QStringList());

    ImgTagOptions web;
    web.dropWebWithId = true;
    qint32 counter = 0;
    // dropWebWithId drops a web source whose query holds an id, and dropWithoutSource drops an IMG
    // with no src.
    EXPECT_EQ(ArrangeImgTags(QStringLiteral("<IMG src=\"http://x.org/p?id=4\">"), counter, QString(), QString(), web),
              QString());
    EXPECT_EQ(ArrangeImgTags(QStringLiteral("<IMG>"), counter, QString(), QString(), {.dropWithoutSource = true}),
              QString());
}

TEST_F(ImportedHtmlRewritingTest, CoverIsSizedWithinTheMaximum)
{
    WritePicture(Input(QStringLiteral("cover.png")), 1000, 500, "PNG");
    QString destination = BookWorkFolder + QStringLiteral("/CoverPicture.png");
    // A 1000x500 picture held to a width of 400 is scaled by 0.4 to 400x200. With true, src is
    // only the file name.
    EXPECT_EQ(MakeSizedImgTag(Input(QStringLiteral("cover.png")), destination, true, 400, 0),
              QStringLiteral("<IMG style=\"WIDTH: 400; HEIGHT: 200\" src=\"CoverPicture.png\">"));
    QFile::copy(QStringLiteral(LW_TEST_DATA "/tall.gif"), Input(QStringLiteral("cover.gif")));
    destination = BookWorkFolder + QStringLiteral("/CoverPicture.gif");
    // With a height limit of 200 the tall picture comes out as 50x200. With false, src is the full
    // work-folder path, and it ends in .png although the destination was given as .gif.
    EXPECT_EQ(MakeSizedImgTag(Input(QStringLiteral("cover.gif")), destination, false, 400, 200),
              QStringLiteral("<IMG style=\"WIDTH: 50; HEIGHT: 200\" src=\"") + BookWorkFolder
                  + QStringLiteral("/CoverPicture.png\">"));
    // A missing source picture gives an empty tag.
    EXPECT_EQ(MakeSizedImgTag(Input(QStringLiteral("none.png")), destination, true, 400, 0), QString());
}

TEST_F(ImportedHtmlRewritingTest, IdTargetsOfLinksBecomeNamedAnchors)
{
    QString html = QStringLiteral("<DIV id=\"ch1\">One</DIV><P id=\"free\">Two</P><A id=\"a1\">x</A>"
                                  "<A href=\"#ch1\">go</A><A href=\"#a1\">a</A>");
    // Only the DIV, whose id a link targets, loses its id and gets an A name anchor after its open
    // tag. The unlinked P and the A keep their ids.
    AddNamesToIdAnchors(html, QStringLiteral("A"), true, false);
    EXPECT_EQ(html, QStringLiteral("<DIV ><A name=ch1></A>One</DIV><P id=\"free\">Two</P><A id=\"a1\">x</A>"
                                   "<A href=\"#ch1\">go</A><A href=\"#a1\">a</A>"));
}

TEST_F(ImportedHtmlRewritingTest, SpanClassesOfADeclaration)
{
    // The style sheet as a word processor writes it: the selector, then its block.
    const QString css = QStringLiteral("\nspan.bold1, p.x\n\t{font-weight:bold;}\nspan.Known\n\t{font-weight:bold;}\n"
                                       "p.para\n\t{font-weight:bold;}\nspan.ital\n\t{font-style:italic;}\n");
    QStringList classes;
    // Span classes whose block is the declaration are collected. The list starts with an empty
    // entry, then bold1; "Known" matches the listed "known" and is left out, p.para is no span,
    // and ital has another declaration.
    ReadCssSpanClasses(css, QStringLiteral("font-weight:bold;"), classes, true, true, {QStringLiteral("known")});
    EXPECT_EQ(classes, (QStringList {QString(), QStringLiteral("bold1")}));
}

} // namespace
