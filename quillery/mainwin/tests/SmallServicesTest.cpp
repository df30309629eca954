/*
 * Tests small helpers of the main window: colour text conversion, sound playback, opening the
 * tutorial book, filling and searching lists, font charset checks, keyboard layout detection and
 * the About window. The fixture points the program folder at a temporary folder and sets CRLF line
 * ends, the English interface and sounds on, then runs MainWindowFixture's setup. Sound tests
 * replace PATH with that folder, so the only paplay found is a script that appends its arguments
 * to played.txt. TearDown puts the saved PATH back.
 */
#include "MainWindowFixture.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/windows/AboutWindow.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/SmallServices.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SmallServicesTest : public MainWindowFixture
{
protected:
    QTemporaryDir dir;
    // Taken when the fixture is built, before InstallPlayer can change PATH.
    QByteArray savedPath = qgetenv("PATH");
    ScopedProgramFolder programFolder;
    void SetUp() override
    {
        programFolder.pointAt(dir.path());
        CrLf = "\r\n";
        RussianInterface = 0;
        WinPlaySounds = 1;
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        MainWindowFixture::TearDown();
    }

    // A stand-in player on the PATH that writes down what it played.
    QString InstallPlayer()
    {
        const QString log = dir.filePath("played.txt");
        QFile script(dir.filePath("paplay"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH becomes only the temporary folder, so no system player can be found in place of the
        // script.
        qputenv("PATH", QFile::encodeName(dir.path()));
        return log;
    }

    static void Touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

QString ReadText(const QString &path)
{
    QFile f(path);
    // A missing log reads as empty, and trimming drops the newline that echo adds.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

TEST(ColourTest, ColourTextsGiveWindowsColourValues)
{
    // In these cases the text is read as red, green and blue pairs and packed with red in the low
    // byte, so "FF0000" gives 255 and "#0000FF" gives 0xFF0000. "12345678" keeps its last six
    // digits and gives 0x785634, and "F00" is taken as 000F00, which is 3840. A pair that is not
    // hex, such as "zz", counts as 0, and an empty text gives 0.
    const struct
    {
        const char *text;
        qint32 value;
    } cases[] = {
        {"FF0000", 255},        {"#0000FF", 16711680}, {"F00", 3840},        {"", 0},
        {"12345678", 0x785634}, {"#B90000", 0xB9},     {"zz00FF", 16711680}, {"#ffffff", 0xFFFFFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexColorToRgb(c.text), c.value) << c.text;
    // Each channel starts at 1 so that the test shows all three are written.
    quint8 b = 1, g = 1, r = 1;
    SplitHexColor("#102030", b, g, r);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(g, 0x20);
    EXPECT_EQ(b, 0x30);
}

TEST_F(SmallServicesTest, SoundsPlayOnlyWhenSwitchedOn)
{
    const QString log = InstallPlayer();
    const QString wave = dir.filePath("Done.wav");
    Touch(wave);
    // With sounds on and the second argument true, nothing reaches the player, as the empty log
    // below shows.
    PlaySoundFile(wave, true); // the beep, not the file
    WinPlaySounds = 0;
    PlaySoundFile(wave, false);
    EXPECT_EQ(ReadText(log), "");
    WinPlaySounds = -1; // a switch is on whatever its stored form, 1 or -1
    PlaySoundFile(wave, false);
    // The file's path is logged once, from the last call only.
    EXPECT_EQ(ReadText(log), wave);
}

TEST_F(SmallServicesTest, TutorialBookOpensOrIsReportedMissing)
{
    const QString name = "1_MyFirstEbook.html0";
    QString text;
    auto answer = [&](QDialog *w) {
        auto *box = qobject_cast<MsgFormWindow *>(w);
        ASSERT_NE(box, nullptr);
        text = box->text1->text();
        box->close();
    };
    // The book is looked for under "Self Teaching" in the program folder. A missing file gives a
    // MsgForm whose first label holds the message and the path.
    const QString path = dir.path() + "/Self Teaching/" + name;
    AnswerNextModal(answer);
    OpenSelfTeachingBook(name);
    EXPECT_EQ(text, "cannot find file\r\n" + path);
    // -1 switches the message to Russian.
    RussianInterface = -1;
    AnswerNextModal(answer);
    OpenSelfTeachingBook(name);
    EXPECT_EQ(text, "файл не найден\r\n" + path);

    ASSERT_TRUE(QDir(dir.path()).mkpath("Self Teaching"));
    // A one-byte file now exists, so the missing-file message gives way to the main window's
    // empty-file report.
    Touch(path);
    // The book reaches the main window's opening, which finds this one too short.
    AnswerNextModal(answer);
    OpenSelfTeachingBook(name);
    EXPECT_EQ(text, "Empty file: \r\n" + path);
}

TEST_F(SmallServicesTest, ListsAreFilledAndSearched)
{
    QComboBox combo;
    combo.setEditable(true);
    // An empty selection picks the first item. A selection that is not in the list is shown as the
    // editable combo's text, and a second fill replaces the earlier items.
    FillListFromArray(&combo, {"Arial", "Courier New", "Verdana"}, "");
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "Arial");
    FillListFromArray(&combo, {"Arial", "Verdana"}, "Tahoma");
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "Tahoma");

    QListWidget list;
    FillListFromArray(&list, {"one", "two"}, "two");
    EXPECT_EQ(list.currentItem()->text(), "two");
    FillListFromArray(&list, {"one", "two"}, "");
    EXPECT_EQ(list.currentRow(), 0);

    // The searched text is trimmed but compared case-sensitively; blank text and an empty list
    // never match.
    EXPECT_TRUE(ListContainsItem("  Arial ", &combo));
    EXPECT_FALSE(ListContainsItem("arial", &combo));
    EXPECT_FALSE(ListContainsItem("   ", &combo));
    QComboBox empty;
    EXPECT_FALSE(ListContainsItem("Arial", &empty));
    EXPECT_TRUE(ListContainsItem("one", &list));
}

TEST(FontCharsetTest, OnlyAnExistingFontWithTheCharsetCounts)
{
    // Depends on DejaVu Sans being installed where the test runs.
    EXPECT_TRUE(IsCharsetValid("DejaVu Sans", 204));
    EXPECT_TRUE(IsCharsetValid("DejaVu Sans", 0));
    EXPECT_FALSE(IsCharsetValid("dejavu sans", 204)); // the name must come back exactly
    EXPECT_FALSE(IsCharsetValid("No Such Font At All", 204));
    EXPECT_FALSE(IsCharsetValid("DejaVu Sans", 999));
}

// The layout is told by what the comma and full-stop keys typed, whatever the
// system's locale says.
TEST(KeyboardLayoutTest, OnlyTheUnitedStatesLayoutsCharactersAreEnglish)
{
    // {188, ";"}: another layout's character on the key.
    const struct
    {
        int key;
        const char16_t *typed;
        bool english;
    } cases[] = {
        {188, u"<", true},  {190, u">", true},  {188, u",", true},  {190, u".", true},
        {188, u"Б", false}, {190, u"Ю", false}, {188, u"б", false}, {190, u"ю", false},
        {188, u";", false}, {188, u"", false},  {190, u"<", false}, {65, u"a", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsEnglishKeyboardLayout(c.key, QString::fromUtf16(c.typed)), c.english)
            << c.key << " " << QString::fromUtf16(c.typed).toStdString();
}

TEST_F(SmallServicesTest, AboutWindowShowsTheUpdateDateAndPlaysItsSound)
{
    const QString log = InstallPlayer();
    ASSERT_TRUE(QDir(dir.path()).mkpath("sounds"));
    Touch(dir.filePath("sounds/About.wav"));
    Touch(dir.filePath("quillery"));
    // The picture as it ships.
    ASSERT_TRUE(QDir(dir.path()).mkpath("icons"));
    // Copied from the source tree relative to the test data folder; the window is expected to show
    // it at 300 x 150.
    ASSERT_TRUE(QFile::copy(QDir::cleanPath(QStringLiteral(LW_TEST_DATA) + "/../../../../data/icons/QLYLogo.jpg"),
                            dir.filePath("icons/QLYLogo.jpg")));
    QString update;
    QSize logo;
    QPoint at;
    int labelCentre = 0, windowCentre = 0;
    AnswerNextModal([&](QDialog *w) {
        auto *about = qobject_cast<QLYAboutFWindow *>(w);
        ASSERT_NE(about, nullptr);
        update = about->UpdateL->text();
        logo = about->ImgLogo->pixmap().size();
        at = about->frameGeometry().topLeft();
        labelCentre = about->UpdateL->geometry().center().x();
        windowCentre = about->frameGeometry().width() / 2;
        // Escape closes the window so that ShowAboutWindow returns.
        QTest::keyClick(about, Qt::Key_Escape);
    });
    ShowAboutWindow();
    EXPECT_EQ(update, "last update: " + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_EQ(logo, QSize(300, 150));
    EXPECT_EQ(at, QPoint(1, 1)); // 10 twips
    // The update label is expected to be centred four pixels left of the window's middle, within
    // one pixel.
    EXPECT_NEAR(labelCentre, windowCentre - 4, 1);
    // Opening the window plays sounds/About.wav from the program folder.
    EXPECT_EQ(ReadText(log), dir.filePath("sounds/About.wav"));
}
