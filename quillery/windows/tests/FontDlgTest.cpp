// The font dialog as its openers use it: start values, the lists offered,
// "apply" and "apply on change", and what an invalid typed value leaves.
#include "quillery/core/MainDefinition.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/windows/FontDlgF.h"
#include "quillery/windows/MyDialogsFuncs.h"
#include "quillery/windows/ScreenMeasures.h"
#include "quillery/windows/SimpleComboBox.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The caller name the callback is installed under and the dialog is opened with; applying reaches
// the callback only while FontDlgCaller equals this name.
const QString caller = QStringLiteral("TestWindow.FontChosen");

// The main definitions make the program's work folders: in a temporary program folder, not beside the test.
class FontDlgTest : public TemporaryProgramFolder
{
protected:
    // Counts the callback's calls, that is, how many times the dialog applied.
    int calls = 0;
    QString font;

    void SetUp() override
    {
        TemporaryProgramFolder::SetUp();
        InitMainDefinitions(ReadScreenMeasures());
        // The first installed family, or an empty text when none is installed; the dialog opens
        // with it as its start name.
        font = QFontDatabase::families().value(0);
        InstallFontDlgCallback(caller, [this] { ++calls; });
    }
    void TearDown() override
    {
        // Removing the callback and deleting the shared dialog make each test open a new dialog;
        // otherwise the next test would find the old one open, with its lists kept.
        InstallFontDlgCallback(caller, {});
        delete SharedFontDlg();
        TemporaryProgramFolder::TearDown();
    }

    // Opens the shared dialog with start size "small" and start style "bold"; std::nullopt for
    // sizes or styles keeps the default list, which the tests show begins with "xx-small" for
    // sizes and is normal, bold, italic for styles.
    FontDlgWindow *open(std::optional<QStringList> sizes, std::optional<QStringList> styles, bool showApplyOnChange,
                        const QString &who = caller)
    {
        ShowFontDlg(who, font, QStringLiteral("small"), QStringLiteral("bold"), sizes, styles, 0, 0,
                    QStringLiteral(" Test Font"), 0, nullptr, showApplyOnChange, false);
        return SharedFontDlg();
    }
};

// The texts of the combo's drop-down entries, in list order.
QStringList entries(const SimpleComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->list->count(); ++i)
        list << box->list->item(i)->text();
    return list;
}

TEST_F(FontDlgTest, OpensWithTheCallersListsAndStartValues)
{
    FontDlgWindow *dialog = open(QStringList{"x-small", "small", "medium"}, std::nullopt, true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Test Font"));
    EXPECT_EQ(entries(dialog->FontSizeL), (QStringList{"x-small", "small", "medium"}));
    EXPECT_EQ(entries(dialog->FontStyleL), (QStringList{"normal", "bold", "italic"})); // the default words
    EXPECT_EQ(dialog->FontNameL->text(), font);
    EXPECT_EQ(dialog->FontSizeL->text(), QStringLiteral("small"));
    EXPECT_EQ(dialog->FontStyleL->text(), QStringLiteral("bold"));
    EXPECT_EQ(dialog->FontNameL->count(), QFontDatabase::families().size());
    EXPECT_TRUE(dialog->ApplyOnChangeB->isChecked());
    EXPECT_TRUE(dialog->ApplyOnChangeB->isVisible());

    // Shown again while open: the lists and values stay as they are.
    dialog->FontSizeL->edit->setText(QStringLiteral("medium"));
    open(std::nullopt, std::nullopt, true);
    EXPECT_EQ(entries(dialog->FontSizeL).size(), 3);
    EXPECT_EQ(dialog->FontSizeL->text(), QStringLiteral("medium"));
}

TEST_F(FontDlgTest, ApplyingTakesOnlyEntriesOfTheLists)
{
    FontDlgWindow *dialog = open(std::nullopt, std::nullopt, true);
    EXPECT_EQ(entries(dialog->FontSizeL).first(), QStringLiteral("xx-small"));
    // A name that is not among the families: the apply that follows reports the name as empty,
    // while size and style keep their values.
    dialog->FontNameL->edit->setText(QStringLiteral("No Such Font 123"));
    dialog->FontSizeL->clickItem(QStringLiteral("large")); // applies at once
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FontDlgChosenName, QString());
    EXPECT_EQ(FontDlgChosenSize, QStringLiteral("large"));
    EXPECT_EQ(FontDlgChosenStyle, QStringLiteral("bold"));

    // With apply on change off, clicking a list entry only sets the field, and the callback runs
    // only after Apply.
    dialog->ApplyOnChangeB->setChecked(false);
    dialog->FontStyleL->clickItem(QStringLiteral("italic"));
    EXPECT_EQ(calls, 1);
    dialog->FontStyleL->edit->setText(QStringLiteral("  italic "));
    dialog->ApplyB->click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(FontDlgChosenStyle, QStringLiteral("  italic ")); // found without the blanks at its ends
}

TEST_F(FontDlgTest, HiddenApplyOnChangeStillAppliesAndUnknownCallersGetNothing)
{
    // Passing false hides the check box but leaves it checked, so a click on a list entry still
    // applies.
    FontDlgWindow *dialog = open(std::nullopt, std::nullopt, false);
    EXPECT_FALSE(dialog->ApplyOnChangeB->isVisible());
    dialog->FontSizeL->clickItem(QStringLiteral("small"));
    EXPECT_EQ(calls, 1);

    // A value set by hand, so that an apply which does nothing leaves it visible.
    FontDlgChosenSize = QStringLiteral("kept");
    FontDlgCaller.clear();
    dialog->ApplyB->click();
    EXPECT_EQ(FontDlgChosenSize, QStringLiteral("kept")); // an empty caller: applying does nothing
    // A caller other than the installed one: Apply runs, but the counter stays at 1.
    FontDlgCaller = QStringLiteral("Other.Method");
    dialog->ApplyB->click();
    EXPECT_EQ(calls, 1);
}

} // namespace
