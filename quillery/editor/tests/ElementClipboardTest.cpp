/*
 * Exercises copying, cutting, drag start and formatted pasting of book elements on the test book
 * set up by StructureEditingView. Each copy or paste runs inside Press with its key code. A test
 * then checks the body markup, the program's own "LW" clipboard format and BookSaved, and uses
 * ExpectOneUndoRestores to check that a single undo brings the body back; Rebase is called before
 * the next case. Content from other programs is built as QMimeData holding HTML and plain text,
 * and the tests check what markup, pictures and messages come out of it. BookWorkFolder and
 * UrlPrefixes are overridden through ScopedChange where pictures are copied.
 */
#include "quillery/editor/ElementClipboard.h"
#include "quillery/editor/FormattedPaste.h"

#include "StructureEditingView.h"
#include "platform/clipboard/LwClipboard.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TreeDepth.h"
#include "platform/web/HtmlInputBounds.h"
#include "platform/webview/LayoutEngine.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Key code passed to Press for copy and cut. The paste helper passes 'V' directly.
constexpr int VkC = 'C';

// The clipboard data stored under the "LW" format, or an empty string when there is none. Tests
// use it to tell whether a copy or cut wrote the own format.
QString OwnFormat()
{
    bool found = false;
    const QVariant value = GetClipboardDataOwner(QStringLiteral("LW"), found);
    return found ? value.toString() : QString();
}
} // namespace

class ElementClipboard : public StructureEditingView
{
protected:
    void SetUp() override
    {
        StructureEditingView::SetUp();
        // Every test starts with an empty system clipboard, so no copy or paste sees data left by
        // an earlier test.
        QGuiApplication::clipboard()->clear();
    }
    void CopyCut(bool cut, bool forDrag = false)
    {
        // cut chooses cutting over copying. forDrag fills the drag payload instead of the
        // clipboard, as DragStartLeavesTheClipboard checks.
        Press(VkC, [&] { CopyCutSelectionToClipboard(Context(), cut, forDrag); });
    }
    void Paste(bool asText = false, bool dragged = false)
    {
        Press('V', [&] { PasteClipboardFormatted(Context(), asText, dragged); });
    }
    // Each call searches the document afresh, so after an edit it returns the element that is
    // there now.
    HtmlElement Snow() { return Element("<DIV align=justify>", "The snow"); }
    HtmlElement Look() { return Element("<DIV align=justify>", "Look"); }
    // Pastes, and gives the text of the message shown after it ("" for none).
    QString PasteTold()
    {
        QString told;
        // The answer is queued before pasting, so a dialog shown during the paste is read and
        // rejected instead of blocking the test. The texts of all its labels are joined.
        AnswerNextModal([&](QDialog *window) {
            for (QLabel *label : window->findChildren<QLabel *>())
                told += label->text();
            window->reject();
        });
        Paste();
        // An empty result means no dialog used the answer, or the dialog's labels were empty. The
        // queue is cleared so the answer cannot reach a dialog in a later step.
        if (told.isEmpty())
            ClearModalAnswers();
        return told;
    }
    // Fills the clipboard as another program would: HTML only when given, plain text always. The
    // clipboard takes ownership of the QMimeData.
    void SetClipboard(const QString &html, const QString &text)
    {
        auto *mime = new QMimeData;
        if (!html.isEmpty())
            mime->setHtml(html);
        mime->setText(text);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
};

TEST_F(ElementClipboard, CopyOfAParagraphLeavesTheBook)
{
    Select(ElementsRange(Snow(), Snow()));
    CopyCut(false);
    // Copying a whole paragraph puts its outerHTML under the own format, and also fills the system
    // HTML and plain text.
    EXPECT_EQ(OwnFormat(), Snow().outerHTML());
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(mime->hasHtml());
    EXPECT_TRUE(mime->text().contains("The snow melted early"));
    // A copy edits nothing, so the body is unchanged and the book stays saved.
    ExpectBody(bodyBefore, "copy");
    EXPECT_TRUE(BookSaved);
}

TEST_F(ElementClipboard, CutByKind)
{
    struct Case
    {
        const char *name;
        std::function<TextRange()> range;
        QString removed, kept;
    };
    // Each expected body comes from replacing the removed markup in the baseline with the kept
    // markup. For two whole paragraphs, that is their CrLf-stripped outerHTMLs joined and replaced
    // by nothing.
    const Case cases[] = {
        {"two paragraphs", [&] { return ElementsRange(Snow(), Look()); },
         Snow().outerHTML().remove(CrLf) + Look().outerHTML().remove(CrLf), ""},
        // The blank the engine turned into a non-breaking space is a blank again.
        {"words inside a paragraph", [&] { return Over("early"); }, "</B> early that", "</B>  that"},
    };
    for (const Case &c : cases) {
        const QString expected = QString(bodyBefore).replace(c.removed, c.kept);
        Select(c.range());
        Reveal(Snow());
        CopyCut(true);
        ExpectBody(expected, c.name);
        // A cut changes the book, so BookSaved turns false, and the cut content also reaches the
        // own format.
        EXPECT_FALSE(BookSaved) << c.name;
        EXPECT_FALSE(OwnFormat().isEmpty()) << c.name;
        // One undo must bring the body back, so each cut has to form a single undo unit.
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(ElementClipboard, DragStartLeavesTheClipboard)
{
    SetClipboard({}, "another program's text");
    Select(ElementsRange(Snow(), Snow()));
    // A copy for dragging must leave another program's clipboard text in place and write no own
    // format. It puts the paragraph's outerHTML in the drag payload, which is cleared afterwards
    // so it cannot reach later tests.
    CopyCut(false, true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "another program's text");
    EXPECT_TRUE(OwnFormat().isEmpty());
    EXPECT_EQ(CurrentDragPayload().html, Snow().outerHTML());
    ClearDragPayload();
}

TEST_F(ElementClipboard, PastePlacement)
{
    const QString block = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Pasted.</DIV>";
    const QString snow = Snow().outerHTML().remove(CrLf);
    const QString snowInner = Snow().innerHTML().remove(CrLf);
    struct Case
    {
        const char *name;
        std::function<TextRange()> caret;
        QString data;
        QString expectedSnow;
    };
    // The offset -4 moves the caret back past the indent to the paragraph's very start, where the
    // inline case's expected markup puts the pasted run right after the opening tag. The offset 6
    // passes the five characters of "year." and the note number 1 after it, which ends the
    // paragraph.
    const Case cases[] = {
        {"block at the start", [&] { return CaretIn("The snow", -4); }, block, block + snow},
        {"inline at the start", [&] { return CaretIn("The snow", -4); }, "<B>x</B>",
         QString(snow).replace("justify>", "justify><B>x</B>")},
        {"block at the end", [&] { return CaretIn("year.", 6); }, block, snow + block},
        {"inline at the end", [&] { return CaretIn("year.", 6); }, "<B>x</B>",
         QString(snow).replace("1</A></DIV>", "1</A><B>x</B></DIV>")},
        {"inline in the middle", [&] { return CaretIn("early"); }, "<B>x</B>",
         QString(snow).replace("</B> early", "</B> <B>x</B>early")},
    };
    for (const Case &c : cases) {
        // The data goes straight into the own format, so the paste reads the editor's own markup
        // rather than another program's HTML.
        SetLwClipboardData("LW", c.data, false, false);
        Select(c.caret());
        Reveal(Snow());
        Paste();
        // The block cases put the pasted block beside the paragraph. The inline cases put the run
        // inside it, and in the middle a space stays before the inserted run.
        QString expected = QString(bodyBefore).replace(snow, c.expectedSnow);
        ExpectBody(expected, c.name);
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
    (void)snowInner;
}

TEST_F(ElementClipboard, BlocksSplitAParagraph)
{
    const QString block = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Pasted.</DIV>";
    SetLwClipboardData("LW", block, false, false);
    Select(CaretIn("early"));
    Reveal(Snow());
    Paste();
    EXPECT_FALSE(Doc().getElementById("NewElem"));
    const QString body = Doc().body().innerHTML().remove(CrLf);
    // A block pasted in mid-paragraph splits it. The first half ends after the bold word, the
    // block follows, and the second half starts a new justified paragraph with its own indent.
    EXPECT_TRUE(body.contains("The snow <B>melted</B></DIV>" + block + "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;early"))
        << body.toStdString();
    ExpectOneUndoRestores("split");
}

TEST_F(ElementClipboard, BlocksSplitEveryKindOfElementKeepingEveryWord)
{
    const QString author
        = "<SPAN id=txtaut><FONT color=#A52A2A><DIV align=justify>" + Indent + "%1</DIV></FONT></SPAN>";
    // The verse and the cite get a text author of their own.
    Element("<DIV align=justify>", "Spring.").insertAdjacentHTML("afterEnd", author.arg("Old song"));
    Element("<DIV align=justify>", "A quoted letter.").insertAdjacentHTML("afterEnd", author.arg("Their mother"));
    Rebase();
    const QString block = "<DIV align=justify>" + Indent + "Pasted.</DIV>";
    // Every word, in order, with the pasted one between the halves.
    auto words = [](const QString &text) {
        QString kept;
        for (const QChar c : text) {
            if (!c.isSpace())
                kept += c;
        }
        return kept;
    };
    // The second half is an element of the first one's kind, right after the pasted block.
    const struct
    {
        const char *name;
        QString word;
        int offset;
        QString kind;
    } cases[] = {
        {"text author of an epigraph", "Proverb", 3, "<SPAN id=epigraph>"},
        {"text author of a verse", "Old song", 4, "<SPAN id=verse>"},
        {"text author of a cite", "Their mother", 6, "<SPAN id=cite>"},
        {"paragraph of an epigraph", "First line", 6, "<SPAN id=epigraph>"},
        {"line of a verse", "the ice is gone", 8, "<SPAN id=verse>"},
        {"paragraph of a cite", "A quoted letter", 2, "<SPAN id=cite>"},
        {"centred line", "A centred line", 2, "<DIV align=center>"},
        {"subtitle", "The thaw", 4, "<SPAN id=subtitle>"},
        {"note", "The note", 4, "<SPAN id=NoteBlock>"},
    };
    for (const auto &c : cases) {
        SetLwClipboardData("LW", block, false, false);
        // The book's text with "Pasted." inserted into the target at the caret offset. For
        // example, "Proverb" at offset 3 becomes "ProPasted.verb".
        const QString expected
            = words(Doc().body().innerText())
                  .replace(words(c.word), words(c.word.left(c.offset) + "Pasted." + c.word.mid(c.offset)));
        // Counted before the paste, because the split must add exactly one element of this kind.
        const int kindsBefore = bodyBefore.count(c.kind);
        Select(CaretIn(c.word, c.offset));
        // Element with "<DIV" and the word finds the innermost DIV that holds the word, and Reveal
        // scrolls it into the view.
        Reveal(Element("<DIV", c.word));
        Paste();
        EXPECT_EQ(words(Doc().body().innerText()).toStdString(), expected.toStdString()) << c.name;
        const QString body = Doc().body().innerHTML().remove(CrLf);
        // The new half, of the first half's kind, must follow the pasted block directly.
        EXPECT_TRUE(body.contains(block + c.kind)) << c.name;
        EXPECT_EQ(body.count(c.kind), kindsBefore + 1) << c.name;
        EXPECT_FALSE(Doc().getElementById("NewElem")) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(ElementClipboard, ClickedElementIsReplaced)
{
    SetLwClipboardData("LW", QStringLiteral("new words"), false, false);
    Select(ElementsRange(Look(), Look()));
    // These globals mimic a click having selected the paragraph, and ScopedChange restores them
    // when the test ends.
    ScopedChange<bool> clicked(ElementSelectedByClick, true);
    ScopedChange<int> current(CurrentElementIndex, Look().sourceIndex());
    const QString look = Look().outerHTML().remove(CrLf);
    Paste();
    // Plain text replaces a clicked element wholly, becoming a new indented justified paragraph,
    // and the click flag is cleared.
    ExpectBody(QString(bodyBefore).replace(look, "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;new words</DIV>"),
               "clicked");
    EXPECT_FALSE(ElementSelectedByClick);
    ExpectOneUndoRestores("clicked");
    Rebase();

    // A caret after the clicked element was cut: the element now at its index stays.
    ElementSelectedByClick = true;
    CurrentElementIndex = Look().sourceIndex();
    Select(CaretIn("year."));
    Paste();
    EXPECT_TRUE(Doc().body().innerHTML().contains("Look, the river!"));
    ExpectOneUndoRestores("stale click");
    Rebase();

    // The same selection made by dragging: the words go into the paragraph.
    ElementSelectedByClick = true;
    Select(ElementsRange(Look(), Look()));
    // With dragged set, the same selection counts as dragged rather than clicked. Only the undo is
    // checked here.
    Paste(false, true);
    ExpectOneUndoRestores("dragged");
}

TEST_F(ElementClipboard, NothingToPasteChangesNothing)
{
    Select(CaretIn("early"));
    Paste();
    ExpectBody(bodyBefore, "empty clipboard");
    // An empty clipboard makes no undo unit and leaves the book saved.
    EXPECT_EQ(UnitsMade(), 0);
    EXPECT_TRUE(BookSaved);
}

TEST_F(ElementClipboard, PasteAsTextTakesThePlainText)
{
    Select(ElementsRange(Snow(), Snow()));
    CopyCut(false);
    Select(CaretIn("early"));
    Paste(true);
    const QString body = Doc().body().innerHTML();
    EXPECT_FALSE(body.contains("&lt;DIV"));
    // As text, the copied paragraph goes in at the caret without markup: the note number 1 runs
    // straight into the word the caret stood before.
    EXPECT_TRUE(body.contains("The snow melted early that year.1early")) << body.toStdString();
}

TEST_F(ElementClipboard, APageFromAnotherProgramBecomesBookMarkup)
{
    QTemporaryDir page, work;
    ScopedChange<QString> workFolder(BookWorkFolder, work.path());
    ScopedChange<QStringList> prefixes(UrlPrefixes, {"http:/", "https:/", "ftp:/"});
    QFile gif(page.filePath("dot.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    // Writes fixed bytes as dot.gif. Its copy in the work folder must load as an image.
    gif.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    gif.close();
    QFile fake(page.filePath("x.jpg"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // A file named as a JPEG that holds only text. The paste must leave it out and name it in its
    // message.
    fake.write("text, no picture");
    fake.close();
    const QString url = QUrl::fromLocalFile(page.path()).toString();
    // The page mixes a bold run, a link to an in-page anchor, a picture with display attributes
    // plus an onclick and a srcset, a missing local picture, a remote picture and the fake JPEG.
    SetClipboard("<html><body><p>First <b>bold</b> <a href=\"#n\">to note</a></p>"
                 "<p><a name=n>Note</a> <img src=\"" + url + "/dot.gif\" align=\"right\" border=\"1\" width=\"9\" "
                 "title=\"A dot\" onclick=\"steal()\" srcset=\"http://example.org/big.png 2x\"> <img src=\"" + url + "/gone.png\">"
                 " <img src=\"http://example.org/w.png\"> <img src=\"" + url + "/x.jpg\"></p></body></html>",
                 "First bold");
    Select(CaretIn("year."));
    Reveal(Snow());
    // The text named like a picture stays out, and the user is told.
    EXPECT_TRUE(PasteTold().endsWith(": x.jpg"));
    const QString body = Doc().body().innerHTML().remove(CrLf);
    // Exactly one copy is made, from dot.gif. The missing picture and the text-only file make
    // none.
    const QStringList copies = QDir(work.path()).entryList({"pRnd_*.bmp"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << body.toStdString();
    EXPECT_FALSE(QImage(work.filePath(copies[0])).isNull());
    // The picture keeps how it is shown; nothing that runs or names another address.
    EXPECT_TRUE(body.contains("<IMG src=\"" + copies[0] + "\" align=right border=1 width=9 title=\"A dot\">"))
        << body.toStdString();
    EXPECT_FALSE(body.contains("steal")) << body.toStdString();
    EXPECT_FALSE(body.contains("big.png")) << body.toStdString();
    // The missing local picture and the remote picture keep their addresses in the markup.
    EXPECT_TRUE(body.contains("gone.png"));
    EXPECT_TRUE(body.contains("http://example.org/w.png"));
    EXPECT_FALSE(body.contains("x.jpg"));
    EXPECT_TRUE(body.contains("<B>bold</B>"));
    // The anchor name is renamed to aRan_ followed by ten digits. Two occurrences of that name
    // prove that the link and the anchor got the same new name.
    static const QRegularExpression renamed("aRan_\\d{10}");
    const QString name = renamed.match(body).captured();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(body.count(name), 2) << body.toStdString();
    EXPECT_FALSE(BookSaved);
    ExpectOneUndoRestores("page from outside");
}

// A pasted page's comments go whole, also one holding ">", and a "<!--"
// inside an attribute value opens none: every line of talk comes in.
TEST_F(ElementClipboard, PastedCommentsGoWholeAndAttributesOpenNone)
{
    SetClipboard(QString::fromUtf8("<html><body><!--StartFragment-->"
                                   "<p class=\"talk\" title=\"<!--\">— Так ты кусаться, окаянная? — слышит вдруг Очумелов.</p>"
                                   "<!-- a note > with a bracket --><p>— Ребята, не пущай ее!</p>"
                                   "<!--EndFragment--></body></html>"),
                 QString::fromUtf8("— Так ты кусаться, окаянная?"));
    Select(CaretIn("year."));
    Reveal(Snow());
    Paste();
    const QString body = Doc().body().innerHTML();
    for (const char *kept : {"Так ты кусаться, окаянная?", "слышит вдруг Очумелов.", "Ребята, не пущай ее!"})
        EXPECT_TRUE(body.contains(QString::fromUtf8(kept))) << kept << " in " << body.toStdString();
    // No text of any comment and no escaped comment marker may reach the body.
    for (const char *gone : {"bracket", "--&gt;", "&lt;!"})
        EXPECT_FALSE(body.contains(QLatin1String(gone))) << gone << " in " << body.toStdString();
}

// A page whose blocks nest thousands deep after a style sheet in math, or
// in a title or after plain text in svg (where the parser reads markup),
// pastes whole as one step: every word comes in, the book's tree stays
// within the parsed depth below the paragraph, and the book is laid out.
TEST_F(ElementClipboard, APastedPageNestedThousandsDeepInSvgOrMathComesInWhole)
{
    for (const char *open : {"<math><style>", "<svg><title>", "<svg><plaintext>"}) {
        SCOPED_TRACE(open);
        QString page = QStringLiteral("<html><body><!--StartFragment--><p>Вставка.</p>") + QLatin1String(open);
        // Each of the 6500 unclosed divs inside the foreign element carries one word, so every
        // word must arrive even though the tree is cut down in depth.
        for (int i = 0; i < 6500; ++i)
            page += QStringLiteral("<div>слово ");
        SetClipboard(page + QStringLiteral("<!--EndFragment--></body></html>"), QStringLiteral("Вставка."));
        Select(CaretIn("year."));
        Reveal(Snow());
        Rebase();
        Paste();
        EXPECT_EQ(Doc().body().innerText().count(QStringLiteral("слово")), 6500);
        EXPECT_LE(DepthBelow(*Doc().body().node()), HtmlInputBounds::MaxTreeDepth + 8);
        // A positive document height shows that the book was laid out after the deep paste.
        EXPECT_GT(view.layout().documentSize().height(), 0);
        ExpectOneUndoRestores(open);
    }
}

// A page's local pictures come in as the book takes them, by what their files
// hold: an address's query or fragment names no file ("q.png?v=2" is "q.png"),
// a PNG named ".webp" comes in as a PNG; a WebP, TIFF or SVG picture, which the
// book cannot show, stays out and is named after the paste.
TEST_F(ElementClipboard, APastedPageBringsThePicturesTheBookTakesAndNamesTheRest)
{
    QTemporaryDir page, work;
    ScopedChange<QString> workFolder(BookWorkFolder, work.path());
    ScopedChange<QStringList> prefixes(UrlPrefixes, {"http:/", "https:/", "ftp:/"});
    // Distinct widths tell the copies apart: 7 pixels for q.png, and 9 for photo.webp, which is
    // saved with PNG content despite its name.
    ASSERT_TRUE(QImage(7, 3, QImage::Format_RGB32).save(page.filePath("q.png")));
    ASSERT_TRUE(QImage(9, 3, QImage::Format_RGB32).save(page.filePath("photo.webp"), "PNG"));
    for (const char *other : {"other.webp", "other.tif", "other.svg"})
        ASSERT_TRUE(QFile::copy(QString(LW_TEST_DATA "/pictures/") + other, page.filePath(other)));
    const QString url = QUrl::fromLocalFile(page.path()).toString();
    QString pictures;
    // The three q.png addresses differ only in a query or fragment, so each must give a copy of
    // the same 7-pixel-wide picture.
    for (const char *src : {"q.png?v=2", "q.png?", "q.png#frag", "photo.webp", "other.webp", "other.tif", "other.svg"})
        pictures += "<img src=\"" + url + "/" + src + "\"> ";
    SetClipboard("<html><body><p>Pictures: " + pictures + "the end.</p></body></html>", "Pictures: the end.");
    Select(CaretIn("year."));
    Reveal(Snow());
    const QString told = PasteTold();
    EXPECT_TRUE(told.startsWith("3 picture(s) of the page left out: ")) << told.toStdString();
    EXPECT_TRUE(told.endsWith(": other.webp, other.tif, other.svg")) << told.toStdString();
    const QString body = Doc().body().innerHTML().remove(CrLf);
    const qsizetype pasted = body.indexOf("Pictures: ");
    ASSERT_GE(pasted, 0) << body.toStdString();
    static const QRegularExpression picture("<IMG src=\"([^\"]+)\">");
    QList<int> widths;
    // Only IMG tags between "Pictures: " and "the end." are read, so pictures elsewhere in the
    // book are not counted.
    for (auto it = picture.globalMatch(body.mid(pasted, body.indexOf("the end.") - pasted)); it.hasNext();) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(name.startsWith("pRnd_") && name.endsWith(".png")) << name.toStdString();
        widths.append(QImage(work.filePath(name)).width());
    }
    // Widths in document order: the three q.png addresses, then photo.webp taken as a PNG. The
    // three pictures the book cannot show produce no IMG.
    EXPECT_EQ(widths, (QList<int> {7, 7, 7, 9})) << body.toStdString();
    EXPECT_FALSE(body.contains("other.")) << body.toStdString();
    EXPECT_TRUE(body.contains("the end.")) << body.toStdString();
    ExpectOneUndoRestores("pictures of a page");
}
