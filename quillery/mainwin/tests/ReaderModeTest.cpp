// Reader mode through the main window: a first run starts in the editor; a
// book read in the reader and closed in the middle opens again in the reader
// on the same line; the tool window's scroll-type button, the covers and the
// page number follow the menus, the mode and the colour picker.
#include "MainWindowTestSupport.h"

#include "platform/forms/ToolbarControl.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/readerwin/AutoScrollWindow.h"
#include "quillery/readerwin/ColourPickerWindow.h"
#include "quillery/readerwin/ReaderPreferencesWindow.h"
#include "quillery/readerwin/SwatchGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <cstdlib>

namespace {

class ReaderModeTest : public BookSessionTest
{
protected:
    static QByteArray LongBook()
    {
        QByteArray html = "<HTML><BODY>";
        for (int i = 0; i < 300; ++i)
            html += "<P>Paragraph " + QByteArray::number(i)
                + " of a long book that the reader pages through, line after line, to its middle.</P>";
        return html + "</BODY></HTML>";
    }
    QString BodyText() const { return form->FileDoc ? form->FileDoc->body().innerText() : QString(); }
    // The text of the line at the top of the page.
    QString TopLineText()
    {
        TextRange range = TextRange::create(*form->FileDoc);
        range.collapse(true);
        range.moveToPoint(0, 0);
        range.expand(QStringLiteral("word"));
        range.moveEnd(QStringLiteral("word"), 3);
        return range.text();
    }
};

TEST_F(ReaderModeTest, AFirstRunStartsInTheEditorAndAReopenedBookInTheReaderOnTheSameLine)
{
    Write(Path("books/Long.html0"), LongBook());
    Start("\"" + Path("books/Long.html0") + "\"");
    EXPECT_FALSE(ReaderMode);
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    ASSERT_TRUE(ReaderMode);
    for (int i = 0; i < 4; ++i)
        RunCommand(Entries::ScrollPageDown);
    ASSERT_TRUE(WaitFor([&] {
        return form->FileDoc->body().scrollTop() > 0 && TopLineText().startsWith(QStringLiteral("Paragraph"));
    })) << TopLineText().toStdString();
    const QString top = TopLineText();
    const int scrollTop = form->FileDoc->body().scrollTop();
    ASSERT_GT(scrollTop, 0);
    CloseAndWait();
    UnloadForm1();

    Start(QString()); // the next start opens the last book
    EXPECT_TRUE(WaitFor([&] { return TopLineText() == top; })) << TopLineText().toStdString();
    EXPECT_TRUE(ReaderMode);
    EXPECT_TRUE(BookSaved); // the marks that kept the place were no edits
    CloseAndWait();
    ReaderMode = false;
}

// A book read to its end opens at its end at the next start, in either mode: a book
// short enough to be laid out before its loading ends keeps its place too.
TEST_F(ReaderModeTest, TheEndOfAShortBookIsWhereTheNextStartOpensIt)
{
    QByteArray html = "<HTML><BODY>";
    for (int i = 0; i < 60; ++i)
        html += "<P>Paragraph " + QByteArray::number(i) + " of a book of a few pages.</P>";
    Write(Path("books/Short.html0"), html + "</BODY></HTML>");
    for (const char *mode : {"LwEditor", "LwReader"}) {
        SCOPED_TRACE(mode);
        Start("\"" + Path("books/Short.html0") + "\"");
        RunCommand(Entries::SwitchEditorReaderMode, QString::fromLatin1(mode));
        Press(Qt::Key_End, Qt::ControlModifier);
        const int end = form->FileDoc->body().scrollTop();
        ASSERT_GT(end, 0);
        CloseAndWait();
        UnloadForm1();

        Start(QString());
        // Stored as a share of the book's height, the place comes back to a pixel.
        EXPECT_TRUE(WaitFor([&] { return std::abs(form->FileDoc->body().scrollTop() - end) <= 1; }))
            << form->FileDoc->body().scrollTop() << " instead of " << end;
        CloseAndWait();
        UnloadForm1();
    }
    ReaderMode = false;
}

// Both notes windows are unloaded by a switch in either direction.
TEST_F(ReaderModeTest, ASwitchUnloadsTheNotesWindows)
{
    Write(Path("books/Long.html0"), LongBook());
    Start("\"" + Path("books/Long.html0") + "\"");
    const auto open = [] {
        QStringList names;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName().startsWith(QLatin1String("BookMarks")))
                names << window->objectName();
        names.sort();
        return names;
    };
    for (const char *mode : {"LwReader", "LwEditor"}) {
        CallEntry(Entries::BookMarksF, FormShow::Owned);
        CallEntry(Entries::BookMarksWbF, FormShow::Owned);
        EXPECT_EQ(open(), QStringList({"BookMarksF", "BookMarksWbF"})) << mode;
        RunCommand(Entries::SwitchEditorReaderMode, QString::fromLatin1(mode));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(open(), QStringList()) << mode;
    }
    CloseAndWait();
    ReaderMode = false;
}

// The scroll-type button of the tool window shows the type after every menu toggle and mode
// switch; a toggle to the page's own paging places the covers at once; a new empty book goes
// over to the browser's own scrolling.
TEST_F(ReaderModeTest, TheScrollTypeButtonAndTheCoversFollowTheMenuAndTheMode)
{
    Write(Path("books/Long.html0"), LongBook());
    Start("\"" + Path("books/Long.html0") + "\"");
    ScrollMode = QStringLiteral("MS");
    CallEntry(Entries::ApplyScrollType);
    ToolFloatFWindow *tool = ToolFloatF(form);
    tool->show();
    QAction *menu = form->MenuItem(QStringLiteral("MnScrollType"));
    ASSERT_TRUE(menu);
    const auto toggle = [&] { menu->trigger(); };
    const auto reader = [] { RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader")); };
    const auto editor = [] { RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwEditor")); };
    const struct
    {
        const char *step;
        std::function<void()> act;
        const char *type;
        int covers; // 1: the bottom cover lies over the cut line, 0: no cover, -1: not looked at
    } steps[] = {
        {"menu in the editor", toggle, "PM", -1},
        {"menu back", toggle, "MS", 0},
        {"to the reader", reader, "PM", 1},
        {"menu in the reader", toggle, "MS", 0},
        {"menu again", toggle, "PM", 1},
        {"to the editor", editor, "MS", 0},
    };
    for (const auto &step : steps) {
        step.act();
        const bool browser = QLatin1String(step.type) == QLatin1String("MS");
        EXPECT_EQ(ScrollMode, QLatin1String(step.type)) << step.step;
        EXPECT_EQ(tool->ToolbarUpDown->Button(0).Value, browser ? 1 : 0) << step.step;
        EXPECT_EQ(tool->ToolbarUpDown->Button(0).Image, browser ? 2 : 1) << step.step;
        if (step.covers >= 0) {
            EXPECT_EQ(!form->BottomScreen->isHidden() && form->BottomScreen->height() > 0, step.covers == 1)
                << step.step;
        }
    }

    toggle(); // the page's own paging, then a new empty book
    ASSERT_EQ(ScrollMode, QLatin1String("PM"));
    const int before = loads;
    form->MenuItem(QStringLiteral("MnEmptyBook"))->trigger();
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(ScrollMode, QLatin1String("MS"));
    EXPECT_TRUE(form->VScroll->isHidden());
    EXPECT_TRUE(form->TopScreen->isHidden());
    EXPECT_TRUE(form->BottomScreen->isHidden());
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Value, 1);
    UnloadToolFloatF();
    CloseAndWait();
}

// The reader's page number takes the book's base font and colours, on a cover over the status
// line; a colour from the picker reaches the covers at once, and a progress colour that shows
// hidden bars ticks "show progress" in the open preferences, which then keep them shown.
TEST_F(ReaderModeTest, TheReaderDecorationsTakeTheBookFontAndThePickedColours)
{
    QByteArray html = "<HTML><BODY text=#202020 bgColor=#FFFFE0>";
    for (int i = 0; i < 100; ++i)
        html += "<P>Line " + QByteArray::number(i) + " of a book with a base font.</P>";
    Write(Path("books/Based.html0"), html + "</BODY></HTML>");
    Write(Path("ColorTable.dat"), "00FF00\r\n#0000FF\r\n");
    Start("\"" + Path("books/Based.html0") + "\"");
    // The book's own base font (the working copy of a book keeps none), into which the reader
    // writes its size: a large one gives the larger number.
    ASSERT_TRUE(form->FileDoc->body().insertAdjacentHTML(QStringLiteral("afterBegin"), QStringLiteral("<BASEFONT size=3>")));
    const QString savedSize = ReaderFontSize;
    ReaderFontSize = QStringLiteral("large");
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    ReaderFontSize = savedSize;
    ASSERT_TRUE(ReaderMode);
    EXPECT_EQ(form->FileDoc->getElementsByTagName(QStringLiteral("BASEFONT")).item(0).getAttribute("size"), "5");
    EXPECT_EQ(form->ArPgNumB->font().pointSize(), 10);
    EXPECT_EQ(form->ArPgNumB->text(), QStringLiteral("- 1 -"));
    // The page number is written in the colour the reader's text shows, not the book's own.
    EXPECT_EQ(form->ArPgNumB->palette().color(QPalette::Text), QColor::fromString(form->FileDoc->fgColor()));
    ASSERT_FALSE(form->ArStatusCover->isHidden());
    EXPECT_EQ(form->ArStatusCover->geometry(), form->Status->rect());
    const QColor readerBack = form->ArStatusCover->palette().color(QPalette::Window);

    HideReadingProgress = -1;
    form->ProgressBlue->hide();
    RunCommand(Entries::ReaderPreferencesF, FormShow::Owned);
    ReaderPreferencesWindow *preferences = form->findChild<ReaderPreferencesWindow *>();
    ASSERT_TRUE(preferences);
    preferences->ShowProgressB->setChecked(false);
    preferences->SetProgressColorB->click();
    ColourPickerWindow *picker = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<ColourPickerWindow *>(window); found && found->isVisible())
            picker = found;
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->SetColorForB->currentText(), QStringLiteral("progress (left)"));
    QTest::mouseClick(picker->grid, Qt::LeftButton, {}, QPoint(8, 6)); // the first swatch
    EXPECT_TRUE(preferences->ShowProgressB->isChecked());
    preferences->close();
    EXPECT_EQ(HideReadingProgress, 0);
    EXPECT_FALSE(form->ProgressBlue->isHidden());

    picker->SetColorForB->setCurrentText(QStringLiteral("background"));
    QTest::mouseClick(picker->grid, Qt::LeftButton, {}, QPoint(20, 6)); // #0000FF
    EXPECT_NE(readerBack, QColor(Qt::blue));
    for (QWidget *cover : {static_cast<QWidget *>(form->ArStatusCover), static_cast<QWidget *>(form->TopScreen),
                           static_cast<QWidget *>(form->BottomScreen)})
        EXPECT_EQ(cover->palette().color(QPalette::Window), QColor(Qt::blue)) << cover->objectName().toStdString();
    EXPECT_EQ(form->ArPgNumB->palette().color(QPalette::Base), QColor(Qt::blue));
    picker->SetColorForB->setCurrentText(QStringLiteral("foreground"));
    QTest::mouseClick(picker->grid, Qt::LeftButton, {}, QPoint(8, 6)); // 00FF00
    EXPECT_EQ(form->ArPgNumB->palette().color(QPalette::Text), QColor(Qt::green));
    picker->close();

    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwEditor"));
    EXPECT_TRUE(form->ArStatusCover->isHidden());
    BookSaved = true; // the colours were tried, not meant to be kept
    CloseAndWait();
    ReaderMode = false;
}

// Ticking "alarm" shows a small alarm picture above the clock, with its tool tip;
// a click on it opens the reader preferences, and the page beside it keeps its clicks.
TEST_F(ReaderModeTest, TheAlarmShowsASmallPictureThatOpensThePreferences)
{
    Write(Path("books/Long.html0"), LongBook());
    Start("\"" + Path("books/Long.html0") + "\"");
    HideReadingProgress = 0;
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    ASSERT_TRUE(ReaderMode);
    RunCommand(Entries::ReaderPreferencesF, FormShow::Owned);
    ReaderPreferencesWindow *preferences = form->findChild<ReaderPreferencesWindow *>();
    ASSERT_TRUE(preferences);
    ASSERT_FALSE(preferences->AlarmB->isChecked());
    QTest::mouseClick(preferences->AlarmB, Qt::LeftButton);
    preferences->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QLabel *alarm = form->WakeUpP;
    ASSERT_TRUE(alarm->isVisible());
    const QImage picture = alarm->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(alarm->size(), picture.size()); // only the picture's own place
    EXPECT_LE(alarm->width(), 24);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                colours.insert(picture.pixel(x, y));
    EXPECT_GE(colours.size(), 3); // a picture, not an empty or single-coloured box
    EXPECT_EQ(alarm->geometry().bottom() + 1, form->TimeL->geometry().top());
    EXPECT_EQ(alarm->x(), form->TimeL->x());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(alarm, &enter);
    EXPECT_EQ(alarm->toolTip(), QStringLiteral("wake me up at 23:50"));

    // The page takes the clicks beside the picture, where the indicator once lay unseen.
    QWidget *central = form->centralWidget();
    const QPoint inside = alarm->geometry().center();
    EXPECT_EQ(central->childAt(inside), alarm);
    for (const QPoint &beside :
         {alarm->geometry().topRight() + QPoint(3, 4), alarm->pos() + QPoint(60, 8), alarm->pos() + QPoint(4, -6)}) {
        const QWidget *taker = central->childAt(beside);
        EXPECT_NE(taker, alarm);
        EXPECT_TRUE(taker == form->HTMLread || form->HTMLread->isAncestorOf(taker))
            << beside.x() << "," << beside.y() << " " << (taker ? taker->objectName().toStdString() : "none");
    }

    QTest::mouseClick(alarm, Qt::LeftButton, {}, QPoint(alarm->width() / 2, alarm->height() / 2));
    preferences = form->findChild<ReaderPreferencesWindow *>();
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(preferences->isVisible());
    QTest::mouseClick(preferences->AlarmB, Qt::LeftButton);
    EXPECT_FALSE(alarm->isVisible());
    preferences->close();
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwEditor"));
    CloseAndWait();
    ReaderMode = false;
}

// A new book opened in the reader and the book the start reopens show the reader's own
// look, which stays the user's; a book opened from the recent list brings the look it carries.
TEST_F(ReaderModeTest, ANewBookAndTheStartKeepTheReadersLookAndTheListTakesTheBooks)
{
    Write(Path("books/Story.html0"), AnnsStoryPage);
    Write(Path("books/Coloured.html0"),
          "<HTML><BODY text=#202020 bgColor=#FFFFE0><P>A book in colours of its own.</P></BODY></HTML>");
    Start("\"" + Path("books/Story.html0") + "\"");
    form->MenuItem(QStringLiteral("MnMode"))->trigger();
    ASSERT_TRUE(ReaderMode);
    // The look the user chose for the reader.
    ReaderTextColor = QStringLiteral("#000080");
    ReaderBackColor = QStringLiteral("#F5F5DC");
    ReaderFontWeight = QStringLiteral("bold");
    RunCommand(Entries::ApplyReaderPreferences, false);
    const auto showsTheReadersLook = [&] {
        EXPECT_EQ(ReaderTextColor, QStringLiteral("#000080"));
        EXPECT_EQ(ReaderBackColor, QStringLiteral("#F5F5DC"));
        EXPECT_EQ(ReaderFontWeight, QStringLiteral("bold"));
        EXPECT_EQ(form->FileDoc->bgColor().toUpper(), QStringLiteral("#F5F5DC"));
        EXPECT_EQ(form->FileDoc->fgColor().toUpper(), QStringLiteral("#000080"));
        EXPECT_EQ(form->FileDoc->body().style().fontWeight(), QStringLiteral("bold"));
    };

    AnswerNextModal([&](QDialog *w) {
        qobject_cast<QFileDialog *>(w)->selectFile(Path("books/Coloured.html0"));
        w->accept();
    });
    int before = loads;
    form->MenuItem(QStringLiteral("MnOpen"))->trigger();
    ASSERT_TRUE(WaitForLoad(form, before));
    {
        SCOPED_TRACE("a new book");
        showsTheReadersLook();
    }
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    ASSERT_TRUE(ReaderMode);
    ASSERT_TRUE(BodyText().contains("colours of its own"));
    {
        SCOPED_TRACE("the start");
        showsTheReadersLook();
    }

    // From the list: the story, then the coloured book, each with the look its file carries.
    before = loads;
    form->mnuRecDocs[1]->trigger();
    ASSERT_TRUE(WaitForLoad(form, before));
    before = loads;
    form->mnuRecDocs[1]->trigger();
    ASSERT_TRUE(WaitForLoad(form, before));
    ASSERT_TRUE(BodyText().contains("colours of its own"));
    EXPECT_EQ(ReaderBackColor.toUpper(), QStringLiteral("#FFFFE0"));
    EXPECT_EQ(form->FileDoc->bgColor().toUpper(), QStringLiteral("#FFFFE0"));
    CloseAndWait();
    ReaderMode = false;
}

// Automatic scrolling is the reader's: leaving the reader stops it and hides its bar,
// which the reader's menu shows again.
TEST_F(ReaderModeTest, LeavingTheReaderStopsTheAutoscrollAndHidesItsBar)
{
    Write(Path("books/Long.html0"), LongBook());
    Start("\"" + Path("books/Long.html0") + "\"");
    const auto bar = [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<AutoScrollWindow *>(window); found && found->isVisible())
                return found;
        return static_cast<AutoScrollWindow *>(nullptr);
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        form->MenuItem(QStringLiteral("MnMode"))->trigger();
        ASSERT_TRUE(ReaderMode);
        form->MenuReaderF()->Item(QStringLiteral("MnShowAutoscroll"))->trigger();
        ASSERT_NE(bar(), nullptr);
        EXPECT_TRUE(form->TimerAutoScroll->isActive());

        form->MenuItem(QStringLiteral("MnMode"))->trigger();
        ASSERT_FALSE(ReaderMode);
        EXPECT_EQ(bar(), nullptr);
        EXPECT_FALSE(AutoScrollSettingsShown);
        EXPECT_EQ(AutoScrollOn, 0);
        EXPECT_FALSE(form->TimerAutoScroll->isActive());
    }
    CloseAndWait();
}

// Closing the automatic-scrolling bar, from wherever the keyboard was, gives the keyboard back to the book.
TEST_F(ReaderModeTest, ClosingTheAutoscrollBarGivesTheKeyboardBackToTheBook)
{
    Write(Path("books/Long.html0"), LongBook());
    Start("\"" + Path("books/Long.html0") + "\"");
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form));
    form->MenuItem(QStringLiteral("MnMode"))->trigger();
    ASSERT_TRUE(ReaderMode);
    const ReaderScreen *reader = form->findChild<ReaderScreen *>();
    ASSERT_NE(reader, nullptr);
    for (int round = 1; round <= 2; ++round) { // the first bar, then one made afresh
        SCOPED_TRACE(round);
        // The switch re-flows the book, and the return to the reading place that ends a re-flow
        // gives the keys to the book: the user comes to the bar after it.
        ASSERT_TRUE(WaitFor([reader] { return !reader->TmpBookmarkTimer->isActive(); }));
        form->MenuReaderF()->Item(QStringLiteral("MnShowAutoscroll"))->trigger();
        AutoScrollWindow *bar = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<AutoScrollWindow *>(window); found && found->isVisible())
                bar = found;
        ASSERT_NE(bar, nullptr);
        // The user types a speed into the bar's box.
        bar->activateWindow();
        bar->AutoScrollSpeedT->setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == bar->AutoScrollSpeedT; }));
        QTest::keyClicks(bar->AutoScrollSpeedT, QStringLiteral("2"));
        ASSERT_TRUE(bar->AutoScrollSpeedT->hasFocus());

        bar->close();
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == form->HTMLread; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        EXPECT_FALSE(AutoScrollSettingsShown);
        RunCommand(Entries::StartStopAutoScroll); // stopped, to start again in the next round
    }
    CloseAndWait();
    ReaderMode = false;
}

// In the reader, the status cover steps aside while a book opens, so that the opening's texts are seen, up to
// "...loading book..." while the page is read; it is back once the page is loaded, and after a refused file.
TEST_F(ReaderModeTest, TheStatusCoverStepsAsideForTheTextsOfAnOpening)
{
    Write(Path("books/Long.html0"), LongBook());
    Write(Path("books/Next.html0"), LongBook());
    Write(Path("books/Next.xyz"), "no book format of ours");
    Start("\"" + Path("books/Long.html0") + "\"");
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    ASSERT_TRUE(ReaderMode);
    ASSERT_FALSE(form->ArStatusCover->isHidden());

    QString loadingText;
    bool coverAside = false;
    // Connected after the main window's own handler, which writes the text.
    const QMetaObject::Connection seen = QObject::connect(form->HTMLread, &HtmlView::BeforeNavigate2, form, [&] {
        loadingText = form->StatusPanel(QStringLiteral("msg"))->text();
        coverAside = form->ArStatusCover->isHidden();
    });
    const int before = loads;
    form->New_File_Open();
    QString path = Path("books/Next.html0");
    form->Show_book(path);
    QObject::disconnect(seen);
    EXPECT_EQ(loadingText, QStringLiteral("...loading book..."));
    EXPECT_TRUE(coverAside);
    EXPECT_FALSE(form->ArStatusCover->isHidden());
    ASSERT_TRUE(WaitForLoad(form, before));

    AnswerNextModal([](QDialog *box) { box->reject(); });
    path = Path("books/Next.xyz");
    form->Show_book(path);
    EXPECT_FALSE(form->ArStatusCover->isHidden());
    CloseAndWait();
    ReaderMode = false;
}

} // namespace
