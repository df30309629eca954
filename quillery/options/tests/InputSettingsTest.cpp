/*
 * Drives the input-settings window through its public controls and checks the global options it
 * writes, using gtest fixtures over a shared program folder. Each test opens the window with Open,
 * acts on boxes, fields and buttons found by name, and then clicks Done or Cancel or closes the
 * window. Events are pumped after each of these so the close has finished before the checks run.
 * The fixture resets the settings, removes the keyword file and answers message boxes through the
 * modal seam, so the tests don't depend on each other's order. One test follows the options into
 * the importer, the unpacker and the archive checks, and a plain test covers the option table's
 * snapshot.
 */
#include "quillery/options/InputSettingsF.h"
#include "quillery/options/InputOptionsTable.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/testing/ScopedProgramPaths.h"
#include "quillery/windows/ShellAndWaitWithDialog.h"
#include "quillery/windows/UnRarF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registered during static initialisation, so the program folder environment is set up before any
// test here runs and is torn down after all of them.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(true));

// Stands in for the book view: it records every path the window asks to show, so the reload test
// can compare the list, and it ignores scroll requests.
struct RecordingShownDocument : ShownDocument
{
    QStringList shown;
    void SetPageScrollBarShown(bool) override {}
    bool ReadBookViewScrollTop(double &) override { return false; }
    void ShowBook(QString &path) override { shown.append(path); }
};

struct SettingsDialog : ::testing::Test
{
    RecordingShownDocument document;

    // Each test starts from default options and without a keyword file, so the window reads no
    // file and starts its list with one empty entry, as the keyword test expects.
    void SetUp() override
    {
        SetDefaultSettings();
        QFile::remove(SpecialWordsFile);
        InstallShownDocument(&document);
        // Drops answers a previous test left queued, so the next modal dialog isn't answered by a
        // stale handler.
        ClearModalAnswers();
    }
    void TearDown() override
    {
        // Closes a window that a failed test left open; processing events afterwards lets the
        // close finish before the document is uninstalled.
        if (InputSettingsFExists())
            InputSettingsF().close();
        QApplication::processEvents();
        InstallShownDocument(nullptr);
        ClearModalAnswers();
    }

    // ShowInputSettings loads the window from the current options; the returned reference stays
    // the same window until it is closed.
    InputSettingsWindow &Open()
    {
        ShowInputSettings(nullptr);
        return InputSettingsF();
    }
    // Events are processed after the click so the close the button starts has finished before the
    // caller checks the options.
    void Done(InputSettingsWindow &w) { w.DoneB->click(); QApplication::processEvents(); }
    void Cancel(InputSettingsWindow &w) { w.CancelB->click(); QApplication::processEvents(); }

    // Answers the next message box, keeping its text.
    void CatchMessage(QString &text)
    {
        // Label texts are appended rather than assigned, so a caller reusing the string clears it
        // first, as the keyword test does.
        AnswerNextModal([&text](QDialog *box) {
            for (QLabel *label : box->findChildren<QLabel *>())
                text += label->text();
            box->close();
        });
    }
    // The click lands 8 pixels in from the left edge at half the box's height, so both press and
    // release happen over the box and the handlers bound to the mouse release run.
    static void MouseClick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    // The space key's release clicks the box: a click without the mouse.
    static void KeyToggle(QCheckBox *box) { box->click(); }
};

// With KeepBookFormat and ReformatHtml both at -1, opening keeps the first and clears the second.
// Cancel then puts both back to -1, because it restores the values from before opening, not the
// ones the window set.
TEST_F(SettingsDialog, CreationKeepsTheOptionRulesAndCancelRestoresTheStoredValues)
{
    {
        KeepBookFormat = -1;
        ReformatHtml = -1;
        InputSettingsWindow &w = Open();
        EXPECT_TRUE(w.box("KeepBookFormatB")->isChecked());
        EXPECT_FALSE(w.box("ReformatHTMLB")->isChecked());
        EXPECT_EQ(ReformatHtml, 0);
        EXPECT_TRUE(w.control("MaxWordTitleLengthT")->isEnabled());
        EXPECT_FALSE(w.control("LastFormatTypeL")->isEnabled());
        Cancel(w);
        EXPECT_EQ(KeepBookFormat, -1);
        EXPECT_EQ(ReformatHtml, -1);
    }
    {
        KeepBookFormat = 0;
        ReformatHtml = 0;
        // ImportMakeContents is -1 and the bookmarks option is 0: opening makes the bookmarks
        // follow the contents option to -1, and Cancel takes them back to 0.
        ImportMakeContents = -1;
        ImportMakeBookmarks = 0;
        InputSettingsWindow &w = Open();
        EXPECT_TRUE(w.control("MaxWordTitleLengthT")->isEnabled());
        EXPECT_TRUE(w.control("LastFormatTypeL")->isEnabled());
        EXPECT_EQ(ImportMakeBookmarks, -1);
        EXPECT_TRUE(w.box("Bookmarks")->isChecked());
        EXPECT_FALSE(w.box("Bookmarks")->isVisible()); // stored, never shown
        // Ticking reformat sets ReformatHtml to -1 and disables the title-length field.
        w.box("ReformatHTMLB")->setChecked(true);
        EXPECT_EQ(ReformatHtml, -1);
        EXPECT_FALSE(w.control("MaxWordTitleLengthT")->isEnabled());
        w.box("ReformatHTMLB")->setChecked(false); // neither on: the groups stay as they were
        EXPECT_FALSE(w.control("MaxWordTitleLengthT")->isEnabled());
        Cancel(w);
        EXPECT_EQ(ImportMakeBookmarks, 0);
        EXPECT_EQ(ImportMakeContents, -1);
        // Cancel also closes the window.
        EXPECT_FALSE(InputSettingsFExists());
    }
}

// ConvertTablesToText is 1 by default. A mouse click on the HTML choice sets that choice to 1 and
// the other two to 0, and a second click clears all three, so it is allowed for none of them to be
// ticked.
TEST_F(SettingsDialog, TableChoicesExcludeEachOtherOnMouseReleaseOnly)
{
    InputSettingsWindow &w = Open();
    ASSERT_EQ(ConvertTablesToText, 1);
    MouseClick(w.box("ConvertTablesToHtmlB"));
    EXPECT_EQ(ConvertTablesToHtml, 1);
    EXPECT_EQ(ConvertTablesToText, 0);
    EXPECT_EQ(RemoveTablesIn, 0);
    EXPECT_FALSE(w.box("ConvertTablesToTextB")->isChecked());
    MouseClick(w.box("ConvertTablesToHtmlB"));
    EXPECT_EQ(ConvertTablesToHtml, 0);
    EXPECT_FALSE(w.box("RemoveTablesB")->isChecked() || w.box("ConvertTablesToTextB")->isChecked()
                 || w.box("ConvertTablesToHtmlB")->isChecked());

    // A key changes a release-bound box without its option; a click-bound box follows any change.
    KeyToggle(w.box("CleanBookGarbageInB"));
    // The key toggle unticked the box, yet CleanBookGarbageIn stays 1 because its handler runs
    // only on mouse release; WinPlaySounds follows the same kind of toggle to 0.
    EXPECT_FALSE(w.box("CleanBookGarbageInB")->isChecked());
    EXPECT_EQ(CleanBookGarbageIn, 1);
    KeyToggle(w.box("WinPlaySoundsB"));
    EXPECT_EQ(WinPlaySounds, 0);
    // The first click ticks the box again and writes 1; the second unticks it and writes 0, which
    // Done keeps.
    MouseClick(w.box("CleanBookGarbageInB"));
    MouseClick(w.box("CleanBookGarbageInB"));
    EXPECT_EQ(CleanBookGarbageIn, 0);
    Done(w);
    EXPECT_EQ(CleanBookGarbageIn, 0);
}

TEST_F(SettingsDialog, NumberAndTextFieldsAreStoredByDone)
{
    struct Case
    {
        QString text;
        qint16 title; // MaxWordTitleLength after "done" (old value 40)
        qint16 epigraph; // MaxEpigraphLength after "done" (old value 50)
    };
    const Case cases[] = {
        {"abc", 0, 5}, {"-3", -3, 5}, {"12.5", 12, 12}, {"13.5", 14, 14}, {"7 chapters", 7, 7},
        {"40000", 40, 50}, {"200", 200, 150}, {"2", 2, 5},
    };
    // The window is reopened for every case so it reads the reset values 40 and 50.
    for (const Case &c : cases) {
        MaxWordTitleLength = 40;
        MaxEpigraphLength = 50;
        InputSettingsWindow &w = Open();
        w.field("MaxWordTitleLengthT")->setText(c.text);
        w.field("MaxEpigraphLenB")->setText(c.text);
        Done(w);
        EXPECT_EQ(MaxWordTitleLength, c.title) << c.text.toStdString();
        EXPECT_EQ(MaxEpigraphLength, c.epigraph) << c.text.toStdString();
    }

    InputSettingsWindow &w = Open();
    // The format text is stored trimmed. An empty text is stored as empty, but the reopened combo
    // shows auto.
    w.combo("LastFormatTypeL")->setEditText("  simple ");
    Done(w);
    EXPECT_EQ(LastFormatType, "simple");
    InputSettingsWindow &again = Open();
    again.combo("LastFormatTypeL")->setEditText("");
    Done(again);
    EXPECT_EQ(LastFormatType, "");
    EXPECT_EQ(Open().combo("LastFormatTypeL")->currentText(), "auto");
}

// DefaultB resets options at once (AlwaysUseKeywords from 1 to 0, WinPlaySounds from 0 to 1) but
// only puts 40 in the title field; MaxWordTitleLength goes from 12 to 40 when Done reads the
// field.
TEST_F(SettingsDialog, DefaultSetsTheDialogsDefaultsAndTheTitleLengthFollowsOnDone)
{
    MaxWordTitleLength = 12;
    WinPlaySounds = 0;
    ASSERT_EQ(AlwaysUseKeywords, 1);
    InputSettingsWindow &w = Open();
    // The list starts with one empty entry, so adding Part gives the count of 2 that Default must
    // leave alone.
    w.List1->addItem("Part");
    w.DefaultB->click();
    EXPECT_EQ(AlwaysUseKeywords, 0);
    EXPECT_EQ(NoFinishedBook, 1);
    EXPECT_EQ(WinPlaySounds, 1);
    EXPECT_EQ(MaxWordTitleLength, 12);
    EXPECT_EQ(w.field("MaxWordTitleLengthT")->text(), "40");
    EXPECT_EQ(w.List1->count(), 2); // the keyword list is left alone
    Done(w);
    EXPECT_EQ(MaxWordTitleLength, 40);
}

// There are three cases: a recent book named Empty whose file exists, a missing file, and a real
// book, and only the last is shown. In each case Reload first stores the edited fields
// (MaxVerseLength becomes 20) and then closes the window.
TEST_F(SettingsDialog, ReloadShowsTheLastBookOnlyWhenItCanBeReloaded)
{
    const QString book = ProgramFolder + "/reload.txt";
    // Opening for writing creates the empty file; the temporary QFile closes it at once.
    QFile(book).open(QIODevice::WriteOnly);
    struct Case
    {
        QString name;
        QString file;
        bool shown;
    };
    const Case cases[] = {{"Empty", book, false}, {"gone", ProgramFolder + "/gone.txt", false}, {"book", book, true}};
    for (const Case &c : cases) {
        RecentBookNames = {c.name};
        RecentBookFiles = {c.file};
        document.shown.clear();
        InputSettingsWindow &w = Open();
        w.box("WinPlaySoundsB")->setChecked(false);
        w.field("MaxVerseLenB")->setText("20");
        w.ReloadB->click();
        QApplication::processEvents();
        EXPECT_FALSE(InputSettingsFExists());
        EXPECT_EQ(MaxVerseLength, 20);
        EXPECT_EQ(document.shown, c.shown ? QStringList {book} : QStringList {}) << c.name.toStdString();
    }
}

// Hiding the window and showing it again reloads the controls from the globals of that moment, and
// Cancel restores what was stored at that show, not at the first open.
TEST_F(SettingsDialog, EveryShowStartsFromTheOptionsOfThatMoment)
{
    InputSettingsWindow &w = Open();
    w.hide();
    RussianInterface = -1; // switched by the help viewer meanwhile
    BookLanguage = "German";
    ShowInputSettings(nullptr);
    EXPECT_TRUE(w.box("RusHelp")->isChecked());
    EXPECT_EQ(w.combo("BookLanguageL")->currentText(), "German");
    w.combo("BookLanguageL")->setCurrentText("English");
    // setCurrentText alone doesn't emit activated, so the signal is emitted as a user's choice
    // would, which writes BookLanguage and its locale.
    emit w.combo("BookLanguageL")->activated(1);
    EXPECT_EQ(BookLanguage, "English");
    const int englishLcid = BookLanguageLcid;
    Cancel(w);
    EXPECT_EQ(RussianInterface, -1);
    EXPECT_EQ(BookLanguage, "German");
    EXPECT_NE(BookLanguageLcid, englishLcid); // the locale follows the restored language
}

// The title-bar close keeps the option the tick wrote at once, but the cleared keyword list isn't
// written, so the file keeps its two lines.
TEST_F(SettingsDialog, ClosingFromTheTitleBarKeepsWhatTheBoxesWroteAndSavesNoKeywords)
{
    QFile file(SpecialWordsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Chapter\r\nPart\r\n");
    file.close();
    InputSettingsWindow &w = Open();
    w.box("WinPlaySoundsB")->setChecked(false);
    w.List1->clear();
    w.close();
    QApplication::processEvents();
    EXPECT_EQ(WinPlaySounds, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Chapter\r\nPart\r\n");
}

TEST_F(SettingsDialog, KeywordListAddsRemovesAndSaves)
{
    // No file: one empty entry, written as one empty line, which the next read drops again.
    InputSettingsWindow &w = Open();
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(), "");
    w.List1->clear();
    w.List1->addItem("Chapter 1");
    QString message;
    CatchMessage(message);
    // The word is trimmed before the check. Chapter is refused because the entry Chapter 1 already
    // holds it, while the lower-case chapter and Chapter 12 are both added, making 3 entries.
    w.Text1->setText(" Chapter ");
    w.add->click();
    EXPECT_EQ(message, "the word Chapter is already in the list");
    for (const char *word : {"chapter", "Chapter 12"}) {
        w.Text1->setText(word);
        w.add->click();
    }
    EXPECT_EQ(w.List1->count(), 3);
    message.clear();
    CatchMessage(message);
    // A word made only of spaces trims to nothing and is refused with its own message.
    w.Text1->setText("   ");
    w.add->click();
    EXPECT_EQ(message, "no word - nothing added");
    // Selecting entries 0 and 2 and removing them leaves only the middle entry, chapter.
    w.List1->item(0)->setSelected(true);
    w.List1->item(2)->setSelected(true);
    w.remove->click();
    ASSERT_EQ(w.List1->count(), 1);
    Done(w);
    QFile file(SpecialWordsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file has CRLF line ends, one line per entry, and SpecialWords holds the same word at
    // index 1.
    EXPECT_EQ(file.readAll(), "chapter\r\n");
    EXPECT_EQ(SpecialWords.value(1), "chapter");

    InputSettingsWindow &blank = Open();
    blank.List1->clear();
    blank.List1->addItem("");
    Done(blank);
    // A single empty entry is written as one CRLF of 2 bytes, and the reopened list again shows
    // one entry.
    EXPECT_EQ(QFile(SpecialWordsFile).size(), 2);
    EXPECT_EQ(Open().List1->count(), 1);
}

// DefaultKeyWordsB fills the list and SpecialWords from the shipped file (Part, Book), and Cancel
// brings back the user's Chapter.
TEST_F(SettingsDialog, DefaultKeywordsAreUndoneByCancelAndAFailedWriteIsReported)
{
    QFile user(SpecialWordsFile);
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("Chapter\r\n");
    user.close();
    QFile shipped(SpecialWordsDefaultFile);
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("Part\r\nBook\r\n");
    shipped.close();
    InputSettingsWindow &w = Open();
    w.DefaultKeyWordsB->click();
    EXPECT_EQ(w.List1->count(), 2);
    EXPECT_EQ(SpecialWords.value(1), "Part");
    Cancel(w);
    EXPECT_EQ(SpecialWords.value(1), "Chapter");

    QString message;
    {
        // The scoped paths point the keyword file into a folder that doesn't exist, so Done's
        // write fails and its message is caught; the old paths return at the end of the block.
        ScopedProgramPaths paths;
        paths.values().SpecialWordsFile = ProgramFolder + "/no such folder/SpecialWords.dat";
        CatchMessage(message);
        Done(Open());
    }
    EXPECT_TRUE(message.startsWith("cannot write the key word list")) << message.toStdString();
}

// The boxes the window stores as -1 take effect where the program reads
// them: "make TOC" gives an imported book its contents and its chapter
// bookmarks, and unticked takes both away; "russian help" turns the Palm time-out question, the archive
// window and the archive messages Russian.
TEST_F(SettingsDialog, TickedSwitchesTakeEffectInTheProgram)
{
    // The conversions below need a non-empty book work folder, which the assertion checks before
    // anything is imported.
    InstanceSerial = 1;
    ASSERT_FALSE(OpenBookWorkFolder().isEmpty());
    LastFormatType = QStringLiteral("line ends");
    InputSettingsWindow &w = Open();
    // The mouse release on Contents switches ImportMakeContents; Done stores it and the next
    // conversion reads it.
    MouseClick(w.box("Contents"));
    Done(w);
    const QString text = ProgramFolder + "/chapters.txt";
    writeBytes(text, "Chapter 1\r\nThe road went on.\r\nChapter 2\r\nThe road ended.\r\n");
    const QString book = QString::fromUtf8(readBytes(ConvertTxtFileToHtml0(text, {.sourceExt = "txt"})));
    EXPECT_TRUE(book.contains("<SPAN id=BCONTENTS>")) << book.toStdString();
    // Chapter 2 gets the bookmark anchor numbered 1.
    EXPECT_TRUE(book.contains("<A id=lwb__1 name=lwn__1>Chapter 2</A>")) << book.toStdString();
    // Unticking it takes both away again: the bookmarks have no box of their own on view.
    InputSettingsWindow &off = Open();
    MouseClick(off.box("Contents"));
    Done(off);
    const QString plain = QString::fromUtf8(readBytes(ConvertTxtFileToHtml0(text, {.sourceExt = "txt"})));
    EXPECT_FALSE(plain.contains("BCONTENTS")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("lwb__")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("Chapter 2")) << plain.toStdString();

    InputSettingsWindow &again = Open();
    MouseClick(again.box("RusHelp"));
    Done(again);
    QStringList shown;
    // Each call queues one answer that keeps the dialog's title and label text, so the four
    // dialogs below leave four entries in order.
    const auto keepText = [&shown] {
        AnswerNextModal([&shown](QDialog *box) {
            shown << box->windowTitle();
            for (QLabel *label : box->findChildren<QLabel *>())
                shown.last() += label->text();
            box->close();
        });
    };
    // The unpacker's time is up at once on a clock that jumps a minute a reading.
    keepText();
    qint64 now = 0;
    ShellDialogOptions clock;
    // Each reading of the clock adds 60000 ms, so every check the unpacker makes sees a minute
    // gone while the script still sleeps.
    clock.millisecondClock = [&now] { return now += 60000; };
    (void)ShellAndWaitWithDialog(writeScript(ProgramFolder, "slow.sh", "sleep 2"), {}, 10, "slow", clock);
    keepText();
    (void)ChooseArchiveBook({ProgramFolder + "/a.txt", ProgramFolder + "/b.txt"});
    // The file is seven header bytes followed by the text broken, which the archive check rejects.
    writeBytes(ProgramFolder + "/cut.rar", QByteArray("Rar!\x1A\x07\x00", 7) + QByteArray("broken", 6));
    keepText();
    QString archive = ProgramFolder + "/cut.rar";
    EXPECT_FALSE(CheckInputArchveFile(archive, "rar"));
    // zip's -y stores the symbolic link itself rather than the file it points to, and the archive
    // check rejects such an entry.
    ASSERT_TRUE(QFile::link("/etc/hostname", ProgramFolder + "/link.txt"));
    QProcess zip;
    zip.setWorkingDirectory(ProgramFolder);
    zip.start("zip", {"-q", "-y", "link.zip", "link.txt"});
    ASSERT_TRUE(zip.waitForFinished() && zip.exitCode() == 0);
    keepText();
    archive = ProgramFolder + "/link.zip";
    EXPECT_FALSE(CheckInputArchveFile(archive, "zip"));
    // The four collected texts are checked in order for their Russian wording.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].contains("невозможно распаковать всю книгу")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("для загрузки книги кликните на файл")) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains("файл повреждён: его первый элемент не читается")) << shown[2].toStdString();
    EXPECT_TRUE(shown[3].contains("Архив отклонён, элемент")) << shown[3].toStdString();
}

// The table has 42 rows. A snapshot taken after the defaults, once restored, undoes later changes
// to both a number option and a text option.
TEST(InputOptionsTable, HoldsTheFortyTwoOptionsAndRestoresASnapshot)
{
    EXPECT_EQ(InputOptionRows().size(), 42);
    SetDefaultSettings();
    const InputOptionValues before = TakeInputOptions();
    KeepBookFormat = 0;
    BookLanguage = "Czech";
    RestoreInputOptions(before);
    EXPECT_EQ(KeepBookFormat, -1);
    EXPECT_EQ(BookLanguage, "auto");
}

} // namespace
