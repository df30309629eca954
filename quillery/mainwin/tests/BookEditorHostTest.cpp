// The main window as the editor's host: the book view, the SymNum panel and
// the tool window's element-name label.
#include "MainWindowTestSupport.h"
#include "RecordingEntries.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QApplication>

namespace {

// Each test gets a fresh main window over the default settings, shown at 800 by 600.
class BookEditorHostTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The definitions and the settings are set before Form1() makes the window that reads
        // them.
        InitMainDefinitions(ReadScreenMeasures());
        SetDefaultSettings();
        form = Form1();
        form->resize(800, 600);
        form->show();
        // Lets the show and the resize take effect before a test clicks or measures in the window.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A test may create the tool window, which otherwise outlives the main window. Unloading
        // it here means the next test starts without one.
        UnloadToolFloatF();
        MainWindowTest::TearDown();
    }
    Form1Window *form = nullptr;
};

TEST_F(BookEditorHostTest, ReportsReachThePanelAndTheToolWindow)
{
    EXPECT_EQ(InstalledBookView(), form->HTMLread);
    ShowSymNumStatus("epigraph");
    EXPECT_EQ(form->StatusPanel("SymNum")->text(), "epigraph");
    // Until this call no tool window exists, so the report above could reach only the panel. From
    // here on each report sets both the panel and ElNameL.
    ToolFloatF(form);
    ShowSymNumStatus("verse");
    EXPECT_EQ(ToolFloatF()->ElNameL->text(), "verse");
    EXPECT_EQ(form->StatusPanel("SymNum")->text(), "verse");
}

TEST_F(BookEditorHostTest, PageMasksReachTheReadersCovers)
{
    RecordingEntries entries;
    entries.owners.insert("UpdatePageMasks", true);
    InstalledEditorHost()->UpdatePageMasks();
    EXPECT_TRUE(entries.names().contains("UpdatePageMasks"));
}

TEST_F(BookEditorHostTest, AClickInTheBookViewNamesTheParagraph)
{
    HtmlView &view = *form->HTMLread;
    view.document().loadHtml("<HTML><BODY><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;One line.</DIV>"
                             "<DIV align=center>Centred</DIV></BODY></HTML>");
    // Design mode is on, as in editing, so the click is handled as the editor's caret click.
    view.document().setDesignMode("On");
    QApplication::processEvents();
    TextRange word = TextRange::create(view.document());
    ASSERT_TRUE(word.findText("Centred"));
    // The word's first client rectangle is its line, and the centre of that rectangle is the click
    // point inside the centred DIV.
    const QRect line = word.getClientRects().front();
    ShowElementTypeAtCaret(EditingContextOf(view), line.center());
    EXPECT_EQ(form->StatusPanel("SymNum")->text(), "div: centred");
}

TEST_F(BookEditorHostTest, TheHostGoesWithTheWindow)
{
    // Unloading the main window also removes the editor host it installed.
    UnloadForm1();
    EXPECT_EQ(InstalledEditorHost(), nullptr);
}

} // namespace
