// The book's code taken out and applied back in every mode, each then taken
// back by one Undo of the main window.
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fragment/FragmentCode.h"

#include "EditorBookView.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/fragment/SourceListing.h"

#include <QString>

namespace {

// Checks how the fragment editor's code is taken out of the test book and applied back to it,
// using the book view the fixture inherits. Each apply mode starts from a selection and is checked
// against the body's HTML. A single undo must then bring the body back to bodyBefore. A second
// test passes each fragment's code through an unchanged tree listing before applying it, and the
// body must come out exactly as it was.
class FragmentCode : public EditorBookView
{
protected:
    FragmentCode() : EditorBookView(QStringLiteral("FragmentBook.html")) {}

    HtmlElement Paragraph(int n) { return Doc().getElementsByTagName(QStringLiteral("P")).item(n); }
    QString Body() { return Doc().body().innerHTML(); }
    // The code as an unchanged tree view gives it back.
    static QString ThroughTheView(const QString &code)
    {
        QString text;
        // Builds the tree listing with indent 4 and joins its lines with no breaks, the same way
        // the view's Code() joins its blocks.
        for (const SourceLine &line : BuildColouredSourcePage(code, true, 4).lines)
            text += line.text;
        return text;
    }
    void UndoOnce()
    {
        // The body must come back whole after this one undo, so each apply has to be recorded as a
        // single undo step.
        UndoRedo(Doc(), QStringLiteral("undo"));
        EXPECT_EQ(Body(), bodyBefore);
    }
};

} // namespace

TEST_F(FragmentCode, CompleteOrUserFragment)
{
    Over(QStringLiteral("paragraph")).select();
    // With false, the selected text comes as it is; with true, the whole enclosing P element
    // comes, while the selection itself stays on the text.
    EXPECT_EQ(SelectedFragmentCode(Context(), false), QStringLiteral("paragraph"));
    EXPECT_EQ(SelectedFragmentCode(Context(), true), QStringLiteral("<P>First paragraph with <B>bold</B> text.</P>"));
    EXPECT_EQ(Sel().createRange().text(), QStringLiteral("First paragraph with bold text."));
    const QString whole = WholeBookCode(Doc());
    EXPECT_FALSE(whole.contains(QLatin1String("<BODY")) || whole.contains(QLatin1String("</BODY>")));
    EXPECT_TRUE(whole.contains(QLatin1String("<TABLE border=1>")));
}

TEST_F(FragmentCode, EachApplyModeIsOneUndo)
{
    struct Case
    {
        const char *name;
        std::function<TextRange()> select;
        bool table;
        const char *code;
        const char *bodyHas;
    };
    const Case cases[] = {
        {"table", [this] { return Over(QStringLiteral("cell")); }, true,
         "<TABLE><TR><TD>new</TD></TR></TABLE>", "<TD>new</TD>"},
        {"one element", [this] { return ElementsRange(Paragraph(1), Paragraph(1)); }, false,
         "<P>new</P>", "<P>new</P>\r\n<TABLE"},
        {"several elements", [this] { return ElementsRange(Paragraph(0), Paragraph(1)); }, false,
         "<P>new</P>", "<P>new</P>\r\n<TABLE"},
        {"part of a paragraph", [this] { return Over(QStringLiteral("one")); }, false, "<I>x</I>",
         "<P>Second <I>x</I>.</P>"},
    };
    for (const Case &c : cases) {
        // The case's function builds the range, and the second select() makes it the document's
        // selection.
        c.select().select();
        // Set before each apply, so the check below shows that the apply itself marked the book as
        // changed.
        BookSaved = true;
        TextRange applied;
        EXPECT_EQ(ApplyFragmentCode(Context(), QLatin1String(c.code), c.table, applied), FragmentApplied::Applied)
            << c.name;
        EXPECT_TRUE(Body().contains(QLatin1String(c.bodyHas))) << c.name << "\n" << Body().toStdString();
        EXPECT_FALSE(BookSaved) << c.name;
        EXPECT_FALSE(applied.isNull()) << c.name;
        UndoOnce();
    }

    BookSaved = true;
    // Only the body's contents of the whole new code end up in the book, as Body() shows below.
    ASSERT_TRUE(ApplyWholeCode(Doc(), QStringLiteral("<HTML><BODY><P>all new</P></BODY></HTML>")));
    EXPECT_EQ(Body(), QStringLiteral("<P>all new</P>"));
    EXPECT_FALSE(BookSaved) << "the book is changed";
    UndoOnce();

    // A selection from a paragraph into the table cell is not one table, so a table apply is
    // refused and the body is left untouched.
    Between(QStringLiteral("Second"), 0, QStringLiteral("cell"), 2).select();
    TextRange applied;
    EXPECT_EQ(ApplyFragmentCode(Context(), QStringLiteral("<TABLE></TABLE>"), true, applied),
              FragmentApplied::NotSingleTable);
    EXPECT_EQ(Body(), bodyBefore);
}

TEST_F(FragmentCode, UnchangedCodeAppliedBackLeavesTheBookAsItWas)
{
    TextRange applied;
    for (int n : {0, 1, 2}) {
        ElementsRange(Paragraph(n), Paragraph(n)).select();
        const QString code = ThroughTheView(SelectedFragmentCode(Context(), true));
        ASSERT_EQ(ApplyFragmentCode(Context(), code, false, applied), FragmentApplied::Applied);
        EXPECT_EQ(Body(), bodyBefore) << n;
    }
    Over(QStringLiteral("cell")).select();
    ASSERT_EQ(ApplyFragmentCode(Context(), ThroughTheView(SelectedFragmentCode(Context(), true)), true, applied),
              FragmentApplied::Applied);
    EXPECT_EQ(Body(), bodyBefore);
    ASSERT_TRUE(ApplyWholeCode(Doc(), ThroughTheView(WholeBookCode(Doc()))));
    EXPECT_EQ(Body(), bodyBefore);
}
