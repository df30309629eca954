/*
 * Tests three editor actions on the sample book. Tab puts the paragraph indent in place of the
 * selection. CopySelectionAsText copies the selection as text laid out by TextForCopy.
 * GetClipboardContent reads the clipboard and reports in its kind argument whether the data was
 * the program's own format.
 */
#include "quillery/editor/IndentAndTextCopy.h"

#include "StructureEditingView.h"
#include "platform/clipboard/LwClipboard.h"
#include "quillery/core/SettingsGlobals.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QString>

class IndentAndTextCopy : public StructureEditingView
{
};

TEST_F(IndentAndTextCopy, TabReplacesTheSelectionByTheIndent)
{
    Select(Over("melted"));
    EXPECT_FALSE(Press(9, [&] { PasteParagraphIndent(Context()); }));
    QString expected = bodyBefore;
    // The indent takes the selected word's place inside its bold tag.
    expected.replace("<B>melted</B>", "<B>&nbsp;&nbsp;&nbsp;&nbsp;</B>");
    ExpectBody(expected, "");
    ExpectOneUndoRestores("tab");
}

TEST_F(IndentAndTextCopy, CopyAsText)
{
    const QString nbsp4(4, QChar(0xA0));
    struct Case
    {
        const char *name;
        QString text, copied;
    };
    // A single line is only trimmed, keeping its inner double space. With several lines, each line
    // is trimmed, its runs of spaces are collapsed and it gets four leading spaces, while empty
    // lines are dropped.
    const Case cases[] = {
        {"one line: trimmed only", "  a  b ", "a  b"},
        {"two paragraphs and an empty line", "One  two \r\n\r\n  Three ",
         "    One two\r\n    Three"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextForCopy(c.text), c.copied) << c.name;

    Select(Between("The snow", 0, "the river", 0));
    EXPECT_FALSE(Press('T', [&] { CopySelectionAsText(Context()); }));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              ("    The snow melted early that year.1\r\n    " + nbsp4 + "-" + QChar(0xA0) + "Look,").toStdString());
    // Copying changes nothing in the book.
    ExpectBody(bodyBefore, "");
}

TEST_F(IndentAndTextCopy, ClipboardContent)
{
    QApplication::clipboard()->setText("plain");
    // The kind is set to "LW" before each call so that the test sees the function overwrite it.
    QString kind = "LW";
    EXPECT_EQ(GetClipboardContent(Context(), kind).toString(), "plain");
    EXPECT_EQ(kind, "NotLw");

    // A page copied as HTML alone gives the text it shows.
    auto *page = new QMimeData;
    page->setHtml("<html><body><!--StartFragment--><p>One</p><p>Two <b>three</b></p><!--EndFragment--></body></html>");
    QApplication::clipboard()->setMimeData(page);
    kind = "LW";
    // HTML-only data gives its shown text, with paragraphs joined by CR LF and tags dropped.
    EXPECT_EQ(GetClipboardContent(Context(), kind).toString(), "One\r\nTwo three");
    EXPECT_EQ(kind, "NotLw");

    // Data stored under "LW" comes back as stored, and the kind stays "LW".
    ASSERT_TRUE(SetLwClipboardData("LW", QString("<DIV>own</DIV>"), true, false));
    kind = "LW";
    EXPECT_EQ(GetClipboardContent(Context(), kind).toString(), "<DIV>own</DIV>");
    EXPECT_EQ(kind, "LW");
}
