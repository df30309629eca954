// The insertions into a small book in an offscreen design-mode view: what the
// body holds after each, and after one undo.
#include "quillery/charswin/SpecialCharacterInsertion.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/OpenBook.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>

// Cases show how items are read. Items split on blanks. "&H41" is hex 65. Trailing letters are
// dropped ("65x" gives "A"). Halves round to even: 65.5 and 66.5 both give 66, "B". -1 wraps to
// U+FFFF, but -32769 and values above 16 bits give nothing. Below 256 a code is a byte of the code
// page: 192 is U+0410 in 1251 and U+00C0 in 1252. 256 and up are taken as UTF-16 units.
TEST(UserAsciiText, ReadsEachItemOfTheCodeList)
{
    struct Case
    {
        const char *codes;
        int codePage;
        QString text;
    };
    // The code-page characters were made with iconv from the bytes C0 and 85.
    const Case cases[] = {
        {"65 66 67", 1251, "ABC"},
        {"8212", 1251, QString(QChar(0x2014))},
        {"1025", 1251, QString(QChar(0x0401))},
        {"65x", 1251, "A"},
        {"70000", 1251, ""},
        {"-1", 1251, QString(QChar(0xFFFF))},
        {"-32769", 1251, ""},
        {"65.5", 1251, "B"},
        {"66.5", 1251, "B"},
        {"&H41", 1251, "A"},
        {"65  66", 1251, "AB"}, // the empty item between two blanks adds nothing
        {"x 0 65", 1251, "A"},  // nor do items that read as 0
        {"4294967361", 1251, ""}, // beyond 32 bits: not wrapped round to 65
        {"192", 1251, QString(QChar(0x0410))},
        {"192", 1252, QString(QChar(0x00C0))},
        {"133", 1251, QString(QChar(0x2026))},
        {"133", 1252, QString(QChar(0x2026))},
        {"31 256", 1252, QString(QChar(31)) + QChar(256)},
    };
    // The code list is passed as Latin-1 text and the code page as given.
    for (const Case &c : cases)
        EXPECT_EQ(UserAsciiText(QLatin1String(c.codes), c.codePage), c.text) << c.codes << " in " << c.codePage;
}

// Each test starts from a body with a link whose text is partly bold and an image, in design mode,
// so insertions go through the editor and its undo stack.
class SpecialCharacterInsertion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(600, 400);
        view.document().loadHtml(
            QStringLiteral("<HTML><BODY><P>one <A href=\"#n\">Te<B>xt</B></A> two</P><P><IMG src=a.png> end</P></BODY></HTML>"));
        view.document().setDesignMode(QStringLiteral("On"));
        // As in the main window: the book is changed by its document's changes.
        MarkBookChangedByEdits(view.document(), &view);
        view.show();
        // Events are processed a few times so the shown view handles its loading before the first
        // selection.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // before is the body every undo must return to. BookSaved is set afterwards, so a test can
        // see whether an insertion marked the book changed.
        before = Body();
        BookSaved = true;
    }

    QString Body() { return view.document().body().innerHTML(); }
    void Select(const QString &text, bool collapseToEnd = false)
    {
        TextRange range = TextRange::create(view.document());
        ASSERT_TRUE(range.findText(text));
        // collapse(false) moves the range to its end, turning "one" into a caret just after it.
        if (collapseToEnd)
            range.collapse(false);
        range.select();
    }
    // Undoes the last insertion, which must have been one unit.
    void UndoOnce()
    {
        DocumentEditing::of(view.document()).undoStack().undo();
        // Equality after one undo shows that the insertion was a single undo step.
        EXPECT_EQ(Body(), before);
    }
    // Types at the caret, to see where it stands.
    QString TypedAtCaret()
    {
        TextRange caret = selectionOf(view.document()).createRange();
        // The "|" marks where the caret stands in the returned body.
        caret.setText(QStringLiteral("|"));
        return Body();
    }

    HtmlView view;
    QString before;
};

TEST_F(SpecialCharacterInsertion, QuotationMarksGoAroundTheSelectionAndKeepItsMarkup)
{
    Select(QStringLiteral("Text"));
    CorrectorInsertSpecialCharacters(&view.document(), QStringLiteral("LowerCavich"), {});
    // Both marks are U+201E. The first goes before "Te", outside the bold part, and the second
    // goes after "xt", inside it, so the link and bold markup stay whole.
    EXPECT_EQ(Body(), QString(before).replace(QStringLiteral("Te<B>xt</B>"),
                                              QStringLiteral("\u201ETe<B>xt\u201E</B>")));
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(selectionOf(view.document()).type(), QStringLiteral("None"));
    UndoOnce();

    Select(QStringLiteral("one"), true);
    CorrectorInsertSpecialCharacters(&view.document(), QStringLiteral("FrenchBrackets"), {});
    // With a caret instead of a selection, the pair is inserted at the caret and the caret ends
    // after the closing mark.
    EXPECT_EQ(TypedAtCaret(), QString(before).replace(QStringLiteral("one "), QStringLiteral("one\u00AB\u00BB| ")));
}

TEST_F(SpecialCharacterInsertion, SingleCharactersGoAfterTheSelection)
{
    Select(QStringLiteral("two"));
    CorrectorInsertSpecialSingleCharacter(&view.document(), 187);
    EXPECT_EQ(selectionOf(view.document()).type(), QStringLiteral("None"));
    // Code 187 gives U+00BB, placed after the selected word, and the selection is cleared.
    EXPECT_EQ(Body(), QString(before).replace(QStringLiteral("two"), QStringLiteral("two\u00BB")));
    UndoOnce();

    Select(QStringLiteral("one"));
    CorrectorInsertSpecialCharacters(&view.document(), QStringLiteral("UserAscii"), QStringLiteral("192 8212"));
    // The codes go after "one", and the caret ends after the last of them.
    EXPECT_EQ(TypedAtCaret(), QString(before).replace(QStringLiteral("one"), QStringLiteral("one\u0410\u2014|")));
}

TEST_F(SpecialCharacterInsertion, NothingIsInsertedWithoutATextSelectionOrCharacter)
{
    Select(QStringLiteral("one"));
    // Each call inserts nothing: 70000 exceeds 16 bits, 256 is refused as a single character,
    // "70000 0" leaves no text, the kind is unknown, and the document is null.
    CorrectorInsertSpecialUniCharacter(&view.document(), 70000);
    CorrectorInsertSpecialSingleCharacter(&view.document(), 256);
    CorrectorInsertSpecialCharacters(&view.document(), QStringLiteral("UserAscii"), QStringLiteral("70000 0"));
    CorrectorInsertSpecialCharacters(&view.document(), QStringLiteral("Unknown"), {});
    CorrectorInsertSpecialUniCharacter(nullptr, 65);
    // BookSaved still true shows that no call edited the document.
    EXPECT_TRUE(BookSaved);

    const HtmlElement picture = view.document().getElementsByTagName(QStringLiteral("IMG")).item(0);
    // With the image selected as a control rather than text, neither a character nor a pair of
    // marks is inserted.
    ASSERT_TRUE(selectionOf(view.document()).selectControl(picture));
    CorrectorInsertSpecialUniCharacter(&view.document(), 65);
    CorrectorInsertSpecialCharacters(&view.document(), QStringLiteral("FrenchBrackets"), {});
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(BookSaved);
}
