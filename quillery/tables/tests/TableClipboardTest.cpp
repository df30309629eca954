/*
 * Tests of the table clipboard commands on the TablesBookView fixture: copying, cutting and
 * deleting a whole table, pasting the first table from clipboard HTML, turning a table into text,
 * and removing or converting every table with progress shown on the status panel. Each test checks
 * the document afterwards and then undo, through the fixture's ExpectUnchanged and
 * ExpectUndoRestores.
 */
#include "TablesBookView.h"
#include "platform/clipboard/LwClipboard.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/tables/TableClipboardCommands.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>

namespace {

// The "LW" record as text, or an empty string when the clipboard holds none.
QString LwRecord()
{
    bool found = false;
    const QVariant value = GetClipboardDataOwner(QStringLiteral("LW"), found);
    return found ? value.toString() : QString();
}

// An HTML flavour plus a plain-text one; the Qt clipboard takes ownership of the QMimeData.
void PutHtmlOnClipboard(const QString &html)
{
    auto *data = new QMimeData;
    data->setHtml(html);
    data->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(data);
}

// Keeps every text written to the "msg" panel.
class StatusHistory : public RecordingStatusServices
{
public:
    // Forwards to the recording base first, then keeps only the "msg" panel's texts, in order.
    void SetStatusPanelText(const QString &key, const QString &text) override
    {
        RecordingStatusServices::SetStatusPanelText(key, text);
        if (key == QLatin1String("msg"))
            messages << text;
    }
    QStringList messages;
};

} // namespace

class TableClipboard : public TablesBookView
{
};

TEST_F(TableClipboard, CutAndCopyGiveTheTableItself)
{
    RightClickOn("b21");
    const QString outer = Table(1).outerHTML();
    CopyTable(Context(), menuAt);
    ExpectUnchanged("copy");
    // The record is exactly the table's outerHTML, and the HTML flavour contains it.
    EXPECT_EQ(LwRecord(), outer);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->html().contains(outer));

    RightClickOn("a22");
    const QString grid = Table(0).outerHTML();
    DeleteOrCutTable(Context(), menuAt, true);
    EXPECT_EQ(LwRecord(), grid);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->html().contains(grid));
    EXPECT_FALSE(Doc().body().innerHTML().contains("id=grid"));
    ExpectUndoRestores("cut");

    // A delete must leave this clipboard content alone, unlike the cut above.
    PutHtmlOnClipboard("<B>kept</B>");
    RightClickOn("d11");
    DeleteOrCutTable(Context(), menuAt, false);
    EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), 3);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), "<B>kept</B>");
    ExpectUndoRestores("delete");
}

TEST_F(TableClipboard, PasteKeepsOnlyTheFirstWholeTableBeforeTheElement)
{
    // Prose, a table holding a nested table, more prose and a second table: only the first table,
    // nested one included, may land, right before the element holding the caret.
    const QString pasted = "<p>prose ahead</p><table><tr><td>x1</td><td><table><tr><td>in</td></tr></table></td></tr>"
                           "</table><p>prose behind</p><table><tr><td>second</td></tr></table>";
    struct Case
    {
        const char *name;
        const char *caretIn;
    };
    for (const Case &c : {Case {"around text", "Name"}, Case {"at the last element", "Last paragraph"}}) {
        PutHtmlOnClipboard(pasted);
        Select(CaretIn(c.caretIn, 2));
        const HtmlElement element = Element("<DIV align=justify>", c.caretIn);
        const QString before = element.outerHTML();
        PasteTable(Context());
        // Line breaks are removed from both sides so the comparison ignores them.
        const QString body = Doc().body().innerHTML().remove(CrLf);
        const QString expected = QString("<TABLE><TBODY><TR><TD>x1</TD><TD><TABLE><TBODY><TR><TD>in</TD></TR></TBODY>"
                                         "</TABLE></TD></TR></TBODY></TABLE>")
            + QString(before).remove(CrLf);
        EXPECT_TRUE(body.contains(expected)) << c.name << "\n" << body.toStdString();
        EXPECT_FALSE(body.contains("prose") || body.contains("second")) << c.name;
        ExpectUndoRestores(c.name);
    }
    // Clipboard HTML without a table changes nothing.
    PutHtmlOnClipboard("<p>no table here</p>");
    Select(CaretIn("Name"));
    PasteTable(Context());
    ExpectUnchanged("no table");
}

TEST_F(TableClipboard, TableToTextGivesOneParagraphPerRow)
{
    RightClickOn("a32");
    TableToText(Context(), menuAt);
    const QString body = Doc().body().innerHTML().remove(CrLf);
    EXPECT_FALSE(body.contains("id=grid"));
    // Each row becomes a justified DIV opening with four non-breaking spaces, its cells joined by
    // one; the caption's text stays just before the first of them.
    const QString p = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;";
    EXPECT_TRUE(body.contains("Grid caption" + p)) << body.toStdString();
    EXPECT_TRUE(body.contains(p + "a11&nbsp;a12</DIV>" + p + "a21&nbsp;a22&nbsp;a23</DIV>" + p + "a31&nbsp;a32&nbsp;a33</DIV>"))
        << body.toStdString();
    ExpectUndoRestores("table to text");
}

TEST_F(TableClipboard, ConvertAllReportsProgressAndIsOneUnit)
{
    // Conversion keeps the cells' text ("n22") and removal drops it; either way no TABLE is left.
    for (const bool toText : {true, false}) {
        StatusHistory status;
        RemoveOrConvertAllTables(Context(), toText);
        EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), 0);
        EXPECT_EQ(Doc().body().innerText().contains("n22"), toText);
        // The panel is cleared, shows progress in quarters and is cleared again.
        EXPECT_EQ(status.messages, QStringList({"", "...removing tables...25%", "...removing tables...50%",
                                                "...removing tables...75%", "...removing tables...100%", ""}));
        ExpectUndoRestores(toText ? "convert all" : "remove all");
    }
    // More tables than the editor keeps undo units: one undo still gives them all back.
    QString many;
    // 120 single-cell tables, more than the editor keeps undo units.
    for (int i = 0; i < 120; ++i)
        many += QStringLiteral("<TABLE><TBODY><TR><TD>t%1</TD></TR></TBODY></TABLE>").arg(i);
    Doc().loadHtml("<HTML><BODY>" + many + "</BODY></HTML>");
    Rebase();
    RemoveOrConvertAllTables(Context(), true);
    EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), 0);
    ExpectUndoRestores("120 tables");

    Doc().loadHtml("<HTML><BODY><DIV align=justify>no tables</DIV></BODY></HTML>");
    Rebase();
    // A book without tables stays unchanged.
    RemoveOrConvertAllTables(Context(), false);
    ExpectUnchanged("no tables");
}
