// The special-characters window: its groups, scroll bar, preview and the
// calls its buttons make on the target.
#include "quillery/charswin/SpecialCharactersF.h"

#include "quillery/charswin/SpecialCharacterTarget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Each call is recorded as "kind:codes" or as a bare number, so one list comparison checks the
// whole sequence of calls.
struct RecordingTarget : SpecialCharacterTarget
{
    void InsertSpecialCharacters(const QString &kind, const QString &codeList) override
    {
        calls << kind + QLatin1Char(':') + codeList;
    }
    void InsertSpecialSingleCharacter(int code) override { calls << QString::number(code); }
    QStringList calls;
};

} // namespace

TEST(SpecialCharactersWindow, GroupsScrollBarAndPreview)
{
    RecordingTarget target;
    SpecialCharactersWindow window(target, SpecialCharactersWindow::Variant::Book);
    // A new window opens at 192, with its character in the preview and its code in the box.
    EXPECT_EQ(window.UniSc->value(), 192);
    EXPECT_EQ(window.UniPrev->text(), QString(QChar(0x00C0)));
    EXPECT_EQ(window.AsciiCodeT->text(), QStringLiteral("192"));
    EXPECT_EQ(window.SelLang->count(), 18);

    window.SelLang->setCurrentText(QStringLiteral("Match"));
    window.SelLang->setCurrentIndex(window.SelLang->findText(QStringLiteral("Match")));
    // Choosing a group moves the scroll bar to the group's first code, here 8706 (U+2202), which
    // sets the preview and the box.
    EXPECT_EQ(window.UniSc->value(), 8706);
    EXPECT_EQ(window.UniPrev->text(), QString(QChar(0x2202)));
    EXPECT_EQ(window.AsciiCodeT->text(), QStringLiteral("8706"));

    window.AsciiCodeT->setText(QStringLiteral(" 0065 "));
    window.PreviewB->click();
    EXPECT_EQ(window.UniPrev->text(), QStringLiteral("A"));
    EXPECT_EQ(window.UniSc->value(), 65);
    // " 0065 " reads as 65, and moving the bar rewrites the box as "65". When the bar is already
    // at the read value it does not move, so the typed text stays.
    EXPECT_EQ(window.AsciiCodeT->text(), QStringLiteral("65"));
    window.AsciiCodeT->setText(QStringLiteral(" 0065 ")); // already at 65: the text stays
    window.PreviewB->click();
    EXPECT_EQ(window.AsciiCodeT->text(), QStringLiteral(" 0065 "));

    // None of these texts moves the bar from 65, and the box keeps what was typed.
    for (const char *text : {"0", "10001", "65 66", ""}) {
        window.AsciiCodeT->setText(QLatin1String(text));
        window.PreviewB->click();
        EXPECT_EQ(window.UniSc->value(), 65) << text;
        EXPECT_EQ(window.AsciiCodeT->text(), QLatin1String(text));
    }
    window.AsciiCodeT->setText(QStringLiteral("65 66"));
    // Any change of the bar rewrites the box with the new code.
    window.UniSc->setValue(9733); // scrolling replaces a typed list
    EXPECT_EQ(window.AsciiCodeT->text(), QStringLiteral("9733"));
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST(SpecialCharactersWindow, ButtonsCallTheTarget)
{
    RecordingTarget target;
    SpecialCharactersWindow window(target, SpecialCharactersWindow::Variant::Book);
    window.QuickButton(QStringLiteral("FrenchBrackets"))->click();
    window.QuickButton(QStringLiteral("ThreePoints"))->click();
    window.QuickButton(QStringLiteral("Nbsp"))->click();
    window.QuickButton(QStringLiteral("Degree"))->click();
    window.AsciiCodeT->setText(QStringLiteral("  65 66 "));
    window.InsertAsciiB->click();
    window.AsciiCodeT->setText(QStringLiteral("  "));
    window.InsertAsciiB->click();
    // Quotation-mark buttons send their name with an empty code list. Single-character buttons
    // send one code: 133 for ThreePoints and 176 for Degree. The code box is sent trimmed as a
    // UserAscii list, and a box of blanks makes no call.
    EXPECT_EQ(target.calls, (QStringList{"FrenchBrackets:", "133", "Nbsp:", "176", "UserAscii:65 66"}));
    EXPECT_EQ(window.QuickButton(QStringLiteral("UpperCavich"))->text(), QStringLiteral("\u201C  \u201D"));
    // 27 push buttons: the 25 quick buttons plus Insert and Preview.
    EXPECT_EQ(window.findChildren<QPushButton *>().size(), 27);
    // The design size, wider where the title or a caption needs it in the fonts in use.
    EXPECT_EQ(window.height(), 239);
    EXPECT_GE(window.width(), 182);

    SpecialCharactersWindow sourceView(target, SpecialCharactersWindow::Variant::SourceView);
    // The source-view variant has no Unicode browser, and its insert button has a different
    // caption.
    EXPECT_EQ(sourceView.UniSc, nullptr);
    EXPECT_EQ(sourceView.InsertAsciiB->text(), QStringLiteral("insert from Unicode field"));
}
