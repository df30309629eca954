// The Change Font window: its list files, the font a selection shows, and the
// whole-book changes with their undo, driven through mouse presses and keys.
#include "ReaderScreenFixture.h"
#include "platform/files/ProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/readerwin/ChangeFontWindow.h"
#include "quillery/readerwin/FontListFile.h"
#include "quillery/readerwin/ReaderPreferencesWindow.h"
#include "quillery/readerwin/ReaderWindows.h"
#include "quillery/readerwin/SelectionFont.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(FontListFile, ReadsEveryLineEndAndCreatesOnlyTheMissingFiles)
{
    struct Row
    {
        const char *bytes;
        QStringList lines;
    };
    const Row rows[] = {
        {"Arial\r\nGeorgia\r\n", {"Arial", "Georgia"}},
        {"Arial\r\n\r\nGeorgia\r\n", {"Arial", "", "Georgia"}}, // an empty line is an entry
        {"Arial\rGeorgia\r", {"Arial", "Georgia"}},
        {"Arial\r\nGeorgia", {"Arial", "Georgia"}}, // the last line without an end counts
        {"", {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ParseFontListLines(row.bytes), row.lines) << row.bytes;

    QTemporaryDir dir;
    const QString user = dir.filePath(UserFontListName), defaults = dir.filePath(DefaultFontListName);
    // Missing lists are made of the installed fonts: the built-in names that are there, then the others.
    const QStringList starting = StartingFontList();
    EXPECT_EQ(BuiltInFontNames().size(), 14);
    EXPECT_TRUE(starting.contains("DejaVu Serif"));
    EXPECT_EQ(starting.mid(0, InstalledFonts(BuiltInFontNames()).size()), InstalledFonts(BuiltInFontNames()));
    EXPECT_EQ(InstalledFonts(starting), starting);
    EXPECT_EQ(LoadFontList(dir.path(), false), starting);
    EXPECT_EQ(FileBytes(defaults), FileBytes(user));
    EXPECT_TRUE(FileBytes(user).contains("DejaVu Serif\r\n"));

    // A missing user list comes from the starting list, not from a custom default list.
    WriteBytes(defaults, "Georgia\r\nDejaVu Serif\r\n");
    QFile::remove(user);
    EXPECT_EQ(LoadFontList(dir.path(), false), starting);
    EXPECT_EQ(LoadFontList(dir.path(), true), QStringList({"Georgia", "DejaVu Serif"}));
    EXPECT_EQ(InstalledFonts({"No Such Face Anywhere", "DejaVu Serif"}), QStringList({"DejaVu Serif"}));
}

TEST(FontListFile, AFailedWriteKeepsTheOldList)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(UserFontListName);
    WriteBytes(user, "Georgia\r\n");
    {
        const FileSizeLimit fullDisk(4);
        EXPECT_FALSE(WriteFontList(user, {QStringLiteral("Arial Black")}));
    }
    EXPECT_EQ(FileBytes(user), QByteArray("Georgia\r\n"));
    EXPECT_TRUE(WriteFontList(user, {QStringLiteral("Arial"), QString()}));
    EXPECT_EQ(FileBytes(user), QByteArray("Arial\r\n\r\n"));
}

TEST(SelectionFont, ReadsFaceAndSizeOfTheFirstFontTagOnly)
{
    const ShownFont start {QStringLiteral("Times New Roman"), QStringLiteral("small")};
    struct Row
    {
        const char *html, *face, *size;
    };
    const Row rows[] = {
        {"<FONT face=\"Georgia\" size=5>text</FONT>", "Georgia", "large"},
        {"<P><font face=\"Courier New\" size=2>a</font> <FONT face=Arial size=7>b</FONT>", "Courier New", "x-small"},
        {"<FONT face=Georgia style=\"FONT-SIZE: 12pt\">x</FONT>", "Georgia", "small"}, // not the style's text
        {"<FONT size=\"6\">x</FONT>", "Times New Roman", "x-large"},
        {"<FONT size=+1 face=Verdana>x</FONT>", "Verdana", "small"}, // a relative size is not a size word
        {"<B>no font tag</B>", "Times New Roman", "small"},
        {"", "Times New Roman", "small"},
    };
    for (const Row &row : rows) {
        const ShownFont shown = SelectionFontFromHtml(QString::fromUtf8(row.html), start);
        EXPECT_EQ(shown.face, QLatin1String(row.face)) << row.html;
        EXPECT_EQ(shown.size, QLatin1String(row.size)) << row.html;
    }
}

TEST(ChangeFont, BoldTogglesEveryWeightToItsOpposite)
{
    for (const auto &[weight, toggled] : {std::pair {"", "bold"}, {"normal", "bold"}, {"Normal", "bold"},
                                          {"bold", "normal"}, {"700", "normal"}})
        EXPECT_EQ(ToggledFontWeight(QLatin1String(weight)), QLatin1String(toggled)) << weight;
}

class ChangeFontWindowTest : public ReaderScreenFixture
{
protected:
    QTemporaryDir folder;
    std::unique_ptr<ChangeFontWindow> fonts;
    qint64 clockMs = 0; // the window's clock, which moves only when a test moves it

    void SetUp() override
    {
        ReaderScreenFixture::SetUp();
        ViewFontFace = DefaultViewFontFace = QStringLiteral("Times New Roman");
        ViewFontSize = DefaultViewFontSize = QStringLiteral("small");
        ViewFontWeight = DefaultViewFontWeight = QStringLiteral("normal");
        // As in the main window: the book is edited in design mode, and changed by its document's changes.
        view->document().setDesignMode(QStringLiteral("On"));
        MarkBookChangedByEdits(view->document(), view);
        BookSaved = true;
        // The user's lists as another system left them.
        for (const QString &name : {UserFontListName, DefaultFontListName})
            ASSERT_TRUE(WriteFontList(folder.filePath(name), BuiltInFontNames()));
        ChangeFontSetup setup;
        setup.folder = folder.path();
        setup.chooseFont = [](QWidget *) { return QStringLiteral("DejaVu Sans"); };
        setup.millisecondClock = [this] { return clockMs; };
        fonts = std::make_unique<ChangeFontWindow>(*screen, setup);
        fonts->show();
        activate();
    }

    // What the system sends when the user comes to the window.
    void activate()
    {
        QEvent come(QEvent::WindowActivate);
        QApplication::sendEvent(fonts.get(), &come);
    }

    void press(QListWidget *list, const QString &entry, Qt::MouseButton button = Qt::LeftButton)
    {
        const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << entry.toStdString();
        QTest::mousePress(list->viewport(), button, {}, list->visualItemRect(found.first()).center());
        QTest::mouseRelease(list->viewport(), button, {}, list->visualItemRect(found.first()).center());
    }

    QString bodyStyle(const char *property)
    {
        return view->document().body().style().getPropertyValue(QLatin1String(property));
    }
};

TEST_F(ChangeFontWindowTest, WholeBookChangesUndoAsAnExchangeAndReachTheBookOnlyByTheMouse)
{
    EXPECT_EQ(fonts->Text1->text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(fonts->List1->currentItem()->text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(fonts->List1->count(), 14);

    // Undo before any change has nothing to exchange with: the font stays.
    fonts->UndoB->click();
    EXPECT_EQ(ViewFontFace, QStringLiteral("Times New Roman"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("small"));

    press(fonts->List1, QStringLiteral("Georgia"), Qt::RightButton);
    press(fonts->List2, QStringLiteral("large"));
    EXPECT_EQ(ViewFontFace, QStringLiteral("Georgia"));
    EXPECT_EQ(bodyStyle("font-family"), QStringLiteral("Georgia"));
    EXPECT_EQ(bodyStyle("font-size"), QStringLiteral("large"));

    // The keyboard moves the selections and ticks the box, but the book keeps its font.
    fonts->List1->setFocus();
    QTest::keyClick(fonts->List1, Qt::Key_Down);
    fonts->List2->setFocus();
    QTest::keyClick(fonts->List2, Qt::Key_Up);
    fonts->Bold->setFocus();
    QTest::keyClick(fonts->Bold, Qt::Key_Space);
    EXPECT_TRUE(fonts->Bold->isChecked());
    EXPECT_EQ(ViewFontFace, QStringLiteral("Georgia"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("large"));
    EXPECT_EQ(ViewFontWeight, QStringLiteral("normal"));

    // A face is compared without case, a size exactly.
    fonts->List1->addItem(QStringLiteral("GEORGIA"));
    fonts->List2->addItem(QStringLiteral("Large"));
    press(fonts->List1, QStringLiteral("GEORGIA"));
    press(fonts->List2, QStringLiteral("Large"));
    EXPECT_EQ(ViewFontFace, QStringLiteral("Georgia"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("Large"));

    // Undo exchanges each value with the one it replaced: twice gives back what was.
    fonts->UndoB->click();
    EXPECT_EQ(ViewFontFace, QStringLiteral("Times New Roman"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("large"));
    EXPECT_EQ(fonts->Text2->text(), QStringLiteral("large"));
    fonts->UndoB->click();
    EXPECT_EQ(ViewFontFace, QStringLiteral("Georgia"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("Large"));
    fonts->UndoAllB->click();
    EXPECT_EQ(ViewFontFace, QStringLiteral("Times New Roman"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("small"));
    EXPECT_EQ(bodyStyle("font-size"), QStringLiteral("small"));

    QTest::mouseClick(fonts->Bold, Qt::LeftButton);
    EXPECT_EQ(ViewFontWeight, QStringLiteral("bold"));
    EXPECT_EQ(bodyStyle("font-weight"), QStringLiteral("bold"));
    fonts->DefaultB->click();
    EXPECT_EQ(ViewFontWeight, QStringLiteral("normal"));
    EXPECT_FALSE(fonts->Bold->isChecked());
    EXPECT_TRUE(BookSaved); // the book's look is not an edit
}

TEST_F(ChangeFontWindowTest, WithTextSelectedItFormatsTheSelection)
{
    TextRange range = TextRange::create(view->document());
    ASSERT_TRUE(range.findText(QStringLiteral("line 3 of")));
    range.select();
    BookSaved = true;
    activate();
    EXPECT_EQ(selectionOf(view->document()).type(), QStringLiteral("Text"));
    press(fonts->List1, QStringLiteral("Verdana"));
    press(fonts->List2, QStringLiteral("x-large"));
    const QString html = view->document().body().outerHTML();
    EXPECT_TRUE(html.contains(QLatin1String("face=Verdana size=6>line 3 of</FONT>"), Qt::CaseInsensitive))
        << html.toStdString();
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(ViewFontFace, QStringLiteral("Times New Roman")); // the book's own font is untouched

    // An activation right after the handover is the same visit; a later one shows the selection's font.
    fonts->Text1->clear();
    clockMs += 299;
    activate();
    EXPECT_TRUE(fonts->Text1->text().isEmpty());
    clockMs += 1; // the quiet time after the handover is over
    activate();
    EXPECT_EQ(fonts->Text1->text(), QStringLiteral("Verdana"));
    EXPECT_EQ(fonts->Text2->text(), QStringLiteral("x-large"));
}

TEST_F(ChangeFontWindowTest, TheListIsWrittenAtCloseWithAddedAndRemovedNames)
{
    fonts->AddB->click();
    fonts->List1->setCurrentRow(0);
    fonts->RemoveB->click();
    fonts->close();
    const QStringList written = ParseFontListLines(FileBytes(QDir(folder.path()).filePath(UserFontListName)));
    EXPECT_EQ(written.first(), QStringLiteral("Arial Black"));
    EXPECT_EQ(written.last(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(written.size(), 14);
}

class ReaderWindowsByName : public ReaderScreenFixture
{
};

TEST_F(ReaderWindowsByName, AModeSwitchClosesTheFontAndPreferencesWindows)
{
    std::map<QString, std::function<bool(const QVariantList &)>> owners;
    for (EntryOwner &owner : ReaderWindowOwners({&window, screen.get(), {}}))
        owners[owner.name] = owner.run;
    const auto shown = [] {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += w->isVisible() && (qobject_cast<ChangeFontWindow *>(w) || qobject_cast<ReaderPreferencesWindow *>(w));
        return count;
    };
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    owners.at(Entries::FontsReaderF.Name())(Entries::FontsReaderF.Pack(FormShow::Shown));
    owners.at(Entries::ReaderPreferencesF.Name())(Entries::ReaderPreferencesF.Pack(FormShow::Owned));
    EXPECT_EQ(shown(), 2);
    screen->SwitchEditorReaderMode(QStringLiteral("LwEditor"));
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(QFile::exists(QDir(ProgramFolder).filePath(UserFontListName))); // written as it closed
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // gone before the screen is
}

} // namespace
