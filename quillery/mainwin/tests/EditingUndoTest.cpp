// Edits made with keys in the book view, taken back with Ctrl+Z: each undo
// gives back exactly the book as it stood before its edit, and the caret goes
// where the user expects it after Enter.
#include "BookViewFixture.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/SettingsGlobals.h"

#include <QAction>

#include <QString>
#include <random>

namespace {

const QString Indent = "&nbsp;&nbsp;&nbsp;&nbsp;";
const QString Licence = "Licensed under a Creative Commons Attribution-ShareAlike 4.0 International License.";

class EditingUndoTest : public BookViewTest
{
public:
    qint16 savedKeep = KeepBookFormat;
    void SetUp() override
    {
        BookViewTest::SetUp();
        KeepBookFormat = -1; // as a book opened with the default settings
    }
    void TearDown() override
    {
        KeepBookFormat = savedKeep;
        BookViewTest::TearDown();
    }
    // A book as the text import writes it: justified paragraphs with their indent.
    void StartOnGuide()
    {
        StartOn("Guide.html0", ("<HTML><BODY><DIV align=justify>" + Indent + "The guide.</DIV><DIV align=justify>"
                                + Indent + Licence + "</DIV><DIV align=justify>" + Indent + "Last words.</DIV></BODY></HTML>")
                                   .toUtf8());
    }
    // Clicks into the middle of the first letters of `word`.
    void ClickInto(const QString &word)
    {
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->body());
        ASSERT_TRUE(range.findText(word));
        range.collapse(true);
        range.moveEnd("character", 3);
        const QRect box = range.getBoundingClientRect();
        Click(box.center());
    }
};

TEST_F(EditingUndoTest, EachUndoAfterTypingEnterAndBackspaceGivesBackTheBookBeforeItsEdit)
{
    StartOnGuide();
    const QString original = BodyHtml();
    ClickInto("Licensed");
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Right, Qt::ControlModifier);
    Type("ZZ");
    const QString typed = BodyHtml();
    ASSERT_TRUE(BodyText().contains("Licensed under a ZZCreative")) << BodyText().toStdString();
    Press(Qt::Key_Return);
    const QString split = BodyHtml();
    ASSERT_TRUE(BodyText().contains("Licensed under a ZZ\r\n" + QString(4, QChar(0xA0)) + "Creative"))
        << BodyText().toStdString();
    Press(Qt::Key_Backspace);
    ASSERT_NE(BodyHtml(), split);
    const QString steps[] = {split, typed, original};
    for (const QString &before : steps) {
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(BodyHtml(), before);
        EXPECT_TRUE(BodyText().contains("Creative Commons Attribution-ShareAlike 4.0 International License."));
    }
}

TEST_F(EditingUndoTest, AfterEnterTheCaretIsAtTheStartOfTheSecondHalf)
{
    StartOnGuide();
    ClickInto("Licensed");
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Right, Qt::ControlModifier);
    Type("ZZ");
    Press(Qt::Key_Return);
    Type("QQ");
    EXPECT_TRUE(BodyHtml().contains("<DIV align=justify>" + Indent + "Licensed under a ZZ</DIV>")) << BodyHtml().toStdString();
    EXPECT_TRUE(BodyHtml().contains("<DIV align=justify>" + Indent + "QQCreative Commons")) << BodyHtml().toStdString();
    // Backspace takes the typed text and the indent of the second half, then joins the two halves.
    for (int i = 0; i < 6; ++i)
        Press(Qt::Key_Backspace);
    EXPECT_TRUE(BodyHtml().contains("<DIV align=justify>Creative Commons")) << BodyHtml().toStdString();
    Press(Qt::Key_Backspace);
    EXPECT_TRUE(BodyHtml().contains("<DIV align=justify>" + Indent + "The guide.</DIV>")) << BodyHtml().toStdString();
    EXPECT_TRUE(BodyHtml().contains("<DIV align=justify>" + Indent + "Licensed under a ZZCreative Commons"))
        << BodyHtml().toStdString();
}

// A menu command that changes 150 elements, after typing: one Ctrl+Z takes the
// whole command back, the next one the typing.
TEST_F(EditingUndoTest, OneUndoTakesBackACommandOfManyElements)
{
    QString subtitles;
    for (int i = 0; i < 150; ++i)
        subtitles += "<SPAN id=subtitle><DIV align=center><FONT color=#007373><B>Part " + QString::number(i)
                     + "</B></FONT></DIV></SPAN>";
    StartOn("Parts.html0", ("<HTML><BODY><DIV align=justify>" + Indent + "Foreword.</DIV>" + subtitles
                            + "</BODY></HTML>").toUtf8());
    const QString original = BodyHtml();
    ClickInto("Foreword");
    Type("Short");
    const QString typed = BodyHtml();
    ASSERT_NE(typed, original);
    form->MenuItem("MnConvertSubtitlesToTitles")->trigger();
    ASSERT_EQ(BodyHtml().count("<SPAN id=title>"), 150);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml(), typed);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml(), original);
    Press(Qt::Key_Y, Qt::ControlModifier);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml().count("<SPAN id=title>"), 150);
}

// Random typing, Enter, Backspace and Delete at the edges and inside the
// paragraphs, with the book's structure kept and with the view's own editing;
// then undo step by step: each undo gives back the book as it stood before its
// edit, and the last one the book as it was loaded. After Enter inside a
// paragraph the caret stands before the character it stood before.
// Shift with the comma and full-stop keys types the single angle quotes only
// where those keys type "<" and ">" (the United States layout); under the
// Russian layout the same keys type Б and Ю, whatever locale the system runs in.
TEST_F(EditingUndoTest, ShiftWithTheCommaAndFullStopKeysTypesWhatTheActiveLayoutGives)
{
    StartOnGuide();
    ClickInto("Last");
    // The key's place (X11 key code), Shift, and what the layout made of it.
    const struct
    {
        quint32 place;
        bool shift;
        const char16_t *typed;
    } keys[] = {
        {41, false, u"а"}, {59, true, u"Б"}, {60, true, u"Ю"}, {59, false, u"б"}, {41, true, u"А"}, // Russian
        {59, true, u"<"},  {60, true, u">"}, // United States
    };
    for (const auto &k : keys) {
        const QString typed = QString::fromUtf16(k.typed);
        const int key = typed == "<" ? int(Qt::Key_Less) : typed == ">" ? int(Qt::Key_Greater) : int(typed.at(0).toUpper().unicode());
        QKeyEvent event(QEvent::KeyPress, key, k.shift ? Qt::ShiftModifier : Qt::NoModifier, k.place, 0, 0, typed);
        QCoreApplication::sendEvent(form->HTMLread, &event);
    }
    EXPECT_TRUE(BodyText().contains(QString::fromUtf16(u"аБЮбА\u2039\u203A"))) << BodyText().toStdString();
}

TEST_F(EditingUndoTest, RandomEditsUndoStepByStep)
{
    for (const qint16 keep : {qint16(-1), qint16(0)}) {
        for (const unsigned seed : {2u, 6u, 7u, 61u, 2026u}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (keep ? ", structure kept" : ", the view's own editing"));
            KeepBookFormat = keep;
            StartOnGuide();
            std::mt19937 random(seed);
            const auto below = [&](int n) { return int(random() % unsigned(std::max(n, 1))); };
            const QString original = BodyHtml();
            std::vector<QString> before; // the book before each undo step
            bool typingRun = false;
            for (int step = 0; step < 40; ++step) {
                if (below(3) > 0) {
                    // A caret at a paragraph's start (before or after its indent), its end, or inside it.
                    const ElementCollection paragraphs = form->FileDoc->all().tags("DIV");
                    TextRange caret = selectionOf(*form->FileDoc).createRange();
                    caret.moveToElementText(paragraphs.item(below(paragraphs.length())));
                    const int length = caret.endPosition() - caret.startPosition();
                    const int place = below(4);
                    caret.collapse(place != 1);
                    if (place == 2)
                        caret.move("character", std::min(4, length));
                    else if (place == 3)
                        caret.move("character", below(length + 1));
                    caret.select();
                    typingRun = false;
                }
                const QString html = BodyHtml();
                TextRange next = selectionOf(*form->FileDoc).createRange();
                next.collapse(true);
                TextRange previous = next.duplicate();
                next.moveEnd("character", 1);
                const QString charAfter = next.text();
                // Enter at a paragraph's very start opens an empty paragraph instead of cutting one.
                const bool inside = previous.moveStart("character", -1) == -1 && !previous.text().endsWith(u'\n');
                const int action = below(4);
                if (action == 0) {
                    QString word;
                    for (int n = 1 + below(3); n > 0; --n)
                        word += QChar(u'a' + below(26));
                    Type(word);
                } else {
                    Press(action == 1 ? Qt::Key_Return : action == 2 ? Qt::Key_Backspace : Qt::Key_Delete);
                }
                if (action == 1 && inside && charAfter.size() == 1 && charAfter[0].isLetter()) {
                    TextRange after = selectionOf(*form->FileDoc).createRange();
                    after.collapse(true);
                    after.moveEnd("character", 1);
                    EXPECT_EQ(after.text(), charAfter) << "Enter at step " << step;
                }
                if (BodyHtml() != html && !(action == 0 && typingRun))
                    before.push_back(html);
                typingRun = action == 0 || (typingRun && BodyHtml() == html);
            }
            for (auto it = before.rbegin(); it != before.rend(); ++it) {
                Press(Qt::Key_Z, Qt::ControlModifier);
                ASSERT_EQ(BodyHtml(), *it) << "undo " << (it - before.rbegin() + 1) << " of " << before.size();
            }
            EXPECT_EQ(BodyHtml(), original);
        }
    }
}

} // namespace
