/*
 * Tests running the user's clean-up rules over the source view's markup. The markup comes from
 * converting a small book. After the rules run, the result is read back through
 * Fb2TextFromViewLines, so each case can state the text the user would see. The cases cover row
 * order, case matching, plain rules against patterns, entities, uni notation, bad and runaway
 * patterns, and the status texts for each row.
 */
#include "verexa/core/CleanUpText.h"

#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/ViewText.h"

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

namespace {

// The in-line tag list passed to the converter.
const QStringList inlineTags{QString(), QStringLiteral("<emphasis>"), QStringLiteral("</emphasis>")};

// The view lines Verexa's converter makes of `book`, as one piece of markup.
QString viewMarkupOf(const QString &book)
{
    const QString page = ConvertFb2ToHtmlView(book, VerexaSettingsRecord(), inlineTags, QString()).page;
    const qsizetype start = page.indexOf(QLatin1String("<DIV"));
    // Keeps the text from the first "<DIV" to the end of the last "</DIV>" (6 characters) and
    // drops the rest of the page.
    return page.mid(start, page.lastIndexOf(QLatin1String("</DIV>")) + 6 - start);
}

// The DuredirBook text of view lines: what the user sees in the view.
QString shownText(const QString &markup)
{
    // The markup is split into lines at CR. The CR LF joins that Fb2TextFromViewLines puts back
    // are then removed, which leaves the shown text as one string.
    return Fb2TextFromViewLines(markup.split(u'\r')).remove(QStringLiteral("\r\n"));
}

CleanerRow plain(const char *find, const char *replacement, bool matchCase = false)
{
    // The three flags after the texts are match case, pattern and enabled.
    return {QString::fromUtf8(find), QString::fromUtf8(replacement), matchCase, false, true};
}

CleanerRow pattern(const char *find, const char *replacement, bool matchCase = false)
{
    return {QString::fromUtf8(find), QString::fromUtf8(replacement), matchCase, true, true};
}

const QString book = QStringLiteral("<a><title><p>Aa &amp; &lt;x&gt;</p></title><section><p>ab</p></section></a>");

} // namespace

TEST(VerexaCleanUpText, RulesSeeTheSourceTextAndNotTheViewsMarkup)
{
    struct Case
    {
        const char *name;
        QList<CleanerRow> rows;
        QString shown; // the view's text afterwards
    };
    CleanerRow unused = plain("a", "z");
    unused.enabled = false;
    // In the expected texts, the source's "&lt;" and "&gt;" appear as U+2039 and U+203A, as the
    // view holds them. "&amp;" is seen letter by letter, so replacing "a" turns it into "&cmp;" or
    // "&Qmp;".
    const QList<Case> cases{
        {"rows run in table order on what the rows before left", {plain("a", "b"), plain("b", "c")},
         QStringLiteral("<c><title><p>cc &cmp; \u2039x\u203A</p></title><section><p>cc</p></section></c>")},
        {"a plain rule's brackets match the source's tags", {plain("<p>", "<v>")},
         QStringLiteral("<a><title><v>Aa &amp; \u2039x\u203A</p></title><section><v>ab</p></section></a>")},
        {"case checked matches every letter exactly", {plain("A", "Q", true)},
         QStringLiteral("<a><title><p>Qa &amp; \u2039x\u203A</p></title><section><p>ab</p></section></a>")},
        {"case unchecked matches both cases", {plain("A", "Q")},
         QStringLiteral("<Q><title><p>QQ &Qmp; \u2039x\u203A</p></title><section><p>Qb</p></section></Q>")},
        {"a pattern's brackets reach the engine; a replacement's become brackets",
         {pattern("<p>([^<]*)</p>", "<t>$1</t>")},
         QStringLiteral("<a><title><t>Aa &amp; \u2039x\u203A</t></title><section><t>ab</t></section></a>")},
        {"entities and the document's own brackets reach the rules as the view holds them",
         {plain("&amp;", "+"), plain("uni(8249)", "[")},
         QStringLiteral("<a><title><p>Aa + [x\u203A</p></title><section><p>ab</p></section></a>")},
        {"uni notation is expanded in a pattern's replacement only", {pattern("uni\\(65\\)|b", "uni(66)")},
         QStringLiteral("<a><title><p>Aa &amp; \u2039x\u203A</p></title><section><p>aB</p></section></a>")},
        {"an unused row, an empty find text; an empty replacement deletes",
         {unused, plain("", "z"), plain("section", "")},
         QStringLiteral("<a><title><p>Aa &amp; \u2039x\u203A</p></title><><p>ab</p></></a>")},
    };
    for (const Case &c : cases) {
        // Each case starts from freshly converted markup.
        QString markup = viewMarkupOf(book);
        ASSERT_TRUE(CleanUpViewMarkup(markup, c.rows)) << c.name;
        EXPECT_EQ(shownText(markup), c.shown) << c.name;
        // The markup must still start with the view's DIV.
        EXPECT_TRUE(markup.startsWith(QLatin1String("<DIV"))) << c.name;
    }
}

TEST(VerexaCleanUpText, AFindTextWithoutBracketsCanMatchInsideTheLinesTags)
{
    QString markup = viewMarkupOf(book);
    // "5px" appears in the view's markup but not in the book, so a match proves the rule reaches
    // inside tags.
    ASSERT_TRUE(markup.contains(QLatin1String("5px")));
    ASSERT_TRUE(CleanUpViewMarkup(markup, {plain("5px", "7px")}));
    EXPECT_FALSE(markup.contains(QLatin1String("5px")));
    EXPECT_TRUE(markup.contains(QLatin1String("7px")));
    EXPECT_FALSE(markup.contains(QLatin1String("<SPAN"))) << "the colour markup is for the caller to give back";
}

TEST(VerexaCleanUpText, ABadOrRunawayPatternFailsTheRunAndLeavesTheText)
{
    // A run of 3000 x's followed by "!y" means "(x+x+)+y" never matches, so the engine backtracks
    // over the ways of splitting the run.
    const QString original = viewMarkupOf(QStringLiteral("<a><p>") + QString(3000, u'x') + QStringLiteral("!y</p></a>"));
    struct Case
    {
        const char *name;
        QList<CleanerRow> rows;
        int row;
    };
    const QList<Case> cases{
        {"a pattern the engine rejects, after a row that would change the text",
         {plain("a", "b"), pattern("(", "")}, 2},
        {"a pattern that backtracks without end", {plain("a", "b"), pattern("(x+x+)+y", "")}, 2},
    };
    for (const Case &c : cases) {
        QString markup = original;
        CleanUpFailure failure;
        EXPECT_FALSE(CleanUpViewMarkup(markup, c.rows, &failure)) << c.name;
        // Rows count from 1, so the failing row is the second. The change the first row would make
        // is not kept either.
        EXPECT_EQ(failure.row, c.row) << c.name;
        EXPECT_EQ(markup, original) << c.name;
    }
}

TEST(VerexaCleanUpText, StatusTextsNameEachUsedRow)
{
    QString markup = viewMarkupOf(book);
    QStringList texts;
    ASSERT_TRUE(CleanUpViewMarkup(markup, {plain("a", "b"), pattern("x", "y")},
                                  nullptr, [&texts](const QString &t) { texts << t; }));
    EXPECT_EQ(texts, QStringList({QStringLiteral("1...user-defined book clean up..."),
                                  QStringLiteral("user clean-up: replacing a -> b"),
                                  QStringLiteral("2...user-defined book clean up..."),
                                  QStringLiteral("user clean-up: RegExp x -> y")}));
}
