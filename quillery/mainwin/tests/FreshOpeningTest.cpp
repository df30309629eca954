// What a book opened after another must not inherit from it: the marks of the
// non-breaking spaces, the look of the view for a new empty book, and a locked
// page-number box; and the colour picker's help, which goes with the picker.
#include "BookViewFixture.h"
#include "platform/testing/WaitFor.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/help/HelpForm.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/readerwin/ColourPickerWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>

namespace {

const QByteArray SpacedPage = "<HTML><BODY><DIV id=FirstPar>Once&nbsp;upon a time.</DIV>"
                              "<DIV>My&nbsp;name is Ann.</DIV></BODY></HTML>";

QByteArray LongPage()
{
    QByteArray body;
    for (int i = 1; i <= 300; ++i)
        body += "<DIV>Paragraph number " + QByteArray::number(i) + " of the long book.</DIV>";
    return "<HTML><BODY>" + body + "</BODY></HTML>";
}

// A book as the program writes it: UTF-8, one chapter.
QByteArray ChapterPage(const char *title, const char *text)
{
    return QByteArray("<HTML><HEAD><META content=\"text/html; charset=utf-8\" http-equiv=Content-Type></HEAD><BODY>"
                      "<SPAN id=title><DIV align=center><FONT color=#001950><B>")
        + title + "</B></FONT></DIV></SPAN><DIV align=justify>" + text + "</DIV></BODY></HTML>";
}

class FreshOpeningTest : public BookViewTest
{
public:
    bool OpenAndWait(const QString &path)
    {
        const int before = loads;
        form->New_File_Open();
        QString p = path;
        form->Show_book(p);
        return WaitForLoad(form, before);
    }
};

} // namespace

TEST_F(FreshOpeningTest, OpeningABookHidesTheNbspMarksOfTheLastOne)
{
    StartOn("Story.html0", SpacedPage);
    form->MenuItem("MnShowNbsp")->trigger();
    ASSERT_TRUE(NbspVisible);
    ASSERT_TRUE(BodyText().contains(NbspMark));

    // A refused opening leaves the book on view with its marks.
    QString refused;
    AnswerMessage(refused);
    QString missing = Path("books/Missing.html0");
    form->Show_book(missing);
    EXPECT_TRUE(refused.startsWith("File not found"));
    EXPECT_TRUE(NbspVisible);
    EXPECT_TRUE(NbspMarksShown);
    EXPECT_EQ(ParagraphIndent, NbspMark.repeated(4));

    // The empty line of the next book is written as an indented empty paragraph.
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>Bob's book.</DIV><BR><DIV>The end.</DIV></BODY></HTML>");
    ASSERT_TRUE(OpenAndWait(Path("books/Other.html0")));
    EXPECT_TRUE(BodyText().contains("Bob's book."));
    EXPECT_FALSE(NbspVisible);
    EXPECT_FALSE(NbspMarksShown);
    EXPECT_NE(NbspEntity, NbspMark);
    EXPECT_FALSE(ParagraphIndent.contains(NbspMark));
    EXPECT_FALSE(EmptyParagraphHtml.contains(NbspMark));
    EXPECT_FALSE(BodyHtml().contains(NbspMark));
    EXPECT_FALSE(Read(CurrentHtml0File).contains(NbspMark.toLatin1()));
    EXPECT_TRUE(form->MenuItem("MnShowNbsp")->isEnabled());
}

// The contents caption follows the language of the book on view, not the one
// shown before it, though both are stored in UTF-8.
TEST_F(FreshOpeningTest, TheContentsCaptionFollowsTheBooksLanguage)
{
    const QByteArray russian = ChapterPage("Глава первая", "Был «ясный» холодный апрельский день.");
    StartOn("Russian.html0", russian);
    Write(Path("books/English.html0"), ChapterPage("Chapter One", "It was a “bright” cold day in April."));
    const QString caption = QStringLiteral("<FONT color=#0000ff>%1</FONT>");
    const struct
    {
        const char *book;
        QString caption;
    } cases[] = {
        {"English.html0", caption.arg("Table of Content")},
        {"Russian.html0", caption.arg("СОДЕРЖАНИЕ")},
    };
    for (const auto &c : cases) {
        QSignalSpy refreshed(form->TimerRefreshBookMakers, &QTimer::timeout);
        ASSERT_TRUE(OpenAndWait(Path(QStringLiteral("books/") + c.book)));
        ASSERT_TRUE(refreshed.count() > 0 || refreshed.wait(5000)) << c.book;
        ToolFloatF(form)->ToolbarCorrect_ButtonClick("insert contents");
        EXPECT_TRUE(BodyHtml().contains(c.caption)) << c.book;
    }
    UnloadToolFloatF();
}

TEST_F(FreshOpeningTest, ANewEmptyBookHasTheDefaultLook)
{
    StartOn("Story.html0", SpacedPage);
    // The user's look for the book on view.
    ViewZoom = DefaultViewZoom + 2;
    ViewTextColor = QStringLiteral("#800000");
    ViewBackColor = QStringLiteral("#FFFFC0");
    ViewFontFace = QStringLiteral("Courier New");
    RunCommand(Entries::ApplyReaderPreferences, false);
    ASSERT_EQ(form->FileDoc->fgColor().toLower(), "#800000");

    const int before = loads;
    form->MenuItem("MnEmptyBook")->trigger();
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(ViewZoom, DefaultViewZoom);
    EXPECT_EQ(ViewFontFace, DefaultViewFontFace);
    // Colours as the view and the document spell them: with or without "#", in either case.
    const auto colour = [](QString text) { return text.remove('#').toUpper(); };
    EXPECT_EQ(colour(ViewTextColor), colour(DefaultViewTextColor));
    EXPECT_EQ(colour(ViewBackColor), colour(DefaultViewBackColor));
    EXPECT_EQ(colour(form->FileDoc->fgColor()), colour(DefaultViewTextColor));
    EXPECT_EQ(colour(form->FileDoc->bgColor()), colour(DefaultViewBackColor));
    EXPECT_TRUE(BookSaved) << "the look is the view's, no change of the book";
}

TEST_F(FreshOpeningTest, ThePageNumberBoxTakesANumberAfterALoad)
{
    StartOn("Long.html0", LongPage());
    form->resize(800, 600);
    // The view takes its new height on a later layout pass.
    ASSERT_TRUE(WaitFor([&] {
        RunCommand(Entries::UpdateScrollRangeAndPages);
        return PageCount > 3;
    }));
    Write(Path("books/Other.html0"), LongPage());
    ASSERT_TRUE(OpenAndWait(Path("books/Other.html0")));
    EXPECT_TRUE(Msg().isEmpty());

    // Typed as a user types it: the box is cleared, the number typed, Enter pressed.
    QLineEdit *box = form->PageNumB;
    ASSERT_TRUE(box->isEnabled());
    box->show();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "3");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "3");
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_GT(form->FileDoc->body().scrollTop(), 0);

    // The box still shows the typed page once the window has counted the pages from where the
    // view stands, wherever the page's top edge falls in a line.
    for (const int page : {2, 5, PageCount - 1}) {
        SCOPED_TRACE(page);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(page));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        RunCommand(Entries::UpdatePageCount); // as the window does after the scroll
        EXPECT_EQ(box->text(), QString::number(page));
    }
}

TEST_F(FreshOpeningTest, TheColourPickersHelpGoesWithIt)
{
    StartOn("Story.html0", SpacedPage);
    Write(Path("help/LeafwrightColorsHelpEng.htm"), "<html><body><h2><a name=view>Colours</a></h2></body></html>");
    Write(Path("help/LeafwrightColorsHelpRus.htm"), "<html><body><h2><a name=view>Цвета</a></h2></body></html>");
    form->MenuItem("MnColorsAo")->trigger();
    ColourPickerWindow *picker = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<ColourPickerWindow *>(window); found && found->isVisible())
            picker = found;
    ASSERT_TRUE(picker && picker->HelpB);
    picker->HelpB->click();
    ASSERT_TRUE(HelpForm() && HelpForm()->isVisible());
    EXPECT_EQ(HelpForm()->windowTitle(), "HTML colors \"Quick Help\"");

    picker->close();
    EXPECT_TRUE(WaitFor([] { return !HelpForm() || !HelpForm()->isVisible(); }));
}
