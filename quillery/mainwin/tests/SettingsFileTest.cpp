/*
 * Checks that the settings file is written and read back exactly. Default values must match a
 * stored fixture byte for byte, and every scalar and recent-book list must survive a save and
 * restore. A broken file must give one message, be deleted and leave the defaults in place. Each
 * test drives the global settings through RestoreSettings and SaveSettings, passing Form1 when
 * window placement, the page scroll bar or the recent-books menu is checked, and unloads that form
 * at the end. Dialogs are answered through the modal seam, and the fixture's TearDown fails a test
 * if a registered answer goes unused or a modal appears without one.
 */
#include "SettingsFixture.h"
#include "platform/forms/FormGeometry.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/SettingsRecord.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/options/InputSettingsF.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/windows/SettingsWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtEndian>

namespace {

// A record with every scalar changed to a value of its own, and three recent books.
SettingsRecord ChangedRecord()
{
    // The argument is the number of recent-book entries copied into the record's lists. The
    // scalars are all overwritten below, so only their types matter here.
    SettingsRecord record = SettingsRecordFromGlobals(1);
    for (size_t i = 0; i < record.scalars.size(); ++i) {
        std::visit(
            [i](auto &v) {
                using T = std::decay_t<decltype(v)>;
                // Each alternative gets a value tied to its index, so a field read from the wrong
                // place shows up. For i = 3 a string becomes "v3 ёж" (non-ASCII, which tests the
                // text encoding), a float 3.25, a quint32 0xA5000003 (top bit set) and any other
                // alternative the int16 -303.
                if constexpr (std::is_same_v<T, QString>)
                    v = QString("v%1 ёж").arg(i);
                else if constexpr (std::is_same_v<T, float>)
                    v = static_cast<float>(i) + 0.25f;
                else if constexpr (std::is_same_v<T, quint32>)
                    v = 0xA5000000u + static_cast<quint32>(i);
                else
                    v = static_cast<qint16>(-300 - static_cast<int>(i));
            },
            record.scalars[i]);
    }
    return record;
}

// Adds a recorder for the message box that a bad settings file produces.
class SettingsFileTest : public SettingsFixture
{
protected:
    // Text and title of the last message box answered by ExpectBadFileMessage; shown counts how
    // many were answered.
    QString shownText, shownTitle;
    int shown = 0;

    // Registers a one-shot answer for the next modal: it must be a QMessageBox, and its text and
    // title are kept before Ok closes it. Call it before each RestoreSettings that is expected to
    // complain, since TearDown requires every registered answer to be used.
    void ExpectBadFileMessage()
    {
        AnswerNextModal([this](QDialog *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            ++shown;
            shownText = box->text();
            shownTitle = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
    }
};

} // namespace

TEST_F(SettingsFileTest, DefaultsAreWrittenByteForByteAsTheFixture)
{
    // The fixture's temporary folder starts empty, so this is a first run.
    ASSERT_FALSE(QFile::exists(SettingsFile));
    // A message box here would have no registered answer, and TearDown would report it.
    RestoreSettings(nullptr, nullptr, false); // first run: no file, no message
    EXPECT_EQ(BookLanguage, "auto");
    SetDefaultSettings();
    EXPECT_TRUE(SaveSettings(nullptr));
    const QByteArray expected = readBytes(QString(LW_SETTINGS_DATA) + "/default_settings.bin");
    ASSERT_FALSE(expected.isEmpty());
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(readBytes(SettingsFile).toHex(), expected.toHex());
}

TEST_F(SettingsFileTest, FixtureReadsBackFieldByField)
{
    // The stored fixture is read as if it were the user's file. QFile::copy does not overwrite,
    // which does not matter here because the temporary folder is new for each test.
    QFile::copy(QString(LW_SETTINGS_DATA) + "/default_settings.bin", SettingsFile);
    programPaths.values().SpecialWordsFile = dir.filePath("SpecialWords.dat");
    QFile words(SpecialWordsFile);
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    // The words are CRLF-separated, and the list read back starts with an empty entry before them,
    // as checked at the end.
    words.write("Chapter\r\nPrologue\r\n");
    words.close();
    KeepBookFormat = 7; // must come back from the file
    RestoreSettings(Form1(), Form1(), false);
    EXPECT_EQ(KeepBookFormat, -1);
    EXPECT_EQ(WordDetectTitlesByKeywords, 1);
    EXPECT_EQ(MaxWordTitleLength, 40);
    EXPECT_EQ(LastFormatType, "auto");
    EXPECT_EQ(BookLanguage, "auto"); // as the user picked it, not taken over as Russian
    EXPECT_EQ(BookAuthorColor, "#ff0000");
    EXPECT_EQ(MainWindowLeft, 10.0f);
    // 755 pixels times the fixture's 15 twips a pixel gives 11325 twips.
    EXPECT_EQ(MainWindowWidth, 755.0f * 15);
    EXPECT_EQ(LastOpenFolder, "c:\\");
    EXPECT_EQ(SpareStr02, "/pf/Citations/");
    EXPECT_EQ(SpareNum01, 0u);
    EXPECT_EQ(RocketLibrarianExe, "C:\\Program Files\\NuvoMedia\\RocketLibrarian\\RocketLibrarian.exe");
    EXPECT_EQ(AutoScrollSpeed, 7.0f);
    EXPECT_EQ(SpareInt26, 318);
    // 10 + 55 * 15 = 835 twips. The next line's 10 + 755 * 15 = 11335 equals MainWindowLeft plus
    // MainWindowWidth as read above.
    EXPECT_EQ(SpareNum09, 10.0f + 55 * 15);
    EXPECT_EQ(ToolFloatLeft, 10.0f + 755 * 15);
    EXPECT_EQ(LwOutputFolder, "/pf/lw");
    EXPECT_EQ(ProgressBackColor, "&H00FFFFFF");
    EXPECT_EQ(CleanerFontSize, 9.0f);
    EXPECT_EQ(ParagraphEndChars, DefaultParagraphEndChars);
    EXPECT_EQ(ShowCorrectToolbar, -1);
    EXPECT_EQ(RecentBookNames, QStringList {"Empty"});
    EXPECT_EQ(RecentReaderBackColors, QStringList {"#F0F8FF"});
    EXPECT_EQ(RecentReaderLineHeights, QList<qint16> {120});
    EXPECT_EQ(RecentSavedCount, 1);
    EXPECT_EQ(RecentCount, 1);
    EXPECT_FALSE(ReaderMode); // the stored True (-1) says the view was the editor
    EXPECT_EQ(SpecialWords, (QStringList {"", "Chapter", "Prologue"}));
    // The main window stands where the settings say, the page scroll bar only for "PM".
    EXPECT_FALSE(Form1()->VScroll->isVisibleTo(Form1()));
    // One menu entry for each saved recent book, with the current one checked.
    EXPECT_EQ(Form1()->mnuRecDocs.size(), 1);
    EXPECT_EQ(Form1()->mnuRecDocs[0]->text(), "Empty");
    EXPECT_TRUE(Form1()->mnuRecDocs[0]->isChecked());
    UnloadForm1();
}

TEST_F(SettingsFileTest, EveryFieldSurvivesARoundTripAndOnlyTwentyBooksAreKept)
{
    RestoreSettings(nullptr, nullptr, false);
    SettingsRecord changed = ChangedRecord();
    ApplySettingsScalars(changed);
    ScrollMode = "PM";
    // 21 books are added to a list that keeps 20. Each new book goes to the front, so book1 is
    // dropped, book21 leads and book2 ends the list.
    for (int n = 1; n <= 21; ++n) {
        OpenBook(n);
        AddCurrentBookToRecent();
    }
    // Taken again after the books were added, so the expected lists hold the 20 entries and the
    // scalars hold what the last opened book changed.
    changed = SettingsRecordFromGlobals(20);
    ASSERT_TRUE(SaveSettings(nullptr));

    // Defaults and a hidden scroll bar come first, so every value and the bar's visibility checked
    // below must come from the file.
    SetDefaultSettings();
    Form1()->VScroll->hide();
    RestoreSettings(Form1(), Form1(), false);
    const SettingsRecord back = SettingsRecordFromGlobals(RecentSavedCount);
    ASSERT_EQ(back.scalars.size(), changed.scalars.size());
    for (size_t i = 0; i < back.scalars.size(); ++i)
        EXPECT_TRUE(back.scalars[i] == changed.scalars[i]) << "field " << i;
    EXPECT_EQ(RecentSavedCount, 20);
    EXPECT_EQ(RecentCount, 20);
    EXPECT_EQ(RecentBookNames.size(), 20);
    EXPECT_EQ(RecentBookNames.first(), "book21");
    EXPECT_EQ(RecentBookNames.last(), "book2");
    for (int l = 0; l < SettingsListCount; ++l)
        EXPECT_TRUE(back.lists[l].items == changed.lists[l].items) << "list " << l;
    // Book 21 is odd, so OpenBook left ScrollMode at "PM", which shows the page scroll bar.
    EXPECT_TRUE(Form1()->VScroll->isVisibleTo(Form1()));
    EXPECT_EQ(Form1()->mnuRecDocs.size(), 20);
    // The open book's view state comes from entry 0.
    EXPECT_EQ(ViewZoom, 21);
    UnloadForm1();
}

TEST_F(SettingsFileTest, MainWindowPlaceIsStoredAndAMaximisedWindowOnePixelInside)
{
    RestoreSettings(Form1(), Form1(), false);
    Form1Window *form = Form1();
    form->show();
    // At 15 twips a pixel this asks for a 400 x 300 pixel window at (10, 20). The rectangle read
    // back by ClientRectTw, not these numbers, is what the stored values are compared with.
    MoveTw(form, 150, 300, 6000, 4500);
    QApplication::processEvents();
    const auto [left, top, width, height] = ClientRectTw(form);
    MainWindowState = 0;
    ASSERT_TRUE(SaveSettings(form));
    // Restored without a form, so only the globals are read back.
    RestoreSettings(nullptr, nullptr, false);
    EXPECT_EQ(MainWindowLeft, left);
    EXPECT_EQ(MainWindowTop, top);
    EXPECT_EQ(MainWindowWidth, width);
    EXPECT_EQ(MainWindowHeight, height);

    // Maximised (2) is stored one pixel, 15 twips, inside on every side: left and top grow by 15
    // and width and height shrink by 30.
    MainWindowState = 2;
    ASSERT_TRUE(SaveSettings(form));
    RestoreSettings(form, form, false);
    EXPECT_EQ(MainWindowLeft, left + 15);
    EXPECT_EQ(MainWindowTop, top + 15);
    EXPECT_EQ(MainWindowWidth, width - 30);
    EXPECT_EQ(MainWindowHeight, height - 30);
    // Reopened as a normal window of that size.
    QApplication::processEvents();
    EXPECT_EQ(ClientRectTw(form).left, left + 15);
    EXPECT_EQ(ClientRectTw(form).width, width - 30);
    // Reset so that the maximised state does not reach later tests through the global.
    MainWindowState = 0;
    UnloadForm1();
}

TEST_F(SettingsFileTest, FurtherCopyRunsOnDefaultsAndNeverWritesTheFile)
{
    RestoreSettings(nullptr, nullptr, false);
    KeepBookFormat = 5;
    ASSERT_TRUE(SaveSettings(nullptr));
    const QByteArray saved = readBytes(SettingsFile);

    // true marks a further running copy. The file holding 5 is ignored and the defaults give -1,
    // and SaveSettings then returns false and leaves the saved bytes as they were.
    RestoreSettings(nullptr, nullptr, true);
    EXPECT_EQ(KeepBookFormat, -1);
    KeepBookFormat = 9;
    EXPECT_FALSE(SaveSettings(nullptr));
    EXPECT_EQ(readBytes(SettingsFile), saved);
}

TEST_F(SettingsFileTest, BadFilesGiveOneMessageAreDeletedAndTheDefaultsStay)
{
    RestoreSettings(nullptr, nullptr, false);
    OpenBook(1);
    AddCurrentBookToRecent();
    KeepBookFormat = 5;
    ASSERT_TRUE(SaveSettings(nullptr));
    const QByteArray good = readBytes(SettingsFile);
    // The lists start behind the scalars: a record without recent entries ends with 23 list headers.
    const int listsStart
        = static_cast<int>(EncodeSettingsRecord(SettingsRecordFromGlobals(0)).size()) - SettingsListCount * 10;
    // The file ends with the last list: a 2-byte dimension count, a 4-byte count, a 4-byte bound
    // and its one int16 entry, 12 bytes in all. This is therefore the offset where that list
    // begins, and keeping 2 bytes more cuts the file just before its count.
    const int lastListCount = good.size() - 2 - 4 - 4 - 2; // its dimension count, count, bound, one int16

    // Overwrites four bytes at the given offset with a little-endian int32 and leaves the rest of
    // the good file intact.
    auto withInt32 = [&](int at, qint32 value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    // Encodes a one-entry record in which the chosen list is resized (padded with copies of its
    // first item, or emptied) and given another lower bound, so that its lists disagree with one
    // another.
    auto withList = [](int list, int entries, qint32 lowerBound) {
        SettingsRecord r = SettingsRecordFromGlobals(1);
        r.lists[list].items.resize(entries, r.lists[list].items.front());
        r.lists[list].lowerBound = lowerBound;
        return EncodeSettingsRecord(r);
    };
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ends before the count of the last list", good.left(lastListCount + 2)},
        {"ends inside the scalars", good.left(100)},
        {"third list has no entries", withList(2, 0, 1)},
        {"a list shorter than the names", withList(5, 0, 1)},
        {"names counted from a higher bound than the others hold", withList(2, 1, 3)},
        {"forged huge count", withInt32(listsStart + 2, 0x7FFFFFFF)},
        {"negative count", withInt32(listsStart + 2, -5)},
        {"string past the end", good.left(good.size() - 1)},
        {"empty file", QByteArray()},
    };
    // Each case starts from freshly written bytes, a zeroed counter and one registered answer, so
    // a second message, or none, fails the case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(SettingsFile, c.bytes);
        shown = 0;
        ExpectBadFileMessage();
        RestoreSettings(nullptr, nullptr, false);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(shownText, "error reading Leafwright.ini file\r\nThe default settings will be used");
        EXPECT_EQ(shownTitle, "Quillery");
        // The bad file is removed, so it cannot complain again at the next start.
        EXPECT_FALSE(QFile::exists(SettingsFile));
        EXPECT_EQ(KeepBookFormat, -1);
        EXPECT_EQ(RecentBookNames, QStringList {"Empty"});
        EXPECT_EQ(RecentSavedCount, 1);
    }
    // The next shutdown writes a complete file again.
    ASSERT_TRUE(SaveSettings(nullptr));
    RestoreSettings(nullptr, nullptr, false);
    EXPECT_EQ(shown, 1);
}

TEST_F(SettingsFileTest, AnOverlongSettingIsCutToWhatItsCountCanHold)
{
    RestoreSettings(nullptr, nullptr, false);
    // 70000 characters exceed what a 16-bit length count can hold; the saved string keeps the
    // first 65535.
    CleanerRuleFile = QString(70000, 'x');
    ImportCleanUpRules = "after";
    ASSERT_TRUE(SaveSettings(nullptr));
    RestoreSettings(nullptr, nullptr, false);
    EXPECT_EQ(CleanerRuleFile, QString(65535, 'x'));
    EXPECT_EQ(ImportCleanUpRules, "after"); // the fields behind it are still in place
}

// "auto" asks for the language of each book to be detected: it is stored, read
// back and shown by the settings dialog as it was picked, start after start.
TEST_F(SettingsFileTest, TheBookLanguageAutoSurvivesARestartAndTheSettingsDialog)
{
    programPaths.values().SpecialWordsFile = dir.filePath("SpecialWords.dat");
    RestoreSettings(nullptr, nullptr, false);
    BookLanguage = "auto";
    // Two rounds: the second saves what the first restored and what the dialog handed back, so
    // "auto" must survive being passed through twice.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(SaveSettings(nullptr));
        SetDefaultSettings();
        // Defaults and a different language come first, so "auto" can only come from the file.
        BookLanguage = "English";
        RestoreSettings(nullptr, nullptr, false);
        // ReadInputLanguageSetting derives BookLanguageLcid. With "auto" it is expected to give
        // 1049, while BookLanguage itself stays "auto".
        ReadInputLanguageSetting();
        EXPECT_EQ(BookLanguage, "auto");
        EXPECT_EQ(BookLanguageLcid, 1049);
        ShowInputSettings(nullptr);
        EXPECT_EQ(InputSettingsF().combo("BookLanguageL")->currentText(), "auto");
        // Closing the dialog with Done writes its choices back, and the language must still be
        // "auto" afterwards.
        InputSettingsF().DoneB->click();
        QApplication::processEvents();
        EXPECT_EQ(BookLanguage, "auto");
    }
}
