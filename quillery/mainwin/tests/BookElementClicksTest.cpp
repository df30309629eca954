// Whole book elements reached with the mouse and the keys of the main window:
// Shift+clicks that select elements, Enter in a table cell, the element
// commands in the book's title lines, on empty lines and on page breaks, and
// the non-breaking-space marks.
#include "BookViewFixture.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/pictures/InsertHTMLPicture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace {

const QString FourNbsp = "&nbsp;&nbsp;&nbsp;&nbsp;";

class BookElementClicksTest : public BookViewTest
{
public:
    ScopedChange<SettingInt16> keepFormat {KeepBookFormat, -1};

    void StartOnBook()
    {
        StartOn("Waters.html0",
                ("<HTML><BODY><H2 id=BookAuthor align=center><FONT color=#ff0000><B>Ivan Petrov</B></FONT></H2>"
                 "<H2 id=BookTitle align=center><FONT color=#B90000><B>Spring Waters</B></FONT></H2>"
                 "<DIV align=justify>"
                 + FourNbsp + "The first paragraph.</DIV><DIV align=justify>" + FourNbsp
                 + "The second paragraph.</DIV><DIV align=justify>" + FourNbsp
                 + "The third paragraph.</DIV><TABLE><TBODY><TR><TD>a <B>bold</B> cell</TD></TR></TBODY></TABLE>"
                   "</BODY></HTML>")
                    .toUtf8());
        form->resize(800, 600);
    }
    // The client box of the first occurrence of `text`.
    QRect Box(const QString &text)
    {
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->body());
        EXPECT_TRUE(range.findText(text));
        return range.getBoundingClientRect();
    }
    QPoint At(const QString &text) { return Box(text).center(); }
    // A point beside the end of `text` on its line: a click there puts the caret behind it.
    QPoint JustAfter(const QString &text) { return {Box(text).right() + 4, Box(text).center().y()}; }
    HtmlElement Paragraph(const QString &text)
    {
        const ElementCollection all = form->FileDoc->all();
        for (int i = 0; i < all.length(); ++i) {
            if (all.item(i).tagName() == "DIV" && all.item(i).innerText().contains(text))
                return all.item(i);
        }
        return {};
    }
    QString TextOf(const HtmlElement &first, const HtmlElement &last)
    {
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(first);
        TextRange end = range.duplicate();
        end.moveToElementText(last);
        range.setEndPoint("EndToEnd", end);
        return range.text();
    }
    QString Selected() { return selectionOf(*form->FileDoc).createRange().text(); }
    QString SymNum() { return form->StatusPanel("SymNum")->text(); }
    HtmlElement ElementAfter(const QString &id) { return ElementAfter(form->FileDoc->getElementById(id)); }
    HtmlElement ElementAfter(const HtmlElement &element)
    {
        return form->FileDoc->all().item(element.sourceIndex() + element.all().length() + 1);
    }
    // The tags of an element's children, each with its id: "P#one BR HR".
    static QString ChildTags(const HtmlElement &parent)
    {
        QStringList tags;
        const ElementCollection children = parent.children();
        for (int i = 0; i < children.length(); ++i) {
            const HtmlElement child = children.item(i);
            tags << child.tagName() + (child.id().isEmpty() ? QString() : "#" + child.id());
        }
        return tags.join(' ');
    }
    // A web page opened as it is, with its own markup: the book's format is
    // neither kept nor redone.
    void OpenPageAsItIs(const QString &name, const QByteArray &page)
    {
        StartOn("Start.html0", "<HTML><BODY><DIV align=justify>start</DIV></BODY></HTML>");
        form->resize(800, 600);
        const ScopedChange<SettingInt16> keep(KeepBookFormat, 0), redo(ReformatHtml, 0);
        Write(Path("books/" + name), page);
        const int before = loads;
        QString path = Path("books/" + name);
        form->Show_book(path);
        ASSERT_TRUE(WaitForLoad(form, before));
        form->HTMLread->setFocus();
    }
};

} // namespace

TEST_F(BookElementClicksTest, ShiftClicksSelectWholeElementsAndReportAMixture)
{
    StartOnBook();
    const HtmlElement first = Paragraph("first"), second = Paragraph("second"), third = Paragraph("third");

    Click(At("first"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), TextOf(first, first));
    EXPECT_EQ(SymNum(), "paragraph");
    Click(At("second"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), TextOf(first, second));
    EXPECT_EQ(SymNum(), "mixture");

    // A plain click ends that selection: the next Shift+click begins a new one.
    Click(At("third"));
    Click(At("third"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), TextOf(third, third));
    EXPECT_EQ(SymNum(), "paragraph");
}

TEST_F(BookElementClicksTest, EnterInBoldTextOfACellBreaksTheLineInTheCell)
{
    StartOnBook();
    Click(At("bold"));
    Press(Qt::Key_Return);
    EXPECT_EQ(form->FileDoc->getElementsByTagName("TABLE").length(), 1);
    const HtmlElement cell = form->FileDoc->getElementsByTagName("TD").item(0);
    EXPECT_EQ(cell.innerText().remove(CrLf), "a bold cell");
    EXPECT_EQ(cell.innerHTML().count("<BR id=KeepBr>"), 1) << cell.innerHTML().toStdString();
    EXPECT_TRUE(BodyText().contains("The third paragraph."));
}

// The element commands act in the book's author and title lines as in any other element.
TEST_F(BookElementClicksTest, ElementCommandsActInTheTitleLines)
{
    const struct
    {
        const char *name;
        std::function<void(BookElementClicksTest &)> command;
        QString after;
    } cases[] = {
        {"Alt+X", [](BookElementClicksTest &t) { t.Press(Qt::Key_X, Qt::AltModifier); }, "<HR>"},
        {"Enter at the line's end", [](BookElementClicksTest &t) { t.Press(Qt::Key_Return); },
         "<DIV align=justify>" + FourNbsp + "</DIV>"},
    };
    for (const auto &c : cases) {
        StartOnBook();
        Click(JustAfter("Waters"));
        c.command(*this);
        EXPECT_EQ(ElementAfter("BookTitle").outerHTML(), c.after) << c.name;
        EXPECT_EQ(form->FileDoc->getElementsByTagName("H2").length(), 2) << c.name;
        UnloadForm1();
    }
}

// A web page opened as it is keeps its paragraphs in P, here inside a DIV of
// the page's layout: the element commands act on the paragraph, not on that DIV.
TEST_F(BookElementClicksTest, ElementCommandsActOnThePagesParagraphs)
{
    const QByteArray page = "<HTML><BODY><DIV class=page><P id=one>The first paragraph of the page.</P>"
                            "<P id=two>The second paragraph.</P></DIV></BODY></HTML>";
    const auto elementBefore = [](BookElementClicksTest &t, const QString &id) {
        return t.form->FileDoc->all().item(t.form->FileDoc->getElementById(id).sourceIndex() - 1);
    };
    const struct
    {
        const char *name;
        std::function<void(BookElementClicksTest &)> command;
        std::function<QString(BookElementClicksTest &)> changed;
        QString expected;
    } cases[] = {
        {"Alt+X puts a page break after the paragraph",
         [](BookElementClicksTest &t) { t.Press(Qt::Key_X, Qt::AltModifier); },
         [](BookElementClicksTest &t) { return t.ElementAfter("one").outerHTML(); }, "<HR>"},
        {"a section start goes before the paragraph",
         [](BookElementClicksTest &t) { t.form->MenuItem("MnInsertSectionStart")->trigger(); },
         [&](BookElementClicksTest &t) { return elementBefore(t, "one").parentElement().id(); }, "FbSection"},
        {"Enter at its end opens a paragraph after it",
         [](BookElementClicksTest &t) { t.Press(Qt::Key_Return); },
         [](BookElementClicksTest &t) { return t.ElementAfter("one").outerHTML(); },
         "<DIV align=justify>" + FourNbsp + "</DIV>"},
    };
    for (const auto &c : cases) {
        StartOn("Page.html0", page);
        form->resize(800, 600);
        Click(JustAfter("of the page."));
        c.command(*this);
        EXPECT_EQ(c.changed(*this), c.expected) << c.name << "\n" << BodyHtml().toStdString();
        // The layout DIV is left whole around the paragraphs.
        EXPECT_EQ(form->FileDoc->getElementById("two").parentElement().className(), "page") << c.name;
        UnloadForm1();
    }
}

// A web page opened as it is parts its paragraphs by empty lines (BR), in the
// page's layout DIV and in the body. With the caret on one, Alt+X puts the page
// break and the section-mark menu entry the mark right there, not by the
// paragraph above; a caret just past it (at the start of the next line) acts
// on the next paragraph.
TEST_F(BookElementClicksTest, ElementCommandsOnAnEmptyLineOfAPageActThere)
{
    const QByteArray page = "<HTML><BODY><DIV class=page><P id=one>The first paragraph of the page.</P><BR>"
                            "<P id=two>The second paragraph.</P></DIV>"
                            "<P id=three>A paragraph below the page.</P><BR><P id=four>The last paragraph.</P></BODY></HTML>";
    const auto altX = [](BookElementClicksTest &t) { t.Press(Qt::Key_X, Qt::AltModifier); };
    const auto sectionStart = [](BookElementClicksTest &t) { t.form->MenuItem("MnInsertSectionStart")->trigger(); };
    const struct
    {
        const char *name;
        int emptyLine; // the page's (0) or the body's (1)
        bool justPast;
        std::function<void(BookElementClicksTest &)> command;
        QString layout, body; // the tags of the layout DIV's and the body's children
    } cases[] = {
        {"Alt+X in the layout", 0, false, altX, "P#one BR HR P#two", "DIV P#three BR P#four"},
        {"a section start in the layout", 0, false, sectionStart, "P#one SPAN#FbSection BR P#two", "DIV P#three BR P#four"},
        {"Alt+X in the body", 1, false, altX, "P#one BR P#two", "DIV P#three BR HR P#four"},
        {"a section start in the body", 1, false, sectionStart, "P#one BR P#two", "DIV P#three SPAN#FbSection BR P#four"},
        {"Alt+X just past the empty line", 0, true, altX, "P#one BR P#two HR", "DIV P#three BR P#four"},
    };
    for (const auto &c : cases) {
        OpenPageAsItIs("Page.htm", page);
        const HtmlElement emptyLine = form->FileDoc->getElementsByTagName("BR").item(c.emptyLine);
        ASSERT_TRUE(emptyLine) << c.name;
        Click({30, emptyLine.offsetTop() + emptyLine.offsetHeight() / 2 - form->FileDoc->body().scrollTop()});
        if (c.justPast)
            Press(Qt::Key_Right);
        c.command(*this);
        EXPECT_EQ(ChildTags(form->FileDoc->getElementById("one").parentElement()), c.layout) << c.name;
        EXPECT_EQ(ChildTags(form->FileDoc->body()), c.body) << c.name;
        UnloadForm1();
    }
}

// A page break put at the end of a paragraph of a real story, then a section
// start with the caret moved onto that page break (Left from the next line's
// start): the mark stands before the page break, and in the exported book the
// paragraph above ends the earlier section and the new one begins after it.
TEST_F(BookElementClicksTest, ASectionStartOnAPageBreakLeavesTheParagraphAboveInItsSection)
{
    QFile story(QDir::cleanPath(QStringLiteral(LW_TEST_DATA "/../../../import/tests/data/realtexts/Хамелеон.txt")));
    ASSERT_TRUE(story.open(QIODevice::ReadOnly));
    StartOn("Chameleon.txt", story.readAll());
    form->resize(800, 600);
    const QString above = "Слышен собачий визг", below = "Никак беспорядок";
    Click(JustAfter("собирается толпа."));
    Press(Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(ElementAfter(Paragraph(above)).tagName(), "HR");
    Click({2, Box(below).center().y()});
    Press(Qt::Key_Left);
    form->MenuItem("MnInsertSectionStart")->trigger();
    const HtmlElement mark = form->FileDoc->getElementById("FbSection");
    ASSERT_TRUE(mark);
    EXPECT_EQ(ElementAfter(mark).tagName(), "HR");
    EXPECT_EQ(ElementAfter(Paragraph(above)).id(), "FbSection");

    const QString made = ExportedDuredirBook();
    ASSERT_FALSE(made.isEmpty());
    const auto between = [&](const QString &from, const QString &to) {
        const qsizetype start = made.indexOf(from), end = made.indexOf(to);
        return start >= 0 && end > start ? made.mid(start, end - start) : QString("(not in this order)");
    };
    EXPECT_FALSE(between("Так ты кусаться", above).contains("<section>")) << made.toStdString();
    EXPECT_TRUE(between(above, below).contains("<section>")) << made.toStdString();
}

// Alt+click fills the element properties viewer with the clicked element;
// Ctrl+Alt+click does the same where the desktop keeps Alt+click for itself.
TEST_F(BookElementClicksTest, AltClickShowsTheClickedElementsProperties)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::ControlModifier | Qt::AltModifier}) {
        StartOnBook();
        const HtmlElement second = Paragraph("second");
        Click(At("second"), Qt::LeftButton, modifiers);
        QWidget *viewer = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "ElementPropertiesF" && w->isVisible())
                viewer = w;
        ASSERT_NE(viewer, nullptr);
        const auto box = [viewer](const char *name) { return viewer->findChild<QLineEdit *>(name)->text(); };
        EXPECT_EQ(box("TagT"), "DIV");
        EXPECT_EQ(box("NumT"), QString::number(second.sourceIndex()));
        EXPECT_EQ(box("TopT"), QString::number(second.offsetTop()));
        EXPECT_EQ(box("WidthT"), QString::number(second.offsetWidth()));
        EXPECT_EQ(box("HeightT"), QString::number(second.offsetHeight()));
        EXPECT_EQ(box("xT"), QString::number(At("second").x()));
        viewer->close();
        UnloadForm1();
    }
}

TEST_F(BookElementClicksTest, APictureInsertedInTheTitleLineGoesOnALineAfterIt)
{
    StartOnBook();
    const QString png = Path("river.png");
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(png));
    Click(JustAfter("Waters"));
    Press(Qt::Key_F5);
    ASSERT_TRUE(PictureWindowOpen);
    InsertHtmlPictureWindow &window = InsertHTMLPicture();
    AnswerNextModal([&](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->selectFile(png);
        dialog->accept();
    });
    window.BrowseB_Click();
    window.InLineB->setChecked(false);
    window.ApplyB->click();
    const HtmlElement line = ElementAfter("BookTitle");
    EXPECT_EQ(line.tagName(), "DIV");
    EXPECT_TRUE(line.innerHTML().startsWith("<IMG")) << BodyHtml().toStdString();
    window.close();
}

// A click selects a picture as an object: Ctrl+C puts its tag on the clipboard
// as a copy of text does, Ctrl+V puts it in again at the caret, Ctrl+X takes it
// out, and a drag moves it to where the mouse lets it go; each is one undo step.
TEST_F(BookElementClicksTest, AClickedPictureIsCopiedCutAndDragged)
{
    QDir().mkpath(Path("books"));
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(Path("books/river.png")));
    StartOn("Pictures.html0",
            ("<HTML><BODY><DIV align=justify>" + FourNbsp
             + "Before the <IMG src=\"river.png\" width=40 height=30> river.</DIV><DIV align=justify>" + FourNbsp
             + "The second paragraph.</DIV></BODY></HTML>")
                .toUtf8());
    form->resize(800, 600);
    const auto picture = [this] { return form->FileDoc->getElementsByTagName("IMG").item(0); };
    const auto pictures = [this] { return form->FileDoc->getElementsByTagName("IMG").length(); };
    const auto pictureCentre = [&] {
        const HtmlElement img = picture();
        return QPoint(img.offsetLeft() + img.offsetWidth() / 2, img.offsetTop() + img.offsetHeight() / 2);
    };
    const auto clickPicture = [&] {
        Click(pictureCentre());
        ASSERT_EQ(selectionOf(*form->FileDoc).type(), "Control");
    };
    const QString before = BodyHtml();
    const QPoint afterSecond = JustAfter("second paragraph.");
    QGuiApplication::clipboard()->clear();

    clickPicture();
    Press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->html().contains("<IMG")) << copied->html().toStdString();
    EXPECT_EQ(BodyHtml(), before);
    Click(afterSecond);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pictures(), 2) << BodyHtml().toStdString();
    EXPECT_TRUE(Paragraph("second").innerHTML().contains("<IMG")) << BodyHtml().toStdString();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml(), before);

    clickPicture();
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pictures(), 0) << BodyHtml().toStdString();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->html().contains("river.png"));
    EXPECT_FALSE(BookSaved);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml(), before);

    clickPicture();
    const QPoint from = pictureCentre(), to = afterSecond;
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from + QPoint(10, 2), Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    EXPECT_EQ(pictures(), 1) << BodyHtml().toStdString();
    EXPECT_TRUE(Paragraph("second").innerHTML().contains("river.png")) << BodyHtml().toStdString();
    EXPECT_FALSE(Paragraph("Before").innerHTML().contains("river.png"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml(), before);
}

// A picture on its own centred line takes the line along when it is dragged
// into another paragraph: no empty line stays in the book, and one Ctrl+Z puts
// the line and the picture back.
TEST_F(BookElementClicksTest, APictureMovedOutOfItsOwnLineTakesTheEmptyLineAlong)
{
    QDir().mkpath(Path("books"));
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(Path("books/river.png")));
    StartOn("Pictures.html0",
            ("<HTML><BODY><DIV align=justify>" + FourNbsp
             + "The first paragraph.</DIV><DIV align=center><IMG src=\"river.png\" width=40 height=30></DIV>"
               "<DIV align=justify>"
             + FourNbsp + "The second paragraph.</DIV></BODY></HTML>")
                .toUtf8());
    form->resize(800, 600);
    const auto picture = [this] { return form->FileDoc->getElementsByTagName("IMG").item(0); };
    const auto pictureCentre = [&] {
        const HtmlElement img = picture();
        return QPoint(img.offsetLeft() + img.offsetWidth() / 2, img.offsetTop() + img.offsetHeight() / 2);
    };
    const auto divs = [this] { return form->FileDoc->getElementsByTagName("DIV").length(); };
    const QString before = BodyHtml();
    const QPoint afterSecond = JustAfter("second paragraph.");
    const struct
    {
        const char *name;
        std::function<void()> act;
        const char *holder; // the paragraph that holds the picture after it, or none
    } cases[] = {
        {"a drag",
         [&] {
             const QPoint from = pictureCentre(), to = afterSecond;
             Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
             Mouse(QEvent::MouseMove, from + QPoint(10, 2), Qt::LeftButton);
             Mouse(QEvent::MouseMove, to, Qt::LeftButton);
             Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
         },
         "second"},
    };
    for (const auto &c : cases) {
        Click(pictureCentre());
        ASSERT_EQ(selectionOf(*form->FileDoc).type(), "Control") << c.name;
        c.act();
        EXPECT_EQ(divs(), 2) << c.name << ": " << BodyHtml().toStdString();
        EXPECT_FALSE(BodyHtml().contains("<DIV align=center></DIV>")) << c.name;
        if (c.holder)
            EXPECT_TRUE(Paragraph(c.holder).innerHTML().contains("river.png"))
                << c.name << ": " << BodyHtml().toStdString();
        else
            EXPECT_EQ(form->FileDoc->getElementsByTagName("IMG").length(), 0) << c.name;
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(BodyHtml(), before) << c.name;
    }
}

// Enter after the last word of a chapter title opens an empty paragraph after
// the title and leaves the title whole; Ctrl+V then puts the words in a
// paragraph there, whether they come from another program or from the book.
TEST_F(BookElementClicksTest, EnterAtTheEndOfATitleThenPastePutsTheTextInAParagraph)
{
    const QString title = "<SPAN id=title><DIV align=center><B><FONT color=#001950>Chapter Two</FONT></B></DIV></SPAN>";
    const QString subtitle
        = "<SPAN id=subtitle><DIV align=center><B><FONT color=#007373>A Stranger</FONT></B></DIV></SPAN>";
    const struct
    {
        const char *name;
        std::function<void(BookElementClicksTest &)> copy;
        QString pasted;
    } cases[] = {
        {"text of another program",
         [](BookElementClicksTest &) {
             auto *mime = new QMimeData;
             mime->setText("Pasted words");
             QGuiApplication::clipboard()->setMimeData(mime);
         },
         "Pasted words"},
        {"a word of the book",
         [](BookElementClicksTest &t) {
             TextRange word = selectionOf(*t.form->FileDoc).createRange();
             word.moveToElementText(t.form->FileDoc->body());
             ASSERT_TRUE(word.findText("snow "));
             word.select();
             t.Press(Qt::Key_C, Qt::ControlModifier);
         },
         "snow"},
    };
    for (const auto &c : cases) {
        StartOn("Chapters.html0",
                ("<HTML><BODY><DIV align=justify>" + FourNbsp + "The snow fell.</DIV>" + title + subtitle
                 + "<DIV align=justify>" + FourNbsp + "It melted.</DIV></BODY></HTML>")
                    .toUtf8());
        form->resize(800, 600);
        const QPoint afterTitle = JustAfter("Chapter Two");
        c.copy(*this);
        Click(afterTitle);
        Press(Qt::Key_Return);
        Press(Qt::Key_V, Qt::ControlModifier);
        // The title and the subtitle stay as they were; between them stand only paragraphs, holding the words.
        const QString body = BodyHtml();
        const HtmlElement titleSpan = form->FileDoc->getElementById("title");
        EXPECT_EQ(form->FileDoc->getElementsByTagName("SPAN").length(), 2) << c.name << body.toStdString();
        EXPECT_EQ(titleSpan.innerText().trimmed(), "Chapter Two") << c.name;
        EXPECT_EQ(form->FileDoc->getElementById("subtitle").innerText().trimmed(), "A Stranger") << c.name;
        QString between;
        const Node &titleNode = *titleSpan.node();
        const auto &siblings = titleNode.parent->children;
        for (size_t i = size_t(titleNode.indexInParent()) + 1; i < siblings.size(); ++i) {
            const HtmlElement e(siblings[i].get());
            if (!e)
                continue;
            if (e.id() == "subtitle")
                break;
            EXPECT_EQ(e.tagName() + " " + e.getAttribute("align"), "DIV justify") << c.name << body.toStdString();
            between += e.innerText();
        }
        EXPECT_TRUE(between.contains(c.pasted)) << c.name << body.toStdString();
        UnloadForm1();
    }
}

// Showing the non-breaking spaces is no edit: the book stays saved, and Ctrl+Z
// takes back the edit made before.
TEST_F(BookElementClicksTest, NbspMarksLeaveTheSavedStateAndTheUndoAlone)
{
    StartOnBook();
    const QString original = BodyHtml();
    ASSERT_TRUE(BookSaved);
    form->MenuItem("MnShowNbsp")->trigger();
    EXPECT_TRUE(BodyText().contains(NbspMark));
    form->MenuItem("MnHideNbsp")->trigger();
    EXPECT_TRUE(BookSaved);
    EXPECT_EQ(BodyHtml(), original);

    Click(At("second"));
    Type("ZZ");
    ASSERT_TRUE(BodyText().contains("ZZ"));
    form->MenuItem("MnShowInnerNbsp")->trigger();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(BodyText().contains("ZZ"));
    form->MenuItem("MnHideNbsp")->trigger();
    EXPECT_EQ(BodyHtml(), original);
}

// Undo and redo put back text as it was changed; its non-breaking spaces come
// back as they are shown now, marks or none.
TEST_F(BookElementClicksTest, UndoAndRedoShowTheNbspAsTheMarksStandNow)
{
    const auto show = [](BookElementClicksTest &t) { t.form->MenuItem("MnShowNbsp")->trigger(); };
    const auto hide = [](BookElementClicksTest &t) { t.form->MenuItem("MnHideNbsp")->trigger(); };
    const auto type = [](BookElementClicksTest &t) {
        t.Click(t.At("second"));
        t.Type("ZZ");
    };
    const auto undo = [](BookElementClicksTest &t) { t.Press(Qt::Key_Z, Qt::ControlModifier); };
    const auto redo = [](BookElementClicksTest &t) { t.Press(Qt::Key_Y, Qt::ControlModifier); };
    using Step = std::function<void(BookElementClicksTest &)>;
    const struct
    {
        const char *name;
        std::vector<Step> steps;
        bool marksShown;
        bool typed;
    } cases[] = {
        {"typed hidden, undone shown", {type, show, undo}, true, false},
        {"typed shown, undone hidden", {show, type, hide, undo}, false, false},
        {"typed shown, undone, redone hidden", {show, type, undo, hide, redo}, false, true},
    };
    for (const auto &c : cases) {
        StartOnBook();
        for (const Step &step : c.steps)
            step(*this);
        const QString text = BodyText();
        EXPECT_EQ(text.contains("ZZ"), c.typed) << c.name;
        EXPECT_EQ(text.contains(NbspMark), c.marksShown) << c.name;
        EXPECT_EQ(text.contains(QChar(0xA0)), !c.marksShown) << c.name;
        UnloadForm1();
    }
}
