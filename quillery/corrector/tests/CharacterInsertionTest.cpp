/*
 * Tests the character-insertion commands on the corrector's book. They check which key and
 * modifier combinations type an angle quote, and how each inserted character replaces or follows
 * the selected "two" in "one two three". Each command must be undone in one step.
 */
#include "quillery/corrector/CharacterInsertion.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/book/FileDocFunctions.h"

#include <QString>
#include <functional>

class CharacterInsertion : public CorrectorBookView
{
protected:
    // Both globals are restored after each test, since the cases set them.
    ScopedChange<bool> marksShown{NbspVisible};
    ScopedChange<QString> entity{NbspEntity};
};

TEST_F(CharacterInsertion, AngleQuotesOnlyForShiftOnTheUsLayout)
{
    // Only keys 188 and 190 with Shift alone on the US layout type a quote. Ctrl, Alt, no Shift,
    // another layout or another key leave the body as it was.
    const struct
    {
        int key;
        bool ctrl, alt, shift, us;
        const char *typed;
    } cases[] = {
        {188, false, false, true, true, "\u2039"},
        {190, false, false, true, true, "\u203A"},
        {188, true, false, true, true, nullptr},
        {188, false, true, true, true, nullptr},
        {190, false, false, false, true, nullptr},
        {190, false, false, true, false, nullptr},
        {65, false, false, true, true, nullptr},
    };
    for (const auto &c : cases) {
        SelectText("two");
        const bool typed = InsertAngleQuoteForKey(Context(), c.key, c.ctrl, c.alt, c.shift, c.us);
        EXPECT_EQ(typed, c.typed != nullptr) << c.key;
        if (c.typed) {
            EXPECT_TRUE(Body().contains("one " + QString::fromUtf8(c.typed) + " three")) << c.key;
            ExpectUndoRestores("angle quote");
        } else {
            EXPECT_EQ(Body(), bodyBefore) << c.key;
        }
        // Each case starts from the body the previous one left, made the new baseline.
        Rebase();
    }
}

TEST_F(CharacterInsertion, CharactersReplaceOrFollowTheSelection)
{
    // The dash commands add their character after the selection; the others replace "two", so the
    // space bar leaves three blanks.
    const struct
    {
        const char *name;
        std::function<void(const EditingContext &)> command;
        bool marksShown;
        QString after;
    } cases[] = {
        {"long dash after", [](const EditingContext &c) { InsertSpecialDash(c, 151); }, false, "one two\u2014 three"},
        {"dots after", [](const EditingContext &c) { InsertSpecialDash(c, 133); }, false, "one two\u2026 three"},
        {"space bar", [](const EditingContext &c) { TypeSpaceCharacter(c, false); }, false, "one   three"},
        {"Ctrl+Space", [](const EditingContext &c) { TypeSpaceCharacter(c, true); }, false,
         QString("one &nbsp; three")},
        {"Ctrl+Space with marks shown", [](const EditingContext &c) { TypeSpaceCharacter(c, true); }, true,
         "one \x7f three"},
        {"non-breaking space", [](const EditingContext &c) { InsertNonBreakingSpace(c); }, false, "one &nbsp; three"},
        {"non-breaking space with marks shown", [](const EditingContext &c) { InsertNonBreakingSpace(c); }, true,
         "one \x7f three"},
        {"accent after the first letter", [](const EditingContext &c) { InsertStressAccent(c); }, false,
         "one t\u0301wo three"},
    };
    for (const auto &c : cases) {
        NbspVisible = c.marksShown;
        // With marks shown, the mark stands for each no-break space in the text, so the expected
        // body holds the mark instead of the entity.
        NbspEntity = c.marksShown ? NbspMark : QStringLiteral("&nbsp;");
        // The book shows its no-break spaces as the marks stand, as an undo leaves them.
        MatchNbspMarksToDisplay(Doc());
        Rebase();
        SelectText("two");
        c.command(Context());
        // On failure, a 60-character slice of the body from offset 200 is printed.
        EXPECT_TRUE(Body().contains(c.after)) << c.name << ": " << Body().mid(200, 60).toStdString();
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectUndoRestores(c.name);
        Rebase();
    }
}
