// Reader mode through the main window: a first run starts in the editor; a
// book read in the reader and closed in the middle opens again in the reader
// on the same line.
#include "MainWindowTestSupport.h"

#include "quillery/mainwin/SubsystemEntries.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"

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
    QTest::qWait(100);
    const QString top = TopLineText();
    ASSERT_TRUE(top.startsWith(QStringLiteral("Paragraph"))) << top.toStdString();
    const int scrollTop = form->FileDoc->body().scrollTop();
    ASSERT_GT(scrollTop, 0);
    CloseAndWait();
    UnloadForm1();

    Start(QString()); // the next start opens the last book
    QTest::qWait(100);
    EXPECT_TRUE(ReaderMode);
    EXPECT_EQ(TopLineText(), top);
    EXPECT_TRUE(BookSaved); // the marks that kept the place were no edits
    CloseAndWait();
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

} // namespace
