// Keys of the book view: which taker gets a key, whether the view's own
// action is cancelled, and what the book's saved mark says afterwards.
#include "BookViewFixture.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"

#include <QString>
#include <QStringList>

#include <QApplication>
#include <QClipboard>

namespace {

// Gives the Esc test a bold word to work on and gives CaretAfter a "My name" anchor in the second
// paragraph.
const QByteArray BoldStoryPage = "<HTML><BODY><DIV id=FirstPar>Once upon a <B>bold</B> time.</DIV>"
                             "<DIV>My name is Ann.</DIV></BODY></HTML>";
// Holds only non-breaking spaces, plain spaces and a line break, which the text keys treat as an
// empty book.
const QByteArray BlanksOnlyPage = "<HTML><BODY><DIV>&nbsp; &nbsp;</DIV><BR><DIV> </DIV></BODY></HTML>";

class KeyChainTest : public BookViewTest
{
public:
    RecordingEntries entries;
    // The globals are saved when the fixture is built and put back in TearDown, because the cases
    // change them and later tests would otherwise see those values.
    QString savedScrollMode = ScrollMode;
    qint16 savedKeep = KeepBookFormat, savedReformat = ReformatHtml;

    void TearDown() override
    {
        ScrollMode = savedScrollMode;
        KeepBookFormat = savedKeep;
        ReformatHtml = savedReformat;
        BookViewTest::TearDown();
    }
};

} // namespace

TEST_F(KeyChainTest, EachKeyReachesItsTakerAndATakenKeyIsNotTheViewsToo)
{
    StartOn("Story.html0", BoldStoryPage);
    const struct
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        const char *mode;
        // Mapped to KeepBookFormat: -1 when true, 0 when false.
        bool structure;
        bool owned; // the taker's owner is there and takes the key
        const char *taker; // empty: no taker of the chain
        QVariantList args;
        bool viewActs; // the view's own action ran (the text changed)
        // The value BookSaved should have after the key.
        bool saved;
    } cases[] = {
        {"Delete, taken", Qt::Key_Delete, {}, "MS", true, true, "EditorDeleteSelection", {true, false}, false, true},
        {"Delete, no owner yet", Qt::Key_Delete, {}, "MS", true, false, "EditorDeleteSelection", {true, false}, true, false},
        {"Backspace", Qt::Key_Backspace, {}, "MS", true, true, "EditorDeleteSelection", {true, true}, false, true},
        {"Delete, structure off", Qt::Key_Delete, {}, "MS", false, true, "", {}, true, false},
        {"Enter", Qt::Key_Return, Qt::ShiftModifier, "MS", true, true, "SplitParagraphOnEnter", {}, false, true},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "MS", true, true, "UndoRedo", {"undo"}, false, true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "MS", true, true, "PasteClipboardFormatted", {false, false}, false, true},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "MS", true, true, "PasteClipboardFormatted", {false, false}, false, true},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "MS", true, true, "CopyCutSelectionToClipboard", {true, false}, false, true},
        {"Ctrl+Delete is no cut", Qt::Key_Delete, Qt::ControlModifier, "MS", true, true, "", {}, true, false},
        {"space", Qt::Key_Space, {}, "MS", true, false, "TypeSpaceCharacter", {false}, true, false},
        {"Ctrl+space, taken", Qt::Key_Space, Qt::ControlModifier, "PM", false, true, "TypeSpaceCharacter", {true}, false, true},
        {"PageDown in PM", Qt::Key_PageDown, Qt::ShiftModifier, "PM", true, true, "ScrollPageDown", {}, false, true},
        {"End in PM", Qt::Key_End, Qt::ControlModifier, "PM", true, true, "GoToLastPage", {}, false, true},
        {"PageDown in MS", Qt::Key_PageDown, {}, "MS", true, true, "", {}, false, true},
        {"Left in PM", Qt::Key_Left, {}, "PM", true, true, "", {}, false, true},
    };
    for (const auto &c : cases) {
        ScrollMode = c.mode;
        KeepBookFormat = c.structure ? -1 : 0;
        ReformatHtml = 0;
        CaretAfter("My name");
        // Saving first sets BookSaved, so a case that leaves it set shows that the key did not
        // mark the book changed.
        ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
        // The owner map is cleared and refilled for each case, so one case's owner does not answer
        // for the next.
        entries.owners.clear();
        if (*c.taker)
            entries.owners.insert(c.taker, c.owned);
        entries.clear();
        PageKeyScrolled = false;
        const QString before = BodyHtml();
        // Only the space key carries text, so that the view can type the character itself when no
        // taker takes it.
        Press(c.key, c.mods, c.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        // These two names are dropped from the list, so takers.first() is the taker the case is
        // about.
        const QStringList takers = entries.names().filter(QRegularExpression("^(?!HandleFindKeys|InsertAngleQuoteForKey)"));
        if (*c.taker) {
            ASSERT_FALSE(takers.isEmpty()) << c.what;
            EXPECT_EQ(takers.first(), c.taker) << c.what;
            EXPECT_EQ(entries.argsOf(c.taker), c.args) << c.what;
        } else {
            // With no taker in the chain, none of the delete, cut or page-scroll entries may have
            // run.
            EXPECT_FALSE(entries.names().contains("EditorDeleteSelection")) << c.what;
            EXPECT_FALSE(entries.names().contains("CopyCutSelectionToClipboard")) << c.what;
            EXPECT_FALSE(entries.names().contains("ScrollPageDown")) << c.what;
        }
        EXPECT_EQ(BodyHtml() != before, c.viewActs) << c.what;
        EXPECT_EQ(BookSaved, c.saved) << c.what;
        // Expected only in PM mode with a taker whose name contains "Page", as ScrollPageDown and
        // GoToLastPage do; "PageDown in MS" has no taker, so false.
        EXPECT_EQ(PageKeyScrolled, QString(c.mode) == "PM" && QString(c.taker).contains("Page")) << c.what;
        // Ctrl+Z puts the text back, so every case starts from the same story.
        if (BodyHtml() != before)
            Press(Qt::Key_Z, Qt::ControlModifier); // back to the story for the next case
    }
}

TEST_F(KeyChainTest, FindKeysThatAreTakenEndTheChain)
{
    StartOn("Story.html0", BoldStoryPage);
    // An owned HandleFindKeys takes F3, so no later taker in the chain is asked.
    entries.owners.insert("HandleFindKeys", true);
    entries.clear();
    Press(Qt::Key_F3);
    EXPECT_EQ(entries.names(), QStringList{"HandleFindKeys"});
    EXPECT_EQ(entries.argsOf("HandleFindKeys"), (QVariantList{114, false, false, false}));
}

TEST_F(KeyChainTest, OnlyKeysThatEditMarkTheBookChanged)
{
    StartOn("Story.html0", BoldStoryPage);
    QApplication::clipboard()->setText("pasted");
    const struct
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
        bool changes;
    } cases[] = {
        {"a letter", Qt::Key_A, {}, "a", true},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, "A", true},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "", true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "", true},
        {"Delete", Qt::Key_Delete, {}, "", true},
        {"Backspace", Qt::Key_Backspace, {}, "", true},
        {"Left", Qt::Key_Left, {}, "", false},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, "", false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "", false},
        {"Insert", Qt::Key_Insert, {}, "", false},
        {"Scroll Lock", Qt::Key_ScrollLock, {}, "", false},
    };
    for (const auto &c : cases) {
        CaretAfter("My name");
        // Saved afresh for each case, so every case starts with BookSaved set.
        ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
        const QString before = BodyHtml();
        Press(c.key, c.mods, QString::fromLatin1(c.text));
        EXPECT_EQ(BodyHtml() != before, c.changes) << c.what;
        // A key marks the book changed exactly when it changes the text.
        EXPECT_EQ(!BookSaved, c.changes) << c.what;
        if (BodyHtml() != before)
            Press(Qt::Key_Z, Qt::ControlModifier); // back to the story for the next case
    }
    // A mark once set is never taken back by a key that does not edit.
    Press(Qt::Key_A, {}, "a");
    Press(Qt::Key_Left);
    EXPECT_FALSE(BookSaved);
}

TEST_F(KeyChainTest, CommandKeysWorkOnTheBookOrSayWhatIsNotThereYet)
{
    StartOn("Story.html0", BoldStoryPage);
    // Ctrl+2 pastes two non-breaking spaces at the caret.
    CaretAfter("Once");
    Press(Qt::Key_2, Qt::ControlModifier);
    // The key adds two U+00A0 characters right after "Once".
    EXPECT_TRUE(BodyText().startsWith(QString("Once") + QChar(0xA0) + QChar(0xA0))) << BodyText().toStdString();
    EXPECT_FALSE(BookSaved);

    // Esc in a bold word removes the formatting from the word's start to one character after the caret.
    CaretAfter("bo");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(BodyHtml().contains("<B>bo")) << BodyHtml().toStdString();

    // Alt+F removes the formatting of selected text; Alt+C colours it with the text colour.
    ViewTextColor = "B90000";
    TextRange name = selectionOf(*form->FileDoc).createRange();
    name.moveToElementText(form->FileDoc->body());
    ASSERT_TRUE(name.findText("Ann"));
    name.select();
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(BodyHtml().contains("b90000", Qt::CaseInsensitive)) << BodyHtml().toStdString();

    // F2 opens the find window (not there yet), Alt+T formats as a title, both through their entries.
    entries.clear();
    Press(Qt::Key_F2, Qt::ShiftModifier);
    // The entry is recorded with "owned", and the message reports that the find window does not
    // exist yet.
    EXPECT_EQ(entries.argsOf("FindReplaceWbF"), QVariantList{"owned"});
    EXPECT_EQ(Msg(), "not available yet: FindReplaceWbF");
    Press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(entries.argsOf("FormatSelectionAs"), (QVariantList{QPoint(), "title", false, false, false, false}));

    // Ctrl+Alt+1 pastes a non-breaking space, then shifts the selected words: two blocks, one key.
    entries.clear();
    CaretAfter("Once");
    const QString before = BodyText();
    Press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    // Exactly one more non-breaking space than before, and ShiftSelectedWords is called with
    // "left".
    EXPECT_EQ(BodyText().count(QChar(0xA0)), before.count(QChar(0xA0)) + 1);
    EXPECT_EQ(entries.argsOf("ShiftSelectedWords"), QVariantList{"left"});
}

TEST_F(KeyChainTest, KeysThatNeedTextRefuseAnEmptyBook)
{
    StartOn("Blank.html0", BlanksOnlyPage);
    // Each of these keys is refused with the same message, and none of the three windows is
    // opened.
    for (int key : {Qt::Key_Escape, Qt::Key_F3, Qt::Key_F8, Qt::Key_F10}) {
        entries.clear();
        QString message;
        AnswerMessage(message);
        Press(key);
        EXPECT_EQ(message, "this option is not avalible: no text in the main window") << key;
        for (const char *window : {"ElementBrowserF", "Fb2F", "MakeLwFileF"})
            EXPECT_FALSE(entries.names().contains(window)) << key;
    }
    entries.clear();
    // F4 is not refused on an empty book: the bookmarks window is still opened, with "owned".
    Press(Qt::Key_F4);
    EXPECT_EQ(entries.argsOf("BookMarksF"), QVariantList{"owned"});
}
