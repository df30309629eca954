/*
 * Tests the generators of anchor and picture names. MakeUniqueAnchorName counts up from a counter
 * held by the caller; once a candidate clashes with the given text, it draws random names and sets
 * the counter to -1. MakeRandomAnchorName is checked against a book loaded through a BookHost
 * installed as the editor host. MakeRandomPictureName is checked against a temporary work folder.
 */
#include "quillery/editor/NewNames.h"

#include "platform/scoped/ScopedChange.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditorHost.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool IsPrefixAndDigits(const QString &name, const QString &prefix, int digits)
{
    // Matches the whole name: the escaped prefix followed by exactly `digits` decimal digits.
    return QRegularExpression("^" + QRegularExpression::escape(prefix) + "[0-9]{" + QString::number(digits) + "}$")
        .match(name)
        .hasMatch();
}

// A host whose book view holds the given page.
class BookHost : public EditorHost
{
public:
    // The page is loaded into the host's own view, and installing the host makes that view the
    // book; the destructor uninstalls it again.
    explicit BookHost(const QString &html)
    {
        view.document().loadHtml(html);
        InstallEditorHost(this);
    }
    ~BookHost() override { InstallEditorHost(nullptr); }
    HtmlView *BookView() override { return &view; }
    void SetToolWindowElementName(const QString &) override {}
    void UpdatePageMasks() override {}

    HtmlView view;
};

} // namespace

TEST(MakeUniqueAnchorName, CountsUpUntilTheFirstClashThenDrawsRandomNames)
{
    // The text names lwtoc_3 in lower case and links to #LwToc_4.
    const QString text = "<A name=lwtoc_3></A><A href=\"#LwToc_4\">x</A>";
    int counter = 0;
    // The counter goes 0, 1, 2, and each name carries the new value.
    EXPECT_EQ(MakeUniqueAnchorName(text, counter, true, "LwToc_", 10), "LwToc_1");
    EXPECT_EQ(MakeUniqueAnchorName(text, counter, true, "LwToc_", 10), "LwToc_2");
    EXPECT_EQ(counter, 2);
    // " name=lwtoc_3" clashes in any letter case: random from here on
    const QString third = MakeUniqueAnchorName(text, counter, true, "LwToc_", 10);
    EXPECT_TRUE(IsPrefixAndDigits(third, "LwToc_", 10)) << third.toStdString();
    // After the clash, the counter stays -1 and later calls keep drawing random names.
    EXPECT_EQ(counter, -1);
    EXPECT_TRUE(IsPrefixAndDigits(MakeUniqueAnchorName(text, counter, true, "LwToc_", 10), "LwToc_", 10));
    EXPECT_EQ(counter, -1);
}

TEST(MakeUniqueAnchorName, CheckLinksSeesOnlyLinksStartingWithTheName)
{
    // One link to aRan_1 without "#" and one to aRan_2 with it.
    const QString text = "<A href=\"aRan_1\">x</A><A href=\"#aRan_2\">y</A>";
    int counter = 0;
    // Without the link check, aRan_1 is given even though a link names it, and an empty prefix
    // defaults to aRan_.
    EXPECT_EQ(MakeUniqueAnchorName(text, counter, false, "", 5), "aRan_1");
    counter = 0;
    // With the check on, the link to aRan_1 clashes, so a random name is drawn.
    EXPECT_TRUE(IsPrefixAndDigits(MakeUniqueAnchorName(text, counter, true, "", 5), "aRan_", 5));
    counter = 1; // the "#" link to aRan_2 is not seen
    EXPECT_EQ(MakeUniqueAnchorName(text, counter, true, "", 5), "aRan_2");
}

TEST(MakeRandomAnchorName, NeverNamesAnElementOfTheOpenBook)
{
    // Every two-digit name without a repeated digit but one is taken, as id or
    // as name, so the first draws clash and the free one or a 64-digit one wins.
    QString html = "<BODY>";
    // For example, 12 becomes a span id x12 and 13 an anchor name x13, so both ids and names are
    // taken.
    for (int n = 0; n <= 99; ++n) {
        const QString digits = QString::number(n).rightJustified(2, '0');
        if (digits[0] == digits[1] || digits == "47")
            continue;
        html += (n % 2 ? "<A name=x" : "<SPAN id=x") + digits + (n % 2 ? "></A>" : "></SPAN>");
    }
    BookHost host(html + "</BODY>");
    const HtmlDocument &book = host.view.document();
    // Draws are random, so the check is repeated 200 times.
    for (int i = 0; i < 200; ++i) {
        const QString name = MakeRandomAnchorName("x", "", 2);
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(book.getElementsByName(name).length(), 0) << name.toStdString();
        // the widened draw: 64 characters (RandomDigitString pads a short draw with letters)
        EXPECT_TRUE(name == "x47" || name.size() == 65) << name.toStdString();
    }
}

TEST(MakeRandomAnchorName, KeepsTheMarkAndDefaultsThePrefix)
{
    // The mark Zq goes between the prefix and the digits.
    const QString marked = MakeRandomAnchorName("uBmk_", "Zq", 6);
    EXPECT_TRUE(IsPrefixAndDigits(marked, "uBmk_Zq", 6)) << marked.toStdString();
    EXPECT_EQ(marked.size(), QString("uBmk_").size() + 2 + 6);
    EXPECT_TRUE(IsPrefixAndDigits(MakeRandomAnchorName("", "", 6), "aRan_", 6));
}

TEST(MakeRandomPictureName, NamesAFreeFileInTheWorkFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Points the work folder at the temporary folder for this test only.
    ScopedChange work(BookWorkFolder, folder.path());

    // With true, the result is a bare file name with the default pRnd_ prefix; with false, it is a
    // full path in the work folder with the given prefix.
    const QString name = MakeRandomPictureName("png", true, "");
    EXPECT_TRUE(QRegularExpression("^pRnd_[0-9]{10}\\.png$").match(name).hasMatch()) << name.toStdString();
    const QString path = MakeRandomPictureName("jpg", false, "pic_");
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder.path()) + "/pic_[0-9]{10}\\.jpg$")
                    .match(path)
                    .hasMatch())
        << path.toStdString();
    // The name is free; no file has been created under it.
    EXPECT_FALSE(QFile::exists(path));
}
