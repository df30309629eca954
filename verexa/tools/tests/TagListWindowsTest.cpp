/*
 * Tests tag insertion into the source view and the two windows that edit tag lists.
 * TagInsertionTest uses SourceViewFixture's helpers to load SmallBook, select text or place the
 * caret, insert a tag, and then read back lines, markup, the selection and undo steps.
 * TagListWindowsTest points both list files at a temporary folder and saves and restores the
 * global InLineTags. It drives the windows' Add, Remove, Default and Done buttons and checks the
 * lists and the files they write.
 */
#include "verexa/core/CaretPosition.h"
#include "verexa/core/Validation.h"
#include "verexa/core/ViewText.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/ViewLines.h"
#include "verexa/tools/FbTagListF.h"
#include "verexa/tools/InLineTagsF.h"
#include "verexa/tools/TagInsertion.h"

#include "../../editor/tests/SourceViewFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace verexa;

namespace {

// Markup the view uses for the escaped <p> and </p> tags, matched against a line's markup.
const QString OpenP = QStringLiteral("<SPAN class=t>&lt;p&gt;</SPAN>");
const QString CloseP = QStringLiteral("<SPAN class=t>&lt;/p&gt;</SPAN>");

// Returns "(missing)" when the file cannot be read, so an absent file differs from any content.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class TagInsertionTest : public SourceViewFixture
{
};

class TagListWindowsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    void SetUp() override
    {
        // Both list files go to the temporary folder, so the shipped lists are never written.
        FbTagsListFile = folder.filePath(QStringLiteral("FbTagsList.dat"));
        InLineTagsFile = folder.filePath(QStringLiteral("InLineTags.dat"));
        // Saved because Done and Default replace the global list.
        savedInLineTags = InLineTags;
    }
    void TearDown() override { InLineTags = savedInLineTags; }
    void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Return ends input in the add box the way a user would.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QStringList savedInLineTags;
};

// Entries in row order, so the window's sorting can be checked.
QStringList entriesOf(const QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries += list->item(row)->text();
    return entries;
}

} // namespace

TEST_F(TagInsertionTest, AFragmentIsWrappedOrPrecededByTheTag)
{
    // With a closing tag only "beta" is wrapped; without one, the open tag goes before "beta" and
    // " gamma" follows it.
    const struct {
        const char *name;
        bool closeTags;
        QString expected;
    } cases[] = {
        {"with its closing tag", true, OpenP + QStringLiteral("beta") + CloseP},
        {"without", false, OpenP + QStringLiteral("beta gamma")},
    };
    for (const auto &c : cases) {
        Load(SmallBook());
        const QString before = Body();
        Select(Over(QStringLiteral("beta")));
        InsertSelectedTag(QStringLiteral("<p>"), c.closeTags);
        EXPECT_TRUE(LineMarkup(QStringLiteral("Alpha")).contains(c.expected)) << c.name;
        // The insertion is a single undo step, and undoing it restores the body.
        EXPECT_EQ(UndoStepCount, 1) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        UndoEdits();
        EXPECT_EQ(Body(), before) << c.name;
    }
}

TEST_F(TagInsertionTest, AtABareCaretTheInsertedTagIsSelected)
{
    Select(CaretIn(QStringLiteral("Delta")));
    // The entry's doubled blanks and bare colon are normalised to <a l:href="#">, and the new tag
    // stays selected.
    InsertSelectedTag(QStringLiteral("<a  :href=\"#\" >"), false);
    EXPECT_TRUE(LineMarkup(QStringLiteral("Delta")).contains(QStringLiteral("&lt;a")));
    EXPECT_EQ(Selected(), QStringLiteral("<a l:href=\"#\">"));
}

TEST_F(TagInsertionTest, TheNextKeyGoesInsideTheNewElement)
{
    struct Case {
        const char *name;
        std::function<TextRange()> where;
        const char *entry;
        bool closeTags;
        QString selected; // what stands selected after the insertion
        QString typed;    // the line after typing "x"
    };
    // For example, the caret after "Delta" with <strong> gives <p>Delta<strong>x</strong></p>. A
    // self-closing tag is selected instead, so the typed "x" replaces it and gives <p>Deltax</p>.
    const Case cases[] = {
        {"caret, closing tag", [this] { return CaretIn(QStringLiteral("Delta"), 5); }, "<strong>", true, QString(),
         QStringLiteral("<p>Delta<strong>x</strong></p>")},
        {"caret mid-word, attribute template", [this] { return CaretIn(QStringLiteral("Delta"), 2); },
         "<a :href=\"#\">", true, QString(), QStringLiteral("<p>De<a l:href=\"#\">x</a>lta</p>")},
        {"fragment wrapped", [this] { return Over(QStringLiteral("beta")); }, "<emphasis>", true,
         QStringLiteral("beta"), QStringLiteral("<p>Alpha <emphasis>x</emphasis> gamma</p>")},
        {"fragment after a lone tag", [this] { return Over(QStringLiteral("beta")); }, "<p>", false,
         QStringLiteral("beta"), QStringLiteral("<p>Alpha <p>x gamma</p>")},
        {"caret, self-closing tag", [this] { return CaretIn(QStringLiteral("Delta"), 5); }, "<empty-line/>", true,
         QStringLiteral("<empty-line/>"), QStringLiteral("<p>Deltax</p>")},
    };
    for (const Case &c : cases) {
        Load(SmallBook());
        Select(c.where());
        InsertSelectedTag(QString::fromUtf8(c.entry), c.closeTags);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        // The view takes focus so the key clicks reach it.
        view.setFocus();
        QTest::keyClicks(&view, QStringLiteral("x"));
        const QStringList lines = Lines();
        EXPECT_TRUE(lines.contains(c.typed)) << c.name << ": " << lines.join(u'|').toStdString();
    }
}

// The shipped entries write their link attribute with a bare colon: it takes the prefix the book
// binds to links, so that what goes in parses.
TEST_F(TagInsertionTest, LinkEntriesTakeTheBooksPrefixAndParse)
{
    const QString formatDeclaration = QStringLiteral("xmlns:l=\"http://www.w3.org/1999/xlink\"");
    const struct {
        const char *name;
        QString declaration;
        QString prefix;
    } books[] = {
        {"the format's own prefix", formatDeclaration, QStringLiteral("l")},
        {"a prefix of its own", QStringLiteral("xmlns:xlink='http://www.w3.org/1999/xlink'"), QStringLiteral("xlink")},
        {"after another namespace", QStringLiteral("xmlns:x=\"urn:other\" xmlns:lnk=\"http://www.w3.org/1999/xlink\""),
         QStringLiteral("lnk")},
    };
    for (const auto &book : books) {
        for (const char *entry : {"<a :href=\"#\">", "<a :href=\"#\" type=\"\">", "<image :href=\"#\"/>"}) {
            // The book's link namespace declaration and its l:href attributes are replaced with
            // the case's prefix.
            Load(SmallBook().replace(formatDeclaration, book.declaration)
                     .replace(QLatin1String("l:href"), book.prefix + QStringLiteral(":href")));
            Select(Over(QStringLiteral("beta")));
            InsertSelectedTag(QString::fromUtf8(entry), true);
            const QString text = Fb2TextFromViewLines(ViewLinesOfDocument(Doc()));
            const QString inserted = QString::fromUtf8(entry).replace(QLatin1String(":href"), book.prefix + QStringLiteral(":href"));
            EXPECT_TRUE(text.contains(inserted)) << book.name << ", " << entry << ": " << text.toStdString();
            // An empty reason means the text passed validation.
            EXPECT_EQ(ValidateFb2Text(text, false, QString()).reason, QString()) << book.name << ", " << entry;
        }
    }
}

TEST_F(TagInsertionTest, InsideATagOnlyTheInnerTextGoesIn)
{
    // The caret just after "section" in the displayed <section id="s2">.
    Select(CaretIn(QStringLiteral("section id=\"s2\""), 7));
    // Precondition: the caret is inside the tag's text.
    ASSERT_TRUE(IsInsertPointInsideTag());
    InsertSelectedTag(QStringLiteral("<section id=\"\">"), false);
    const QStringList lines = Lines();
    // Only the inner text goes in at the caret, after "section": <section + section id="" +
    // id="s2">.
    EXPECT_TRUE(lines.contains(QStringLiteral("<sectionsection id=\"\" id=\"s2\">"))) << lines.join(u'|').toStdString();

    // With a closing tag the whole tag goes in, even there.
    Load(SmallBook());
    Select(CaretIn(QStringLiteral("section id=\"s2\""), 7));
    InsertSelectedTag(QStringLiteral("<b>"), true);
    EXPECT_TRUE(Lines().contains(QStringLiteral("<section<b></b> id=\"s2\">")));
}

TEST_F(TagInsertionTest, WholeLinesGetALineAboveAndBelowUndoneAtOnce)
{
    const QStringList before = Lines();
    const QString body = Body();
    // The selection runs from the Alpha line into the line holding "here".
    Select(Between(QStringLiteral("Alpha"), 1, QStringLiteral("here"), 1));
    int first = -1, last = -1;
    // Widens the selection to whole nodes and fills first and last.
    ExpandSelectionToNodes(first, last, true, false, true, true);
    ASSERT_TRUE(WholeLineSelection);
    ASSERT_EQ(last - first, 3); // the <a> of the second line has its own index
    InsertSelectedTag(QStringLiteral("<poem>"), true);
    QStringList expected = before;
    const int at = before.indexOf(QStringLiteral("<p>Alpha beta gamma</p>"));
    // </poem> is inserted first, two lines below at, so that index at is still right for <poem>.
    expected.insert(at + 2, QStringLiteral("</poem>"));
    expected.insert(at, QStringLiteral("<poem>"));
    EXPECT_EQ(Lines(), expected);
    // Two steps are recorded, and a single undo removes both.
    EXPECT_EQ(UndoStepCount, 2);
    UndoEdits();
    EXPECT_EQ(Body(), body);

    // A self-closing tag goes above only.
    Select(Over(QStringLiteral("Delta")));
    ExpandSelectionToNodes(first, last, true, false, true, true);
    InsertSelectedTag(QStringLiteral("<empty-line/>"), true);
    // A self-closing tag gets a line above the selection only, in one step.
    EXPECT_EQ(Lines().at(Lines().indexOf(QStringLiteral("<p>Delta</p>")) - 1), QStringLiteral("<empty-line/>"));
    EXPECT_EQ(UndoStepCount, 1);
}

TEST_F(TagListWindowsTest, TheTagListKeepsItsFileAndDropsWhatIsNotDone)
{
    write(FbTagsListFile, "<p>\r\n<Title>\r\n<a :href=\"#\">\r\n");
    QPointer<FbTagListWindow> window = FbTagListF();
    // Entries are shown sorted without regard to case, so <Title> comes after <p>.
    EXPECT_EQ(entriesOf(window->TagListL),
              (QStringList{QStringLiteral("<a :href=\"#\">"), QStringLiteral("<p>"), QStringLiteral("<Title>")}));
    EXPECT_TRUE(window->CloseTagsB->isChecked());
    // Insert with no entry selected does nothing (and there is no view to touch).
    window->InsertB->click();

    window->AddB->click();
    ASSERT_TRUE(window->AddTextT->isVisibleTo(window));
    type(window->AddTextT, QStringLiteral(" <p>"));
    EXPECT_FALSE(window->AddTextT->isVisibleTo(window));
    // " <p>" is added as an entry apart from "<p>" because of its leading blank.
    EXPECT_EQ(window->TagListL->count(), 4); // a leading blank makes another entry
    window->AddB->click();
    window->AddTextT->setText(QStringLiteral("<p>"));
    // Add is clicked while the box shows "<p>", which is already listed, so the count stays 4.
    window->AddB->click();
    EXPECT_EQ(window->TagListL->count(), 4);
    window->TagListL->item(1)->setSelected(true);
    window->TagListL->item(2)->setSelected(true);
    window->RemoveB->click();
    // Closing without Done leaves the file as it was, despite the additions and removals.
    window->close(); // not "done": the file stays
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bytesOf(FbTagsListFile), QByteArray("<p>\r\n<Title>\r\n<a :href=\"#\">\r\n"));

    window = FbTagListF();
    window->AddB->click();
    type(window->AddTextT, QStringLiteral(" <em> "));
    window->DoneB->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Written in the list's order, where the leading blank sorted it first, and trimmed.
    EXPECT_EQ(bytesOf(FbTagsListFile), QByteArray("<em>\r\n<a :href=\"#\">\r\n<p>\r\n<Title>\r\n"));

    // The QPointer is null because Done closed the window and the deferred delete removed it.
    ASSERT_FALSE(window);
    window = FbTagListF();
    window->DefaultB->click();
    // Default loads the shipped list and writes it to the file at once.
    EXPECT_EQ(window->TagListL->count(), 16);
    EXPECT_EQ(bytesOf(FbTagsListFile), bytesOf(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/FbTagsList.dat")));
    window->TagListL->selectAll();
    window->RemoveB->click();
    window->DoneB->click();
    // Done with an empty list deletes the file.
    EXPECT_FALSE(QFile::exists(FbTagsListFile));
}

TEST_F(TagListWindowsTest, InLineTagsChangeTheProgramsListAtOnce)
{
    // InLineTags starts with an empty string, which the window does not list.
    InLineTags = {QString(), QStringLiteral("<a>")};
    QPointer<InLineTagsWindow> window = InLineTagsF();
    EXPECT_EQ(entriesOf(window->InLineListL), QStringList{QStringLiteral("<a>")});
    // Typed text is normalised: "/Strong" becomes "</strong>" and "a href" becomes "<ahref>".
    // "<A>" repeats "<a>", and "< >" adds nothing.
    for (const char *typed : {"/Strong", "a href", "<A>", "< >"}) {
        window->AddB->click();
        type(window->AddTextT, QString::fromUtf8(typed));
    }
    EXPECT_EQ(entriesOf(window->InLineListL),
              (QStringList{QStringLiteral("</strong>"), QStringLiteral("<a>"), QStringLiteral("<ahref>")}));
    window->DoneB->click();
    // Done keeps the leading empty entry and follows it with the window's list.
    EXPECT_EQ(InLineTags, (QStringList{QString(), QStringLiteral("</strong>"), QStringLiteral("<a>"),
                                       QStringLiteral("<ahref>")}));
    EXPECT_EQ(ReadInLineTagsFile(InLineTagsFile), InLineTags);

    window = InLineTagsF();
    window->DefaultB->click();
    // Default replaces the list with the shipped one of 15 entries and writes the shipped file.
    EXPECT_EQ(InLineTags.size(), 15);
    EXPECT_EQ(bytesOf(InLineTagsFile), bytesOf(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/InLineTags.dat")));
    window->InLineListL->selectAll();
    window->RemoveB->click();
    window->DoneB->click();
    // Removing every entry leaves only the empty one and deletes the file.
    EXPECT_EQ(InLineTags, QStringList{QString()});
    EXPECT_FALSE(QFile::exists(InLineTagsFile));
}
