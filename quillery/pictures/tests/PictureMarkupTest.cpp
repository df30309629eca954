/*
 * Tests the picture markup functions on the picture book. BuildPictureTag is checked for its fixed
 * tag text and WholeNumberOrZero for how it cleans typed numbers. InsertNewHtmlPicture is run at
 * several selections, ReadPictureAtSelection on each of the book's pictures, and
 * ApplyPictureChanges for replacing a picture or adding one. The fixture tests act through
 * Context(), then check the body text and the saved flag, and check that exactly one undo step
 * brings the body back; Rebase makes the current body the start for the next case.
 */
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/pictures/PictureMarkup.h"

#include "PictureBookView.h"
#include "quillery/editor/EditingToolsLinks.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {
// Fields of a new 200 x 150 picture with zero border and spacing; align Baseline is written in
// lower case in the tag.
PictureTagFields NewPicture(const QString &src = QStringLiteral("new.jpg"))
{
    PictureTagFields fields;
    fields.align = QStringLiteral("Baseline");
    fields.border = fields.hspace = fields.vspace = QStringLiteral("0");
    fields.src = src;
    fields.width = 200;
    fields.height = 150;
    return fields;
}

// The tag as the body holds it after insertion, with the height before the width in the style.
QString Tag(const QString &src, int width, int height, const QString &align = QStringLiteral("baseline"))
{
    return QStringLiteral("<IMG align=%1 border=0 hspace=0 src=\"%2\" style=\"HEIGHT: %3px; WIDTH: %4px;\" vspace=0>")
        .arg(align, src)
        .arg(height)
        .arg(width);
}
} // namespace

class PictureMarkup : public PictureBookView
{
};

TEST(PictureTag, HasItsFixedFormAndTakesOnlyWholeNumbers)
{
    // A full Windows path as src is written as its file name only.
    PictureTagFields fields = NewPicture(QStringLiteral("C:\\pictures\\new.jpg"));
    // Sizes become whole pixels with ties going to the even neighbour: 200.5 gives 200 and 151.5
    // gives 152.
    fields.width = 200.5;
    fields.height = 151.5;
    // The built tag starts with the id shown here; after insertion the body must hold no trace of
    // it.
    EXPECT_EQ(BuildPictureTag(fields), "<IMG id=&$@&%@GH[[ align=baseline border=0 hspace=0 src=\"new.jpg\" "
                                       "style=\"HEIGHT: 152px; WIDTH: 200px;\" vspace=0>");
    const struct
    {
        const char *typed;
        const char *written;
    } cases[] = {{"7", "7"}, {" 12 ", "12"}, {"", "0"}, {"-1", "0"}, {"12abc", "0"}, {"2.5", "0"}, {"1 onclick=x", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(WholeNumberOrZero(c.typed), c.written) << c.typed;
}

TEST_F(PictureMarkup, ANewPictureStandsWhereTheSelectionIs)
{
    const QString tag = Tag("new.jpg", 200, 150);
    const QString centred = "<DIV align=center>" + tag + "</DIV>";
    // In line or between words the picture goes at the caret and stays selected. At the start or
    // end of a paragraph's text, a picture that is not in line gets its own centred DIV before or
    // after it.
    const struct
    {
        const char *name;
        std::function<TextRange()> selection;
        bool inLine;
        QString expected;
        bool pictureSelected;
    } cases[] = {
        {"in line at the caret", [&] { return CaretIn("with"); }, true, "First paragraph " + tag + "with some", true},
        {"at the start of a text", [&] { return CaretIn("First"); }, false,
         centred + "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;First", false},
        {"at the end of a text", [&] { return CaretIn("here.", 5); }, false, "ends here.</DIV>" + centred, false},
        {"between two words", [&] { return CaretIn("some"); }, false, "with " + tag + "some words", true},
        {"over a selected word", [&] { return Over("some"); }, false, "with " + tag + " words", true},
    };
    for (const auto &c : cases) {
        Select(c.selection());
        QString path = work.filePath("new.jpg");
        // path is the file's place on disk, while the fields carry what goes into the tag.
        ASSERT_TRUE(InsertNewHtmlPicture(Context(), NewPicture(), c.inLine, path)) << c.name;
        EXPECT_TRUE(Body().contains(c.expected)) << c.name << "\n" << Body().toStdString();
        // The id marker of the built tag must not remain in the body.
        EXPECT_FALSE(Body().contains("GH[[")) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        if (c.pictureSelected) {
            EXPECT_EQ(Sel().controlElement().getAttribute("src"), "new.jpg") << c.name;
        }
        // Each case is one undo step; Rebase then takes the restored body and the undo count as
        // the start for the next case.
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(PictureMarkup, AWaitingPictureIsCopiedIntoTheBookFolderFirst)
{
    // A picture waiting in the window's folder is first copied into the book's work folder under
    // its own name. The waiting file stays, path changes to the copy, and the src is the bare
    // name.
    ASSERT_TRUE(QDir().mkpath(PictureWindowFolder()));
    const QString waiting = PictureWindowFolder() + "/pRnd_0123456789.jpg";
    ASSERT_TRUE(QFile::copy(work.filePath("pic.jpg"), waiting));
    Select(CaretIn("with"));
    QString path = waiting;
    ASSERT_TRUE(InsertNewHtmlPicture(Context(), NewPicture(waiting), true, path));
    EXPECT_EQ(path, work.filePath("pRnd_0123456789.jpg"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(waiting));
    EXPECT_TRUE(Body().contains("src=\"pRnd_0123456789.jpg\""));
}

TEST_F(PictureMarkup, ABlankSrcInsertsNothing)
{
    Select(CaretIn("with"));
    QString path = work.filePath("pic.jpg");
    // A src of only spaces counts as blank: nothing changes, no undo step is made, and the book
    // stays saved.
    EXPECT_FALSE(InsertNewHtmlPicture(Context(), NewPicture(QStringLiteral("  ")), true, path));
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);
    EXPECT_EQ(UnitsMade(), 0);
}

TEST_F(PictureMarkup, APictureIsReadBackFromItsTag)
{
    // The first picture reads back at its shown 120 x 90, with align and spacings from its tag. A
    // caret in the paragraph with two pictures reads the first one, one.png. A missing file still
    // gives its src, but no existing path and a zero size.
    const struct
    {
        const char *name;
        std::function<void()> select;
        const char *src;
        bool exists;
        double width, height;
        const char *align;
        int border, hspace, vspace;
    } cases[] = {
        {"the centred picture", [&] { Sel().selectControl(Doc().getElementsByTagName("IMG").item(0)); }, "pic.jpg", true,
         120, 90, "left", 2, 3, 4},
        {"the second picture of a paragraph", [&] { Sel().selectControl(Doc().getElementById("two")); }, "two.png", true,
         30, 20, "", 0, 0, 0},
        {"the caret in that paragraph", [&] { Select(CaretIn("Two pictures")); }, "one.png", true, 10, 10, "", 0, 0, 0},
        {"a missing file", [&] { Sel().selectControl(Doc().getElementById("gone")); }, "gone.jpg", false, 0, 0, "", 0, 0,
         0},
    };
    for (const auto &c : cases) {
        c.select();
        const PictureReadBack picture = ReadPictureAtSelection(Context());
        ASSERT_TRUE(picture.found) << c.name;
        EXPECT_EQ(picture.src, c.src) << c.name;
        // An empty path counts as not existing.
        EXPECT_EQ(QFile::exists(picture.path) && !picture.path.isEmpty(), c.exists) << c.name;
        EXPECT_EQ(picture.width, c.width) << c.name;
        EXPECT_EQ(picture.height, c.height) << c.name;
        EXPECT_EQ(picture.align, c.align) << c.name;
        EXPECT_EQ(std::make_tuple(picture.border, picture.hspace, picture.vspace),
                  std::make_tuple(c.border, c.hspace, c.vspace))
            << c.name;
    }
}

TEST_F(PictureMarkup, ChangesReplaceTheEditedPicture)
{
    Sel().selectControl(Doc().getElementById("two"));
    const PictureReadBack two = ReadPictureAtSelection(Context());
    // An empty src keeps the file that was read back; align Right is written in lower case.
    PictureTagFields fields = NewPicture(QString());
    fields.width = 60;
    fields.height = 40;
    fields.align = "Right";
    // Not in line, so the read-back picture is replaced where it stands and the returned element
    // is left selected.
    const HtmlElement placed = ApplyPictureChanges(Context(), fields, false, two);
    ASSERT_TRUE(placed);
    // An empty src keeps the picture's own file; the first picture stays as it was.
    EXPECT_TRUE(Body().contains(" and " + Tag("two.png", 60, 40, "right") + " in one")) << Body().toStdString();
    EXPECT_TRUE(Body().contains("<IMG id=one"));
    EXPECT_EQ(Sel().controlElement(), placed);
    EXPECT_FALSE(BookSaved);
    ExpectOneUndoRestores("replaced");
}

TEST_F(PictureMarkup, ChangesInLineAddAPictureAtTheCaret)
{
    Sel().selectControl(Doc().getElementById("two"));
    const PictureReadBack two = ReadPictureAtSelection(Context());
    Select(CaretIn("Last"));
    // In line with the caret elsewhere, a new tag goes before Last paragraph and the original
    // two.png stays where it was.
    ASSERT_TRUE(ApplyPictureChanges(Context(), NewPicture(QStringLiteral("two.png")), true, two));
    EXPECT_TRUE(Body().contains(Tag("two.png", 200, 150) + "Last paragraph")) << Body().toStdString();
    EXPECT_TRUE(Body().contains("<IMG id=two"));
    ExpectOneUndoRestores("in line");
}

TEST_F(PictureMarkup, APictureCutFromTheSelectionGoesBackWithWhatSurroundedIt)
{
    // A read-back carrying prefix and suffix markup puts the paragraph text back around the tag.
    // With neither, the tag is centred in a DIV, and a paragraph never ends up inside a centred
    // DIV.
    const struct
    {
        const char *name;
        QString prefix, suffix;
        QString expected;
    } cases[] = {
        {"inside a paragraph", "<P>Intro ", " end</P>", "Intro " + Tag("x.jpg", 200, 150) + " end"},
        {"alone", "", "", "<DIV align=center>" + Tag("x.jpg", 200, 150) + "</DIV>"},
    };
    for (const auto &c : cases) {
        PictureReadBack cut;
        cut.found = true;
        cut.src = "x.jpg";
        cut.prefixHtml = c.prefix;
        cut.suffixHtml = c.suffix;
        // The picture replaces the selected text each time.
        Select(Over("Last paragraph."));
        ASSERT_TRUE(ApplyPictureChanges(Context(), NewPicture(QStringLiteral("x.jpg")), false, cut)) << c.name;
        EXPECT_TRUE(Body().contains(c.expected)) << c.name << "\n" << Body().toStdString();
        EXPECT_FALSE(Body().contains("<DIV align=center><P>")) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}
