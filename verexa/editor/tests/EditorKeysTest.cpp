/*
 * Fires a keydown on the view for each row of a key table and checks what EditorKeyCommand
 * returns, whether the event was cancelled, and which command left its trace on the view. Press
 * reloads the book for every row and stages one state in which each command leaves a different
 * mark. effect then reads those marks in a fixed order and names the first it finds.
 */
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/EditorKeys.h"

#include "SourceViewFixture.h"

#include "platform/web/DomEvents.h"

using namespace verexa;

namespace {

class EditorKeysTest : public SourceViewFixture
{
protected:
    struct Outcome {
        FileKeyCommand file;
        bool cancelled;
        QString effect;
    };

    // Presses the key in the view: a deleted word to undo, "<p>Alpha" selected, lines on the clipboard.
    Outcome Press(int key, bool ctrl, bool alt, bool shift)
    {
        Load(SmallBook());
        Select(Over(QStringLiteral(" gamma")));
        DeleteSelection();
        Select(Over(QStringLiteral("<p>Alpha")));
        // Two &nbsp; entities tell the pastes apart: the markup paste keeps two characters, the
        // text paste collapses them to one blank.
        const QString clip = QStringLiteral("<DIV>c&nbsp;&nbsp;p</DIV>");
        HTW().setClipboardData(QStringLiteral("Text"), clip);
        const QString before = Body();
        // effect reads a count of 2 as a repaint, so only a key that raises this 1 shows as one.
        UndoStepCount = 1;

        FileKeyCommand file = FileKeyCommand::None;
        // The handler hands back returnValue, which the command may clear; fire's false result is
        // read as a cancelled event.
        HTW().setDocumentHandler(QStringLiteral("onkeydown"), [&](DomEvent &e) {
            file = EditorKeyCommand(e.keyCode, e.ctrlKey, e.altKey, e.shiftKey);
            return e.returnValue;
        });
        DomEvent event;
        event.type = QStringLiteral("keydown");
        event.keyCode = key;
        event.ctrlKey = ctrl;
        event.altKey = alt;
        event.shiftKey = shift;
        const bool cancelled = !HTW().fire(event);
        // Removed so the handler does not stay on the document after the row.
        HTW().setDocumentHandler(QStringLiteral("onkeydown"), {});
        return {file, cancelled, effect(before, clip)};
    }

    QString effect(const QString &before, const QString &clip)
    {
        const QStringList lines = Lines();
        const QString alpha = LineMarkup(QStringLiteral("Alpha"));
        const QString clipboard = HTW().getClipboardData(QStringLiteral("Text"));
        // The first mark found wins, so the clipboard checks come last: a paste leaves the
        // clipboard as staged.
        if (lines.contains(QStringLiteral("c\u007F\u007Fp")))
            return QStringLiteral("paste html");
        if (lines.contains(QStringLiteral("c p")))
            return QStringLiteral("paste text");
        if (Body().contains(QLatin1String("&lt;strong&gt;")))
            return QStringLiteral("bold");
        if (Body().contains(QLatin1String("&lt;emphasis&gt;")))
            return QStringLiteral("italic");
        // The Alpha line starts at MARGIN-LEFT 15px, so one right shift gives 20px and one left
        // shift 10px.
        if (alpha.contains(QLatin1String("MARGIN-LEFT: 20px")))
            return QStringLiteral("shift right");
        if (alpha.contains(QLatin1String("MARGIN-LEFT: 10px")))
            return QStringLiteral("shift left");
        if (UndoStepCount == 2)
            return QStringLiteral("repaint");
        // gamma was deleted while staging, so its return means the deletion was undone.
        if (Body().contains(QLatin1String("gamma")))
            return QStringLiteral("undo");
        if (clipboard != clip) {
            if (!Body().contains(QLatin1String("Alpha")))
                return QStringLiteral("cut");
            // A clipboard holding SPAN markup means the painted lines were copied; without it only
            // their text was.
            return clipboard.contains(QLatin1String("<SPAN")) ? QStringLiteral("copy") : QStringLiteral("copy text");
        }
        return Body() == before ? QString() : QStringLiteral("changed");
    }
};

} // namespace

TEST_F(EditorKeysTest, EveryRowOfTheKeyTable)
{
    using F = FileKeyCommand;
    const struct {
        const char *keys;
        int key;
        bool ctrl, alt, shift;
        F file;
        bool cancelled;
        const char *effect;
    } rows[] = {
        {"F3", 114, false, false, false, F::Open, false, ""},
        {"F4", 115, false, false, false, F::Save, false, ""},
        {"Shift+F5", 116, false, false, true, F::SaveAs, false, ""},
        {"Ctrl+F4", 115, true, false, false, F::None, false, ""},
        {"Esc", 27, false, false, false, F::None, true, "repaint"},
        {"Ctrl+Shift+Esc", 27, true, false, true, F::None, true, "repaint"},
        {"Tab", 9, false, false, false, F::None, true, "shift right"},
        {"Ctrl+Tab", 9, true, false, false, F::None, true, "shift left"},
        {"Shift+Tab", 9, false, false, true, F::None, false, ""},
        {"Ctrl+Shift+Tab", 9, true, false, true, F::None, false, ""},
        {"Ctrl+Z", 90, true, false, false, F::None, true, "undo"},
        {"Ctrl+Shift+Z", 90, true, false, true, F::None, true, "undo"},
        {"Ctrl+Y", 89, true, false, false, F::None, true, ""},
        {"Ctrl+X", 88, true, false, false, F::None, true, "cut"},
        {"Ctrl+C", 67, true, false, false, F::None, true, "copy"},
        {"Ctrl+Alt+C", 67, true, true, false, F::None, true, "copy"},
        {"Ctrl+Insert", 45, true, false, false, F::None, true, "copy"},
        {"Ctrl+V", 86, true, false, false, F::None, true, "paste text"},
        {"Ctrl+T", 84, true, false, false, F::None, true, "copy text"},
        {"Ctrl+H", 72, true, false, false, F::None, true, "paste html"},
        {"Ctrl+B", 66, true, false, false, F::None, true, "bold"},
        {"Ctrl+I", 73, true, false, false, F::None, true, "italic"},
        {"Shift+Insert", 45, false, false, true, F::None, true, "paste text"},
        {"Shift+Delete", 46, false, false, true, F::None, true, "cut"},
        {"Ctrl+Q", 81, true, false, false, F::None, false, ""},
        {"B", 66, false, false, false, F::None, false, ""},
        {"Shift+B", 66, false, false, true, F::None, false, ""},
    };
    for (const auto &row : rows) {
        const Outcome outcome = Press(row.key, row.ctrl, row.alt, row.shift);
        EXPECT_EQ(outcome.file, row.file) << row.keys;
        EXPECT_EQ(outcome.cancelled, row.cancelled) << row.keys;
        EXPECT_EQ(outcome.effect, QString::fromUtf8(row.effect)) << row.keys;
    }
}
