// The export window driven as a user drives it: the page from a book, typing,
// the block and group commands, the genre drop-down, the options, the layout,
// and "make book" writing a file that parses and keeps the book's words.
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/fb2window/Fb2DescriptionViewer.h"
#include "quillery/fb2window/Fb2F.h"
#include "quillery/help/HelpForm.h"
#include "quillery/testing/ScopedProgramPaths.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <utility>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The book in the form its work HTML file holds: author and title headings marked by id, one title
// span and two paragraphs. The second paragraph has non-ASCII UTF-8 bytes and an escaped
// ampersand, and the meta line declares utf-8.
const char *const Book =
    "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><BODY>"
    "<H2 id=BookAuthor align=center>Ann Cole</H2><H2 id=BookTitle align=center>Tales of the Sea</H2>"
    "<SPAN id=title><DIV align=center><B>One</B></DIV></SPAN>"
    "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The sailors sang their old songs.</DIV>"
    "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;\xE2\x80\x94 Who goes there? asked O'Brien &amp; Co.</DIV>"
    "</BODY></HTML>";

// Creates missing parent folders first. A failed ASSERT here returns only from this helper, and
// the test goes on with the file missing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An 8 by 12 PNG of one colour, as a cover picture.
QByteArray smallPng(Qt::GlobalColor colour)
{
    // Empty when the picture cannot be encoded. Callers assert the result is not empty before
    // using it.
    QByteArray png;
    QBuffer buffer(&png);
    QImage picture(8, 12, QImage::Format_RGB32);
    picture.fill(colour);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return {};
    return png;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An empty array for a missing or unreadable file, so checks on its content fail rather than
    // crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Fb2WindowTest : public ::testing::Test
{
protected:
    // Every path the test writes lies in this folder, which is removed when the fixture is
    // destroyed.
    QTemporaryDir folder;
    ScopedProgramFolder keptProgramFolder;
    // Global paths read when the fixture is constructed, before SetUp changes them. TearDown
    // restores them by index in this same order.
    QString kept[5] = {CurrentHtml0File, InstanceTempFolder, BookWorkFolder, InputFilePath, Fb2OutputFolder};
    // Owned by the fixture. TearDown deletes it whether or not it was closed, since closing does
    // not destroy it.
    Fb2Window *window = nullptr;

    QString path(const char *name) const { return folder.path() + u'/' + QLatin1String(name); }

    void SetUp() override
    {
        // The page leaves room for a scroll bar as wide as the program measures it. The
        // definitions make the program's work folders: in the test's own program folder.
        SetProgramFileFolder(path("program"));
        InitMainDefinitions(ReadScreenMeasures());
        // The work folders nest: the book's HTML lies in BookWorkFolder, which lies in
        // InstanceTempFolder. Tests that show another book move BookWorkFolder to a sibling folder
        // "2".
        InstanceTempFolder = path("program/Temp/tmp1");
        BookWorkFolder = InstanceTempFolder + QStringLiteral("/1");
        CurrentHtml0File = BookWorkFolder + QStringLiteral("/Tales.html0");
        InputFilePath = path("Tales.txt");
        Fb2OutputFolder = path("out");
        Fb2Encoding = QStringLiteral("utf-8");
        Fb2BookForLibrary = 0;
        Fb2ZipFile = 0;
        // Generated ids start with this prefix, and the page and the generate-id button are
        // checked against it.
        Fb2IdPrefix = QStringLiteral("QLY-");
        Fb2ImportDescription = 1;
        writeFile(CurrentHtml0File, Book);
        // Genre names in the form of schema enumerations, then the recent genres list. With that
        // list the page starts with the genre "prose".
        writeFile(ProgramFolder + QStringLiteral("/DuredirBookGenres.xsd"),
                  "<xs:enumeration value=\"sf\"/><xs:enumeration value=\"prose\"/><xs:enumeration value=\"poetry\"/>");
        writeFile(ProgramFolder + QStringLiteral("/fb2UserGentre.dat"), "prose ; sf");
        openWindow();
    }

    void openWindow()
    {
        // Form_Load runs before show. The helper then waits for the window to be exposed, for its
        // first resize and for its page, and a failed ASSERT leaves only this helper.
        window = new Fb2Window;
        window->Form_Load();
        window->show();
        // Clicks land by the page's layout, which the first resize sets: wait for it.
        ASSERT_TRUE(WaitForWindowExposed(window));
        ASSERT_TRUE(WaitFor([this] { return !window->FirstResizePending; }));
        ASSERT_TRUE(pageLoaded());
    }

    void TearDown() override
    {
        // Only a visible window is closed, but the window is deleted either way. The program
        // folder is reset before the saved paths come back.
        if (window->isVisible())
            window->close();
        delete window;
        SetProgramFileFolder(QString());
        CurrentHtml0File = kept[0];
        InstanceTempFolder = kept[1];
        BookWorkFolder = kept[2];
        InputFilePath = kept[3];
        Fb2OutputFolder = kept[4];
        ClearModalAnswers();
    }

    // The page written last has loaded: its file goes once it has.
    bool pageLoaded() const
    {
        return WaitFor([this] { return !QFile::exists(window->pageFile()); });
    }
    // The option boxes read themselves in a call queued behind the click: it runs now.
    void optionRead() const { QCoreApplication::sendPostedEvents(window, QEvent::MetaCall); }

    HtmlElement field(const char *id, int index = 0) const
    {
        // Elements are found by their name attribute, and index picks among repeated ones as in
        // the author groups. A missing element is null, and count gives 0 for the fields of a
        // collapsed block.
        return window->FB2Header->document().getElementsByName(QLatin1String(id)).item(index);
    }
    int count(const char *id) const { return window->FB2Header->document().getElementsByName(QLatin1String(id)).length(); }

    // A click on the page element, through the page's own mouse-down.
    void press(const char *id)
    {
        HtmlElement target = field(id);
        ASSERT_FALSE(target.isNull()) << id;
        const auto inView = [this, &target] {
            // The element is in view when its whole height lies inside the viewport at the current
            // scroll position.
            const int top = target.offsetTop() - window->FB2Header->layout().scrollPos().y();
            return top >= 0 && top + target.offsetHeight() <= window->FB2Header->viewport()->height();
        };
        if (!inView()) {
            target.scrollIntoView();
            ASSERT_TRUE(WaitFor(inView)) << id;
        }
        // Page coordinates become viewport coordinates by subtracting the scroll. An element at
        // offsetTop 500 on a page scrolled by 420 is clicked at y 83, 3 pixels inside its corner.
        const QPoint at(target.offsetLeft() + 3 - window->FB2Header->layout().scrollPos().x(),
                        target.offsetTop() + 3 - window->FB2Header->layout().scrollPos().y());
        // The page answers in its own mouse-down handler, within the click.
        QTest::mouseClick(window->FB2Header->viewport(), Qt::LeftButton, {}, at);
    }

    void typeInto(const char *id, const QString &text)
    {
        press(id);
        // The click gives the field focus, so keys typed on the viewport reach it.
        QTest::keyClicks(window->FB2Header->viewport(), text);
    }
};

TEST_F(Fb2WindowTest, PageFromTheBook)
{
    // Title and author come from the book's headings, and the genre from the recent genres list.
    EXPECT_EQ(field("b_title").value(), QStringLiteral("Tales of the Sea"));
    EXPECT_EQ(field("b_first").value(), QStringLiteral("Ann"));
    EXPECT_EQ(field("b_last").value(), QStringLiteral("Cole"));
    EXPECT_EQ(field("d_program").value(), QStringLiteral("Quillery"));
    EXPECT_TRUE(field("d_id").value().startsWith(QStringLiteral("QLY-"))) << field("d_id").value().toStdString();
    EXPECT_EQ(field("b_genre").value(), QStringLiteral("prose"));
    EXPECT_TRUE(window->Fb2FileNameB->text().contains(QLatin1String("Tales of the Sea"))) << window->Fb2FileNameB->text().toStdString();
    EXPECT_FALSE(QFile::exists(window->pageFile())) << "the page file goes once the page has loaded";

    // Checked once the genre has emptied, since the page is rebuilt after the call. Each author
    // group keeps one empty entry.
    window->ClearFb2Description();
    ASSERT_TRUE(WaitFor([this] { return field("b_genre").value().isEmpty(); }));
    EXPECT_EQ(field("d_program").value(), QString());
    EXPECT_EQ(count("bookauthor"), 1);
    EXPECT_EQ(count("transauthor"), 1);
    EXPECT_EQ(count("docauthor"), 1);
}

// "make filename" names the file by the words typed, not by the page's
// markup of their quotation marks and ampersands.
TEST_F(Fb2WindowTest, MakeFilenameReadsTheFieldsAsTyped)
{
    // The name puts surname, first name, an underscore and then the title. From the title it drops
    // the ampersand and the quotes and keeps the angle brackets, so the title part reads "Tales
    // Songs <of> the Sea".
    field("b_title").setValue(QStringLiteral("Tales & \"Songs\" <of> the Sea"));
    window->MakeFileNameB->click();
    EXPECT_EQ(window->Fb2FileNameB->text(), QStringLiteral("Cole Ann_Tales Songs <of> the Sea.fb2"));
}

TEST_F(Fb2WindowTest, FromTextTakesTheIdOnlyWhenAsked)
{
    const QString description = QStringLiteral(
        "<description><title-info><genre>sf</genre><book-title>Other</book-title></title-info>"
        "<document-info><id>IMPORTED-1</id></document-info></description>");
    // With Fb2ImportId at 1 the description's id goes into d_id; with 0 the page keeps its own.
    // Either way the title comes from the book. This global is not among those TearDown restores,
    // so the test resets it.
    for (qint16 importId : {1, 0}) {
        Fb2ImportId = importId;
        window->LoadFb2Description_IE5(false, true, description);
        ASSERT_TRUE(pageLoaded());
        EXPECT_EQ(field("d_id").value() == QStringLiteral("IMPORTED-1"), importId == 1);
        EXPECT_EQ(field("b_title").value(), QStringLiteral("Tales of the Sea")) << "the book gives the title";
    }
    Fb2ImportId = 0;
}

TEST_F(Fb2WindowTest, DroppedDescriptionFileFillsThePage)
{
    // The file declares windows-1250, and its publisher's bytes must be read through that declared
    // encoding, not as UTF-8.
    const QString other = path("other.fb2");
    // A Central European file: its letters read in its own code page.
    writeFile(other,
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DuredirBook><description><title-info>"
              "<genre>poetry</genre><keywords>waves</keywords></title-info><publish-info>"
              "<publisher>\xA3\xF3\x64\x9F Press</publisher></publish-info></description><body/></DuredirBook>");
    writeFile(path("other.txt"), "<description><title-info><genre>sf</genre></title-info></description>");
    // A .txt file is not taken, though the page is still reloaded and must be waited for before
    // the next drop.
    window->LoadDescriptionFromDroppedFile(path("other.txt"));
    ASSERT_TRUE(pageLoaded()) << "a page that was wrongly reloaded is waited for";
    EXPECT_EQ(field("b_genre").value(), QStringLiteral("prose")) << "only fb2 files are taken";
    window->LoadDescriptionFromDroppedFile(other);
    // The description fills the page after the call returns, so the test waits for its keywords.
    ASSERT_TRUE(WaitFor([this] { return field("b_keywords").value() == QStringLiteral("waves"); }));
    EXPECT_EQ(field("b_genre").value(), QStringLiteral("poetry")) << "the description's own genre stays";
    EXPECT_EQ(field("p_publisher").value(), QStringLiteral("Łódź Press"));
    EXPECT_EQ(field("b_title").value(), QStringLiteral("Tales of the Sea"));
    // The dropped file's folder becomes LastOpenFolder, with a trailing slash.
    EXPECT_EQ(LastOpenFolder, folder.path() + u'/');
}

TEST_F(Fb2WindowTest, TypingCollapsingAndGroups)
{
    typeInto("b_keywords", QStringLiteral("sea, ships"));
    typeInto("b_annot", QStringLiteral("A tale"));
    EXPECT_EQ(field("b_keywords").value(), QStringLiteral("sea, ships"));

    // Title Info collapsed with its annotation open, then opened again.
    press("title_tit");
    // Collapsing removes the block's fields from the page, but the typed values stay in the
    // window's pieces. The description XML still holds them, and expanding shows them again.
    EXPECT_EQ(count("b_keywords"), 0);
    EXPECT_TRUE(window->pieces().titleInfoHeader.contains(QLatin1String("plus.gif")));
    EXPECT_TRUE(window->Fb2MakeDescriptionXml().contains(QLatin1String("<keywords>sea, ships</keywords>")));
    EXPECT_TRUE(window->Fb2MakeDescriptionXml().contains(QLatin1String("<p>A tale</p>")));
    press("title_tit");
    EXPECT_EQ(field("b_keywords").value(), QStringLiteral("sea, ships"));
    EXPECT_EQ(field("b_annot").value(), QStringLiteral("A tale"));

    // Each icon is pressed twice, collapsing and then expanding its block, which must leave
    // exactly one of each field.
    for (const char *icon : {"title_pub", "title_cus", "doc_his", "title_doc"}) {
        press(icon);
        press(icon);
    }
    EXPECT_EQ(count("p_isbn"), 1);
    EXPECT_EQ(count("b_history"), 1);

    press("AddTransAuthor");
    EXPECT_EQ(count("transauthor"), 2);
    // Three removals against two translators: the third finds none and the count stays at 0.
    for (int i = 0; i < 3; ++i)
        press("RemoveTransAuthor");
    EXPECT_EQ(count("transauthor"), 0);
    press("AddBookAuthor");
    EXPECT_EQ(count("bookauthor"), 2);
    EXPECT_TRUE(field("bookauthor", 1).outerHTML().contains(QLatin1String("class=a")));
}

TEST_F(Fb2WindowTest, GenrePickerAndGenerateId)
{
    EXPECT_FALSE(window->genreListShown());
    // The genre list appears after the click, so the test waits for it.
    press("ShowGenreList");
    EXPECT_TRUE(WaitFor([this] { return window->genreListShown(); }));
    // A picked genre goes first in the field and in the recent list, ahead of those already there:
    // "sf" before "prose", then "poetry" before both.
    window->PickGenre(QStringLiteral("sf"));
    EXPECT_EQ(field("b_genre").value(), QStringLiteral("sf, prose"));
    EXPECT_EQ(window->recentGenres().shown(), (QStringList{"sf", "prose"}));
    window->PickGenre(QStringLiteral("poetry"));
    EXPECT_EQ(window->recentGenres().shown(), (QStringList{"poetry", "sf", "prose"}));
    press("ShowGenreList");
    EXPECT_TRUE(WaitFor([this] { return !window->genreListShown(); }));

    const QString before = field("d_id").value();
    // A new id replaces the old one and keeps the prefix.
    window->GenerateIdB->click();
    EXPECT_NE(field("d_id").value(), before);
    EXPECT_TRUE(field("d_id").value().startsWith(QStringLiteral("QLY-")));

    // Closing writes the recent genres, most recent first and separated by "; ", and removes the
    // page's temporary folder.
    window->close();
    EXPECT_EQ(fileBytes(ProgramFolder + QStringLiteral("/fb2UserGentre.dat")), QByteArray("poetry; sf; prose"));
    EXPECT_FALSE(QDir(InstanceTempFolder + QStringLiteral("/fb2page")).exists());
}

TEST_F(Fb2WindowTest, OptionsAndLayout)
{
    // Keep-Unicode is disabled under utf-8 and is enabled once win-1251 is chosen.
    EXPECT_FALSE(window->KeepUnicodeB->isEnabled());
    window->EncodingT->setCurrentText(QStringLiteral("win-1251"));
    window->EncodingT_Click();
    EXPECT_TRUE(window->KeepUnicodeB->isEnabled());
    window->EncodingT->setCurrentText(QStringLiteral("typed"));
    // After the options are read with a name outside the list, Fb2Encoding reads utf-8.
    window->ReadFb2Options();
    EXPECT_EQ(Fb2Encoding, QStringLiteral("utf-8"));

    // Clicks 5 pixels from the box's left edge, where its indicator lies, then runs the queued
    // read of the options.
    const auto leftClick = [this](QCheckBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        optionRead();
    };
    leftClick(window->ImportDescriptionB);
    EXPECT_EQ(Fb2ImportDescription, 0);
    leftClick(window->ImportIdB);
    EXPECT_FALSE(window->ImportIdB->isChecked());
    window->RemoveEmptyLinesB->setChecked(true);
    Fb2RemoveEmptyLines = 1;
    // Checking multi-empty-lines clears remove-empty-lines, both the box and its global, which the
    // test set to 1 first.
    leftClick(window->MultiEmptyLinesB);
    EXPECT_EQ(Fb2MultiEmptyLines, 1);
    EXPECT_FALSE(window->RemoveEmptyLinesB->isChecked());
    EXPECT_EQ(Fb2RemoveEmptyLines, 0);

    const QPoint frame = window->Frame1->pos();
    const QPoint make = window->MakeBookB->pos();
    const int header = window->FB2Header->width();
    window->resize(window->width() + 40, window->height() + 30);
    // The header widens after the window does, so the wait is for it to gain the 40 pixels.
    ASSERT_TRUE(WaitFor([&] { return window->FB2Header->width() == header + 40; }));
    // The options frame moves right by the width gained, and the bottom buttons move down by the
    // height gained.
    EXPECT_EQ(window->Frame1->pos(), frame + QPoint(40, 0));
    EXPECT_EQ(window->MakeBookB->pos(), make + QPoint(0, 30));
    EXPECT_EQ(window->FB2Header->width(), header + 40);
    // The title field fills the header less the scroll bar and 120 pixels. With a 600 pixel
    // header, a 255 twip scroll bar and 15 twips per pixel, 600 - 17 - 120 gives "463px".
    EXPECT_EQ(field("b_title").style().width(),
              QString::number(window->FB2Header->width() - int(VScrollWidthTw / TwipsPerPixelX) - 120) + QStringLiteral("px"));
    window->resize(100, 100);
    QCoreApplication::processEvents(); // the window system reports the small size first
    EXPECT_TRUE(WaitFor([this] {
        // The window grows back to at least its smallest size, which can take some events after
        // the resize.
        return window->width() >= int(window->MinWindowWidth) && window->height() >= int(window->MinWindowHeight);
    })) << window->width() << " x " << window->height();

    // "clean fb dir" asks first; "no" keeps the folder.
    ScopedProgramPaths programPaths;
    // The folder to clean is pointed into the test's program folder. Answering the question with
    // the second button keeps the folder.
    programPaths.values().Fb2DefaultFolder = path("program/fb2");
    QDir().mkpath(Fb2DefaultFolder);
    QString asked;
    AnswerNextModal([&](QDialog *dialog) {
        auto *box = static_cast<MsgFormWindow *>(dialog);
        asked = box->text1->text();
        box->But2_Click();
    });
    window->DeleteFilesB->click();
    EXPECT_TRUE(asked.contains(Fb2DefaultFolder));
    EXPECT_TRUE(QDir(Fb2DefaultFolder).exists());
}

TEST_F(Fb2WindowTest, LabelsOptionBoxesAndButtonsFitTheirTextInTheFontsInUse)
{
    // Each label, option box and bottom-row button is at least as wide as its size hint and lies
    // inside the window, so no caption is cut.
    for (QLabel *label : {window->Label1, window->Label3})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        if (box == window->RemoveEmptyLinesB) // kept outside the window by design
            continue;
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_TRUE(window->rect().contains(box->geometry()));
    }
    // A field beside its caption leaves the caption's text uncovered, and the column still holds it.
    const std::pair<QCheckBox *, QWidget *> captioned[] = {{window->IdStart, window->IdStartT},
                                                           {window->DashesLength, window->DashesLengthL},
                                                           {window->EncodingL, window->EncodingT}};
    for (const auto &[caption, field] : captioned) {
        // The field starts after the caption's full text and ends inside the options frame.
        EXPECT_GE(field->x(), caption->x() + caption->sizeHint().width()) << caption->text().toStdString();
        EXPECT_LE(field->geometry().right(), window->Frame1->geometry().right());
    }
    for (QComboBox *combo : {window->DashesLengthL, window->EncodingT}) {
        // The edit area of each combo box, as its style lays it out, must be as wide as each
        // item's text in the combo's font.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(combo->itemText(i)))
                << combo->itemText(i).toStdString();
    }
    // The bottom row's buttons show their whole captions side by side, inside the window.
    const QList<QPushButton *> row{window->MakeBookB,     window->LoadDescriptionB, window->CleanDescriptionB,
                                   window->MakeFileNameB, window->DeleteFilesB,     window->HelpB};
    for (qsizetype i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(row[i]->text().toStdString());
        EXPECT_GE(row[i]->width(), row[i]->sizeHint().width());
        EXPECT_TRUE(window->rect().contains(row[i]->geometry()));
        if (i > 0) {
            // Each button starts right of the previous one's right edge, so no two overlap.
            EXPECT_GT(row[i]->x(), row[i - 1]->geometry().right());
        }
    }
}

TEST_F(Fb2WindowTest, HelpShowsTheShippedPage)
{
    // Both language pages are written. With RussianInterface set to 0 for the scope, the English
    // one is shown.
    writeFile(ProgramFolder + QStringLiteral("/help/LeafwrightMakeFb2HelpEng.htm"), "<html><body>Making the file</body></html>");
    writeFile(ProgramFolder + QStringLiteral("/help/LeafwrightMakeFb2HelpRus.htm"), "<html><body>Files</body></html>");
    const ScopedChange english(RussianInterface, qint16(0));
    window->HelpB->click();
    HelpFormWindow *help = HelpForm();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Make Duredir Book file \"Quick Help\"");
    EXPECT_EQ(help->CurrentPage, ProgramFolder + QStringLiteral("/help/LeafwrightMakeFb2HelpEng.htm"));
    CloseHelpForm();
}

// Another book shown while the window is open: the page, the file name and its
// caption, the cover and the made file's buttons follow it; nothing of the book
// before stays to be read, shown or checked, and the cover its description
// brought is deleted. The new book's series line and unmarked title heading fill
// the page, and the file made of it names its series.
TEST_F(Fb2WindowTest, AnotherBookLeavesNothingOfTheOldOne)
{
    // One description carries a cover as base64 PNG in a binary element, and the other has no
    // cover.
    const QByteArray png = smallPng(Qt::darkBlue);
    ASSERT_FALSE(png.isEmpty());
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info>"
                            "<genre>poetry</genre>";
    writeFile(path("covered.fb2"), head + "<coverpage><image l:href=\"#cover.png\"/></coverpage></title-info>"
                                          "</description><body/><binary id=\"cover.png\" content-type=\"image/png\">"
                                          + png.toBase64() + "</binary></DuredirBook>");
    writeFile(path("bare.fb2"), head + "</title-info></description><body/></DuredirBook>");
    const QString savedCover = BookWorkFolder + QStringLiteral("/Fb2CoverImp.png");

    window->LoadDescriptionFromDroppedFile(path("covered.fb2"));
    ASSERT_TRUE(pageLoaded());
    // The imported cover is saved in the book's work folder under this name.
    EXPECT_EQ(window->CoverBox->coverPictureFile(), savedCover);
    // A description without a cover leaves none, not the one before.
    window->LoadDescriptionFromDroppedFile(path("bare.fb2"));
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(window->CoverBox->coverPictureFile(), QString());
    window->LoadDescriptionFromDroppedFile(path("covered.fb2"));
    ASSERT_TRUE(pageLoaded());
    window->MakeBookB->click();
    // After the book is made, the load button is enabled and the caption reports where it was
    // saved.
    ASSERT_TRUE(window->LoadB->isEnabled());
    ASSERT_EQ(window->Label3->text(), QStringLiteral("the book was saved as"));

    // Another book gets a new work folder and HTML file. Its headings carry no ids, and it has a
    // series line in parentheses and an unmarked title heading.
    BookWorkFolder = InstanceTempFolder + QStringLiteral("/2");
    CurrentHtml0File = BookWorkFolder + QStringLiteral("/Voyage.html0");
    writeFile(CurrentHtml0File,
              "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><BODY>"
              "<H2 align=center>Ben Hart</H2><H2 align=center>The Long Voyage</H2>"
              "<SPAN id=subtitle><DIV align=center><B>(Sea Stories - 3)</B></DIV></SPAN>"
              "<SPAN id=title><DIV align=center><B>One</B></DIV></SPAN>"
              "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The ship left at dawn.</DIV></BODY></HTML>");
    window->RefreshFb2Window();
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(field("b_title").value(), QStringLiteral("The Long Voyage"));
    EXPECT_EQ(field("b_last").value(), QStringLiteral("Hart"));
    // "(Sea Stories - 3)" is split into the series name and its number.
    EXPECT_EQ(field("b_seqname").value(), QStringLiteral("Sea Stories"));
    EXPECT_EQ(field("b_seqnum").value(), QStringLiteral("3"));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("Duredir Book file name"));
    EXPECT_TRUE(window->Fb2FileNameB->text().contains(QLatin1String("Long Voyage")))
        << window->Fb2FileNameB->text().toStdString();
    for (QPushButton *button : {window->LoadB, window->GoToB, window->ValidateB, window->LoadToVerexaB})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(window->LastMadeFb2File.isEmpty());
    EXPECT_EQ(window->CoverBox->coverPictureFile(), QString());
    // The cover brought by the old description is deleted from the disk, not just dropped from the
    // box.
    EXPECT_FALSE(QFile::exists(savedCover));

    window->MakeBookB->click();
    ASSERT_FALSE(window->LastMadeFb2File.isEmpty());
    // The series goes into the made file as a sequence element with name and number.
    EXPECT_TRUE(fileBytes(window->LastMadeFb2File).contains("<sequence name=\"Sea Stories\" number=\"3\"/>"));
}

// The book's first picture before its first heading is the cover. The file
// made links a cover only when it holds the cover's binary: a damaged picture
// gets neither the link nor the binary, an intact one both.
TEST_F(Fb2WindowTest, CoverLinkOnlyForACoverWrittenAsBinary)
{
    const QByteArray png = smallPng(Qt::darkRed);
    ASSERT_FALSE(png.isEmpty());
    // Keeps the PNG up to 4 bytes past its "IDAT" tag, then appends 40 'x' bytes. The picture's
    // header stays and its image data is cut short.
    const QByteArray damaged = png.left(png.indexOf("IDAT") + 8) + QByteArray(40, 'x');
    const QString cover = BookWorkFolder + QStringLiteral("/front.png");
    // Damaged first, intact second. Each round rebuilds the book with the picture inserted before
    // its author heading.
    for (const bool intact : {false, true}) {
        writeFile(cover, intact ? png : damaged);
        writeFile(CurrentHtml0File, QByteArray(Book).replace("<H2 id=BookAuthor",
                                                             "<DIV align=center><IMG src=\"front.png\"></DIV><H2 id=BookAuthor"));
        window->RefreshFb2Window();
        ASSERT_TRUE(pageLoaded());
        // The picture before the first heading is taken as the cover in both rounds, so only the
        // made file differs.
        ASSERT_EQ(window->CoverBox->coverPictureFile(), cover);
        window->MakeBookB->click();
        ASSERT_FALSE(window->LastMadeFb2File.isEmpty()) << intact;
        const QByteArray made = fileBytes(window->LastMadeFb2File);
        // The book's text is written either way. The coverpage, the link and the binary appear
        // only for the intact picture.
        ASSERT_TRUE(made.contains("The sailors sang")) << intact << made.toStdString();
        EXPECT_EQ(made.contains("<coverpage>"), intact) << made.toStdString();
        EXPECT_EQ(made.contains("<image l:href=\"#cover.png\"/>"), intact) << made.toStdString();
        EXPECT_EQ(made.contains("<binary content-type=\"image/png\" id=\"cover.png\">"), intact) << made.toStdString();
        EXPECT_FALSE(made.contains("#cover.jpg"));
    }
}

// The window outlives its closing. Made a file, closed, opened again on another
// book: nothing acts on the file made before, the cover its loaded description
// brought went with the closing, and the smallest size is the window's own, not
// the size it was left at.
TEST_F(Fb2WindowTest, ReopenedOnAnotherBookStartsAfresh)
{
    const QByteArray png = smallPng(Qt::darkRed);
    ASSERT_FALSE(png.isEmpty());
    writeFile(path("covered.fb2"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info>"
              "<genre>poetry</genre><coverpage><image l:href=\"#cover.png\"/></coverpage>"
              "</title-info></description><body/><binary id=\"cover.png\" "
              "content-type=\"image/png\">"
                  + png.toBase64() + "</binary></DuredirBook>");
    const QString savedCover = BookWorkFolder + QStringLiteral("/Fb2CoverImp.png");
    // The smallest size as designed, read before any resize, to compare after reopening.
    const QSize designed(int(window->MinWindowWidth), int(window->MinWindowHeight));
    window->LoadDescriptionFromDroppedFile(path("covered.fb2"));
    ASSERT_TRUE(pageLoaded());
    ASSERT_TRUE(QFile::exists(savedCover));
    window->MakeBookB->click();
    ASSERT_TRUE(window->LoadB->isEnabled() && window->ValidateB->isEnabled());
    const QString made = window->LastMadeFb2File;
    ASSERT_FALSE(made.isEmpty());
    // Left larger than the smallest size when closed.
    window->resize(designed + QSize(160, 120));
    window->close();
    // Closing deletes the imported cover, under either extension.
    EXPECT_FALSE(QFile::exists(savedCover));
    EXPECT_FALSE(QFile::exists(BookWorkFolder + QStringLiteral("/Fb2CoverImp.jpg")));

    BookWorkFolder = InstanceTempFolder + QStringLiteral("/2");
    CurrentHtml0File = BookWorkFolder + QStringLiteral("/Voyage.html0");
    writeFile(CurrentHtml0File,
              "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><BODY>"
              "<H2 align=center>Ben Hart</H2><H2 align=center>The Long Voyage</H2>"
              "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The ship left at dawn.</DIV></BODY></HTML>");
    // Reopening on the new book runs Form_Load again on the same window object.
    window->Form_Load();
    window->show();
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(field("b_title").value(), QStringLiteral("The Long Voyage"));
    for (QPushButton *button : {window->LoadB, window->GoToB, window->ValidateB, window->LoadToVerexaB})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(window->LastMadeFb2File.isEmpty());
    EXPECT_TRUE(window->Fb2TargetPath.isEmpty());
    EXPECT_EQ(window->Label3->text(), QStringLiteral("Duredir Book file name"));
    EXPECT_TRUE(window->Fb2FileNameB->text().contains(QLatin1String("Voyage")))
        << window->Fb2FileNameB->text().toStdString();
    // The smallest size is unchanged by the size the window was closed at, and the window accepts
    // exactly that size.
    EXPECT_EQ(QSize(int(window->MinWindowWidth), int(window->MinWindowHeight)), designed);
    window->resize(designed);
    EXPECT_EQ(window->size(), designed);
    EXPECT_TRUE(QFile::exists(made)); // the file made stays where it was written
}

TEST_F(Fb2WindowTest, MakeBookWritesAValidFileAndStartsVerexa)
{
    QFile verexa(ProgramFolder + QStringLiteral("/verexa"));
    ASSERT_TRUE(verexa.open(QIODevice::WriteOnly));
    // A shell script that writes each argument, followed by '|', to args.part and then renames it
    // to args.txt, so the test never reads a half-written list.
    verexa.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$(dirname \"$0\")/args.part\"\n"
                 "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"\n");
    verexa.close();
    verexa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    typeInto("b_keywords", QStringLiteral("O'Brien & <Co>"));
    window->BookForLibraryB->setChecked(true);
    // A path in another folder: only the file name is kept, and the book goes to the output
    // folder.
    window->Fb2FileNameB->setText(QStringLiteral("/somewhere/else/Tales.fb2"));
    QList<bool> covers; // the editor is covered while the file is made, then uncovered
    // Called with true before the file is made and with false after. It is cleared again so the
    // window keeps no reference to the local list.
    window->CoverEditor = [&covers](bool shown) { covers << shown; };
    window->MakeBookB->click();
    window->CoverEditor = nullptr;
    EXPECT_EQ(covers, QList<bool>({true, false}));
    const QString made = Fb2OutputFolder + QStringLiteral("/Tales.fb2");
    ASSERT_TRUE(QFile::exists(made));
    EXPECT_EQ(window->LastMadeFb2File, made);
    EXPECT_EQ(window->Fb2FileNameB->text(), made);
    EXPECT_TRUE(window->LoadB->isEnabled() && window->GoToB->isEnabled() && window->ValidateB->isEnabled());
    // xmllint with --noout exits with 0 for a well-formed file.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), made}), 0);
    const QString text = QString::fromUtf8(fileBytes(made));
    // The typed apostrophe, ampersand and angle brackets are written as XML entities.
    EXPECT_TRUE(text.contains(QStringLiteral("<keywords>O&apos;Brien &amp; &lt;Co&gt;</keywords>")));
    for (const char *word : {"sailors", "songs", "O'Brien", "Who", "Tales of the Sea"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word;

    QFile args(ProgramFolder + QStringLiteral("/args.txt"));
    ASSERT_TRUE(WaitFor([&] { return args.exists(); }));
    // The script receives the made file's path and then -V.
    EXPECT_EQ(fileBytes(args.fileName()), (made + QStringLiteral("|-V|")).toUtf8());

    // Packed: only "go to file", no validation.
    QFile::remove(args.fileName());
    // Packed: the .fb2 is replaced by a .zip of the same name, LastMadeFb2File is empty and only
    // go-to-file stays enabled.
    window->ZipFileB->setChecked(true);
    window->MakeBookB->click();
    EXPECT_TRUE(QFile::exists(Fb2OutputFolder + QStringLiteral("/Tales.zip")));
    EXPECT_FALSE(QFile::exists(made));
    EXPECT_TRUE(window->GoToB->isEnabled());
    EXPECT_FALSE(window->LoadB->isEnabled() || window->ValidateB->isEnabled() || window->LoadToVerexaB->isEnabled());
    EXPECT_TRUE(window->LastMadeFb2File.isEmpty());
    // A script started here would have written its arguments well within this pause.
    QThread::msleep(300); // a start that must not happen has no condition to wait for: a started one writes by then
    EXPECT_FALSE(args.exists());

    // A zip that cannot be made (a folder holds its name): said so, and the book is a plain file,
    // with every result button and the validation.
    const QString zip = Fb2OutputFolder + QStringLiteral("/Tales.zip");
    // A folder at the zip's path makes writing the zip fail. The window reports it in one message
    // box, which is answered here.
    ASSERT_TRUE(QFile::remove(zip) && QDir().mkpath(zip));
    QString message;
    AnswerNextModal([&message](QDialog *box) {
        message = static_cast<MsgFormWindow *>(box)->text1->text();
        static_cast<MsgFormWindow *>(box)->BoxBut_Click();
    });
    window->MakeBookB->click();
    ClearModalAnswers();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The zip file could not be written"))) << message.toStdString();
    // The book is kept as a plain file, with every result button enabled and the script started
    // with -V again.
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_EQ(window->LastMadeFb2File, made);
    EXPECT_EQ(window->Fb2FileNameB->text(), made);
    EXPECT_TRUE(window->LoadB->isEnabled() && window->GoToB->isEnabled() && window->ValidateB->isEnabled()
                && window->LoadToVerexaB->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return args.exists(); }));
    EXPECT_EQ(fileBytes(args.fileName()), (made + QStringLiteral("|-V|")).toUtf8());
}

// A text in which no author was found: title-info still names one, with
// empty names as document-info does, and the made book passes the shipped
// schema; so it does after the user removed the document's author as well.
TEST_F(Fb2WindowTest, BookWithoutAnAuthorPassesTheSchema)
{
    writeFile(CurrentHtml0File, "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><BODY>"
                                "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The tide came in.</DIV>"
                                "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The boats rose.</DIV>"
                                "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Nobody spoke.</DIV></BODY></HTML>");
    // Rebuilds the page from a book with no author headings: no book author entry and one document
    // author entry.
    window->LoadFb2Description_IE5(false, false, QString());
    ASSERT_TRUE(WaitFor([this] { return count("b_genre") == 1 && count("docauthor") == 1; }));
    EXPECT_EQ(count("bookauthor"), 0);
    // A genre is set so that the made file can pass the schema.
    field("b_genre").setValue(QStringLiteral("sf"));

    XmlSchema schema;
    // The schema is loaded from the path built on LW_PROGRAM_FOLDER.
    ASSERT_TRUE(schema.Load(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/Schemas/DuredirBook.xsd")))
        << schema.Reason().toStdString();
    // First with the empty document author left in, then after it is removed. Each round makes the
    // book again, and the file must parse as UTF-8 and validate.
    for (const bool removeDocumentAuthor : {false, true}) {
        SCOPED_TRACE(removeDocumentAuthor ? "no document author" : "document author left empty");
        if (removeDocumentAuthor) {
            press("RemoveDocAuthor");
            ASSERT_EQ(count("docauthor"), 0);
        }
        window->MakeBookB->click();
        ASSERT_FALSE(window->LastMadeFb2File.isEmpty());
        const QByteArray made = fileBytes(window->LastMadeFb2File);
        XmlDocument book;
        ASSERT_TRUE(book.ParseUtf8(made)) << book.Error().reason.toStdString();
        EXPECT_TRUE(book.Validate(schema)) << book.Error().reason.toStdString();
        EXPECT_TRUE(made.contains("Nobody spoke."));
    }
}

// A fresh program folder has no recent genres, so the page starts without a
// genre, which the schema requires: "make book" asks for one and drops the
// genre list down instead of writing an invalid file; a genre picked from the
// list then makes a valid book. So also when the field holds only commas in a
// collapsed title block.
TEST_F(Fb2WindowTest, MakeBookWithoutAGenreOpensTheGenreList)
{
    // Reopened without the recent genres file, so the page starts with an empty genre.
    window->close();
    delete window;
    QFile::remove(ProgramFolder + QStringLiteral("/fb2UserGentre.dat"));
    openWindow();
    ASSERT_TRUE(field("b_genre").value().isEmpty());
    // True while the output folder holds no files, that is, while no book has been written.
    const auto nothingMade = [] { return QDir(Fb2OutputFolder).entryList(QDir::Files).isEmpty(); };
    const auto makeBookAnswered = [this] {
        QString message;
        AnswerNextModal([&message](QDialog *box) {
            message = static_cast<MsgFormWindow *>(box)->text1->text();
            static_cast<MsgFormWindow *>(box)->BoxBut_Click();
        });
        window->MakeBookB->click();
        // Zero pending answers show that the one registered answer was used, so a message box was
        // shown.
        EXPECT_EQ(PendingModalAnswers(), 0);
        ClearModalAnswers();
        return message;
    };

    EXPECT_TRUE(makeBookAnswered().contains(QLatin1String("no genre")));
    EXPECT_TRUE(nothingMade());
    EXPECT_TRUE(window->LastMadeFb2File.isEmpty());
    ASSERT_TRUE(WaitFor([this] { return window->genreListShown(); }));

    // The user clicks "poetry" in the list.
    HtmlElement poetry;
    const ElementCollection entries = window->GenreList->document().getElementsByTagName(QStringLiteral("DIV"));
    // Finds the list entry whose text is "poetry" and clicks 3 pixels inside it, allowing for the
    // list's scroll.
    for (int i = 0; i < entries.length() && poetry.isNull(); ++i)
        if (entries.item(i).innerText().trimmed() == QLatin1String("poetry"))
            poetry = entries.item(i);
    ASSERT_FALSE(poetry.isNull());
    QTest::mouseClick(
        window->GenreList->viewport(), Qt::LeftButton, {},
        QPoint(poetry.offsetLeft() + 3, poetry.offsetTop() + 3 - window->GenreList->layout().scrollPos().y()));
    ASSERT_EQ(field("b_genre").value(), QStringLiteral("poetry"));
    window->MakeBookB->click();
    const QString made = window->LastMadeFb2File;
    ASSERT_TRUE(QFile::exists(made));
    XmlSchema schema;
    ASSERT_TRUE(schema.Load(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/Schemas/DuredirBook.xsd")));
    XmlDocument book;
    ASSERT_TRUE(book.ParseUtf8(fileBytes(made)));
    EXPECT_TRUE(book.Validate(schema)) << book.Error().reason.toStdString();

    ASSERT_TRUE(QFile::remove(made));
    // A field holding only a comma and spaces counts as no genre.
    field("b_genre").setValue(QStringLiteral(" , "));
    window->ToggleGenreList();
    ASSERT_FALSE(window->genreListShown());
    press("title_tit");
    ASSERT_EQ(count("b_genre"), 0) << "title block collapsed";
    // Make book refuses while the title block is collapsed, expands the block to show the field
    // and opens the list.
    EXPECT_FALSE(makeBookAnswered().isEmpty());
    EXPECT_TRUE(nothingMade());
    EXPECT_EQ(count("b_genre"), 1) << "title block expanded again";
    EXPECT_TRUE(WaitFor([this] { return window->genreListShown(); }));
}

TEST(Fb2DescriptionViewer, ShowsOnlyAStoredPageAndReloadsForAnotherBook)
{
    QTemporaryDir folder;
    // Globals this test changes, restored by hand at its end.
    const QString keptWork = BookWorkFolder, keptInput = InputFilePath;
    BookWorkFolder = folder.path();
    InputFilePath = folder.path() + QStringLiteral("/plain.txt");
    Fb2DescriptionWindow &viewer = Fb2DescriptionViewer();
    // With a .txt input there is no stored page, and the viewer stays hidden.
    viewer.ShowFf2Description();
    EXPECT_FALSE(viewer.isVisible());
    for (const char *name : {"first", "second"}) {
        InputFilePath = folder.path() + u'/' + QLatin1String(name) + QStringLiteral(".fb2");
        // For an input named first.fb2 the viewer reads firstDescription.html0 from the book's
        // work folder. The second round checks that it shows the second page rather than keeping
        // the first.
        writeFile(folder.path() + u'/' + QLatin1String(name) + QStringLiteral("Description.html0"),
                  QByteArray("<HTML><BODY>") + name + "</BODY></HTML>");
        viewer.ShowFf2Description();
        EXPECT_TRUE(viewer.isVisible());
        EXPECT_TRUE(viewer.ShowDescription->document().body().innerText().contains(QLatin1String(name)));
    }
    viewer.close();
    BookWorkFolder = keptWork;
    InputFilePath = keptInput;
}

} // namespace
