/*
 * Checks how the context menu reads the tag at the caret and how the link and id commands act on a
 * book loaded into the source view. SetUp's book holds a self-linking annotation, a live and a
 * dead link, an image reference, a repeated id and near-miss spellings of ids. Each test places
 * the caret, then reads the globals PrepareContextEntries fills, or sets ContextHref and
 * ContextElementId itself before calling a command.
 */
#include "verexa/editor/ContextTag.h"

#include "SourceViewFixture.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

using namespace verexa;

namespace {

class ContextTagTest : public SourceViewFixture
{
protected:
    void SetUp() override
    {
        Load(QStringLiteral(
            "<DuredirBook xmlns:l=\"http://www.w3.org/1999/xlink\"><body>"
            "<section id=\"s1\"><annotation l:href=\"#s1\"><p>note</p></annotation>"
            "<p><a l:href=\"#s2\">link</a> and <a l:href=\"#gone\">lost</a></p><image l:href=\"#pic1\"/></section>"
            "<section id=\"s2\"><p id=\"d\">one</p><p id=\"d\">two</p><p xid=\"a\">three</p>"
            "<p id=\"Id1\">four</p><p id=\"id1\">five</p></section></body></DuredirBook>"));
    }
    void TearDown() override
    {
        // The image cases set BinaryPartsText; clearing it keeps a binary from carrying into later
        // tests.
        BinaryPartsText.clear();
        SourceViewFixture::TearDown();
    }
};

} // namespace

TEST_F(ContextTagTest, EntriesFollowTheTagAtTheCaret)
{
    // Each case finds at, puts the caret offset characters in, loads binaries and names the
    // entries expected; a binary named pic10.png does not count as pic1, so adding a resource is
    // offered instead.
    const struct {
        const char *name;
        const char *at;
        int offset;
        const char *binaries;
        bool goTo, check, show, add;
    } cases[] = {
        {"text between tags", "link</a>", 1, "", false, false, false, false},
        {"picture present", "<image", 3, "<binary id=\"pic1\" content-type=\"image/png\">", false, false, true, false},
        {"pic1 is not pic10.png", "<image", 3, "<binary id=\"pic10.png\" content-type=\"image/png\">", false, false,
         false, true},
        {"a link", "<a l:href=\"#s2", 2, "", true, false, false, false},
        {"annotation with href", "<annotation", 4, "", true, false, false, false},
        {"an id", "<section id=\"s2", 3, "", false, true, false, false},
        {"xid is no id", "<p xid", 3, "", false, false, false, false},
    };
    for (const auto &c : cases) {
        BinaryPartsText = QString::fromUtf8(c.binaries);
        Select(CaretIn(QString::fromUtf8(c.at), c.offset));
        const ContextMenuEntries entries = PrepareContextEntries();
        EXPECT_EQ(entries.goToLink, c.goTo) << c.name;
        EXPECT_EQ(entries.checkId, c.check) << c.name;
        EXPECT_EQ(entries.showImage, c.show) << c.name;
        // Removing an image resource is expected exactly when showing it is.
        EXPECT_EQ(entries.removeImageResource, c.show) << c.name;
        EXPECT_EQ(entries.addImageResource, c.add) << c.name;
    }
    Select(CaretIn(QStringLiteral("<a l:href=\"#s2"), 2));
    (void)PrepareContextEntries();
    // After preparing at the link, the tag text, the href without its '#' and the tag name stay in
    // globals.
    EXPECT_EQ(ContextTagText, QStringLiteral("<a l:href=\"#s2\">"));
    EXPECT_EQ(ContextHref, QStringLiteral("s2"));
    EXPECT_EQ(ContextTagName, QStringLiteral("a"));
}

TEST_F(ContextTagTest, GotoSelectsTheTargetsIdOrSaysItIsMissing)
{
    Select(CaretIn(QStringLiteral("link")));
    ContextHref = QStringLiteral("s2");
    const BookOutcome found = GoToLinkTarget();
    // A found target selects its id attribute and reports with a sound name.
    EXPECT_EQ(found.status, QStringLiteral("found: id=\"s2\""));
    EXPECT_EQ(Selected(), QStringLiteral("id=\"s2\""));
    EXPECT_EQ(found.sound, QStringLiteral("noParseError.wav"));

    ContextHref = QStringLiteral("gone");
    const BookOutcome missing = GoToLinkTarget();
    EXPECT_EQ(missing.status, QStringLiteral("not found: id=\"gone\""));
    EXPECT_TRUE(missing.beep);
    EXPECT_EQ(Selected(), QStringLiteral("id=\"s2\"")) << "the selection stays";
}

TEST_F(ContextTagTest, CheckIdCountsExactIds)
{
    // d is used twice, a only as xid, and id1 differs from Id1 by case, so only d counts as taken;
    // the href #s1 does not make s1 a duplicate.
    const struct {
        const char *id;
        const char *status;
    } cases[] = {
        {"s1", "id is OK: id=\"s1\""},
        {"d", "id already exists: id=\"d\""},
        {"q", "id is OK: id=\"q\""},
        {"a", "id is OK: id=\"a\""},
        {"id1", "id is OK: id=\"id1\""},
    };
    for (const auto &c : cases) {
        Select(CaretIn(QStringLiteral("note")));
        ContextElementId = QString::fromUtf8(c.id);
        EXPECT_EQ(CheckIdIsUnique().status, QString::fromUtf8(c.status)) << c.id;
    }
    // A blank id gives no status at all.
    ContextElementId = QStringLiteral(" ");
    EXPECT_TRUE(CheckIdIsUnique().status.isEmpty());
}
