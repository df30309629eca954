/*
 * Tests the editor's picture handling. The cases cover dropping a picture file beside an element,
 * refusing an unreadable file, the double-click chain that opens or exports a picture, and
 * selecting the picture under the mouse. They also cover repairing IMG source paths and centring a
 * found range in the view. The `Pictures` fixture writes a 400×300 JPEG into one temporary folder
 * and points BookWorkFolder at a second one. It also sets DefaultPictureWidth to 200 while it
 * lives. `Drop` answers the next modal dialog by collecting its label text and rejecting it, then
 * inserts the picture at a point of the target. `WorkPictures` lists the copies that the insert
 * made.
 */
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/DroppedPicture.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/PictureClicks.h"
#include "quillery/editor/PicturePaths.h"

#include "StructureEditingView.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Pictures : public StructureEditingView
{
protected:
    void SetUp() override
    {
        StructureEditingView::SetUp();
        // At a default width of 200, the 400×300 picture scales to a height of 300 × 200 / 400 =
        // 150. That gives the "HEIGHT: 150px; WIDTH: 200px" expected in the drop test.
        QImage(400, 300, QImage::Format_RGB32).save(folder.filePath("in.jpg"));
    }
    // Drops `path` on a point of `target` and gives the dialog text shown, if any.
    QString Drop(const QString &path, const HtmlElement &target, bool &placed)
    {
        QString shown;
        // The answer is registered before the insert, because a refused picture shows its message
        // during InsertPictureTag. The lambda joins the text of every QLabel in the dialog, then
        // closes it with reject.
        AnswerNextModal([&](QDialog *window) {
            for (QLabel *label : window->findChildren<QLabel *>())
                shown += label->text();
            window->reject();
        });
        Reveal(target);
        const QPoint at = ClientPointOf(target, 2);
        QString dropped = path;
        placed = InsertPictureTag(Context(), dropped, at.x(), at.y());
        // No dialog comes when the picture is placed, so the unused answer is cleared and cannot
        // answer some later dialog.
        if (placed)
            ClearModalAnswers();
        return shown;
    }
    // Only files matching "pRnd_*" are counted, so the count covers the copies made by the insert.
    QStringList WorkPictures() { return QDir(work.path()).entryList({"pRnd_*"}, QDir::Files); }

    QTemporaryDir folder, work;
    // Members are built in declaration order, so `work` already exists when this reads its path.
    ScopedChange<QString> workFolder{BookWorkFolder, work.path()};
    ScopedChange<SettingInt16> width{DefaultPictureWidth, 200};
};

TEST_F(Pictures, ADroppedPictureStandsBesideTheElement)
{
    struct Case
    {
        const char *name;
        std::function<HtmlElement()> target;
        bool before;
    };
    const Case cases[] = {
        {"before a paragraph with text", [&] { return Element("<DIV align=justify>", "Look"); }, true},
        {"after an empty line", [&] { return Element("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>"); }, false},
        // The hit test finds only the body on a line break between the book's elements.
        {"after a line break of the body", [&] { return BodyBr(1); }, false},
    };
    for (const Case &c : cases) {
        // The target's HTML is taken with line ends removed, because the body is compared the same
        // way.
        const QString targetHtml = c.target().outerHTML().remove(CrLf);
        bool placed = false;
        Drop(folder.filePath("in.jpg"), c.target(), placed);
        ASSERT_TRUE(placed) << c.name;
        const QStringList copies = WorkPictures();
        ASSERT_EQ(copies.size(), 1) << c.name;
        EXPECT_TRUE(copies[0].endsWith(".jpg"));
        // The picture must arrive as a centred DIV holding an IMG with the copy's file name and
        // the scaled size. It must sit directly before or directly after the target's HTML.
        const QString division = "<DIV align=center><IMG align=baseline border=0 hspace=0 vspace=0 src=\"" + copies[0]
            + "\" style=\"HEIGHT: 150px; WIDTH: 200px;\"></DIV>";
        const QString body = Doc().body().innerHTML().remove(CrLf);
        EXPECT_TRUE(body.contains(c.before ? division + targetHtml : targetHtml + division))
            << c.name << "\n" << body.mid(body.indexOf("<IMG align") - 30, 260).toStdString();
        EXPECT_FALSE(body.contains("GH[[")) << c.name;
        // A placed picture clears BookSaved. In the refused case below it stays set.
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectOneUndoRestores(c.name);
        // Deleting the copy before the next row keeps the expected count at exactly one per row.
        QFile::remove(work.filePath(copies[0]));
        Rebase();
    }
}

TEST_F(Pictures, AnUnreadablePictureIsRefused)
{
    QFile text(folder.filePath("bad.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Text bytes saved under a ".jpg" name: the extension alone does not get the file accepted.
    text.write("not a picture");
    text.close();
    bool placed = true;
    const QString shown = Drop(text.fileName(), Element("<DIV align=justify>", "Look"), placed);
    EXPECT_FALSE(placed);
    EXPECT_TRUE(shown.contains("cannot insert the picture:")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("bad.jpg"));
    ExpectBody(bodyBefore, "unreadable");
    // The refusal leaves the body unchanged, the book still saved and no copy in the work folder.
    EXPECT_TRUE(BookSaved);
    EXPECT_TRUE(WorkPictures().isEmpty());
}

TEST_F(Pictures, DoubleClickChain)
{
    int opened = 0, exported = 0;
    // The hooks count opens and exports instead of showing windows. They are removed again at the
    // end of the test.
    InstallPictureWindowHooks({[&] { ++opened; }, [&] { ++exported; }});
    HtmlElement picture = Element("<IMG");
    struct Case
    {
        const char *name;
        QString id, node, selectionType;
        bool ctrl;
        bool inline_, control;
        int opened, exported;
    };
    // Only the IMG with id "_InLineImg_" is taken by EditPictureOnDblClick. Every other row goes
    // on to SelectClickedControl. There, an IMG control selection opens the picture, or exports it
    // when Ctrl is held, while a TABLE or a text selection opens nothing.
    const Case cases[] = {
        {"an inline picture", "_InLineImg_", "IMG", "None", false, true, true, 1, 0},
        {"another picture", "", "IMG", "Control", false, false, true, 1, 0},
        {"another picture with Ctrl", "", "IMG", "Control", true, false, true, 0, 1},
        {"a table", "", "TABLE", "Control", false, false, true, 0, 0},
        {"text", "", "DIV", "Text", false, false, false, 0, 0},
    };
    for (const Case &c : cases) {
        opened = exported = 0;
        // One element is reused for every row, with only its id changed.
        picture.setId(c.id);
        EXPECT_EQ(EditPictureOnDblClick(Context(), c.node, picture), c.inline_) << c.name;
        if (!c.inline_) {
            EXPECT_EQ(SelectClickedControl(Context(), c.node, c.selectionType, c.ctrl, QPoint()), c.control) << c.name;
        }
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(exported, c.exported) << c.name;
    }
    InstallPictureWindowHooks({});
}

TEST_F(Pictures, DoubleClickSelectsAPicturesOwnLineOnly)
{
    const auto clickOn = [&](const HtmlElement &picture) {
        Reveal(picture);
        // The caret is first put elsewhere, so a collapsed selection after the click shows that
        // the click selected nothing.
        Select(CaretIn("snow"));
        // The point lies two pixels inside the picture. The body's scroll offset is subtracted to
        // turn the document offset into a point in the view.
        SelectPictureUnderMouse(Context(), QPoint(picture.offsetLeft() + 2,
                                                  picture.offsetTop() + 2 - Doc().body().scrollTop()));
    };
    HtmlElement alone = Element("<IMG");
    clickOn(alone);
    TextRange selected = Sel().createRange();
    // For a picture alone on its line, the selection covers that line's element, its parent.
    EXPECT_EQ(selected.parentElement().sourceIndex(), alone.parentElement().sourceIndex());
    EXPECT_TRUE(selected.htmlText().contains("<IMG")) << selected.htmlText().toStdString();

    // A picture inside a paragraph with text is added. Clicking it must leave the selection
    // collapsed.
    Element("<DIV align=justify>", "Look, the river").insertAdjacentHTML("beforeEnd", "<IMG src=river.jpg> and on");
    Settle();
    HtmlElement beside = Element("<DIV align=justify>", "Look, the river").children().item(0);
    ASSERT_EQ(beside.tagName(), "IMG");
    clickOn(beside);
    EXPECT_TRUE(Sel().createRange().isCollapsed());
}

TEST_F(Pictures, PicturePathsAreRepairedInTheirOwnTag)
{
    QDir(work.path()).mkpath("sub");
    QImage(4, 4, QImage::Format_RGB32).save(work.filePath("sub/moved.png"));
    QImage(4, 4, QImage::Format_RGB32).save(folder.filePath("beside.png"));
    ScopedChange<QString> input(InputFileFolder, folder.path() + "/");
    const QString existing = folder.filePath("in.jpg");
    struct Case
    {
        const char *name;
        QString html, expected;
    };
    // The first three rows keep an existing path, find the file in a subfolder of the work folder,
    // and find it beside the input file. Only the IMG src changes, even when another tag's
    // attribute holds the same name. An unquoted src gets the full path without quotes. A name
    // found nowhere is left as it is.
    const Case cases[] = {
        {"an existing file", "<IMG src=\"" + existing + "\">", "<IMG src=\"" + existing + "\">"},
        {"moved into a subfolder of the work folder", "<IMG src=\"moved.png\">",
         "<IMG src=\"" + work.filePath("sub/moved.png") + "\">"},
        {"found beside the input file", "<IMG src=\"beside.png\">", "<IMG src=\"" + folder.filePath("beside.png") + "\">"},
        {"only inside the tag", "<A title=beside.png></A><IMG src=beside.png>",
         "<A title=beside.png></A><IMG src=" + folder.filePath("beside.png") + ">"},
        {"found nowhere", "<IMG src=\"none.png\">", "<IMG src=\"none.png\">"},
    };
    for (const Case &c : cases) {
        QString html = c.html;
        FixImageSourcePaths(html);
        EXPECT_EQ(html.toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST_F(Pictures, FoundTextIsCentred)
{
    const int view = Doc().body().offsetHeight();
    Doc().body().setScrollTop(0);
    TextRange range = Over("Look");
    const int top = range.offsetTop() + Doc().body().clientTop();
    ScrollRangeIntoView1(range, Doc());
    Settle();
    // The expected scroll puts the range's top half a view below the top of the view, and never
    // below 0. With a top of 900 and a view of 600 the scroll is 600. With a top of 200 it is
    // max(0, -100) = 0.
    EXPECT_EQ(Doc().body().scrollTop(), std::max(0, int(std::nearbyint(top - view / 2.0))));
}
