/*
 * Tests the main window's picture tools: extracting, showing, removing and adding a book's binary
 * pictures, the binary list window, and the schema list, schema viewer and schema choice. SetUp
 * points the config home and program folder at a temporary folder, copies the shipped schemas
 * there, resets settings and the modal-answer counters, then loads and shows the main form. Each
 * test loads a generated book through open(), which waits until the view has finished loading.
 * Every dialog a step raises is answered in advance through AnswerNextModal, and the answers must
 * be queued in the order the dialogs appear. TearDown deletes the form, unloads the picture
 * windows and restores XDG_CONFIG_HOME.
 */
#include "verexa/mainwin/Form1.h"

#include "platform/forms/ModalSeam.h"
#include "platform/sound/Sound.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/editor/EditorState.h"
#include "verexa/tools/BinaryListF.h"
#include "verexa/tools/ImageViewerF.h"
#include "verexa/tools/PictureWindows.h"
#include "verexa/tools/SchemaViewerF.h"
#include "verexa/tools/SchemasF.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QTreeWidget>

#include <QString>
#include <functional>
#include <QStringList>
#include <gtest/gtest.h>

using namespace verexa;

namespace {

// Program folder the shipped schemas are copied from in SetUp.
const QString bin = QStringLiteral(LW_PROGRAM_FOLDER);

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a test picture by file name from the core test data folder.
QByteArray picture(const char *name)
{
    return readFile(QStringLiteral(VEREXA_CORE_TEST_DATA "/") + QLatin1String(name));
}

// Cuts the Base64 text into lines of 76 characters, each ending in CRLF; for example, 100
// characters become a line of 76 and a line of 24. The last line may be shorter, and an empty
// input gives an empty result.
QByteArray wrappedBase64(const QByteArray &bytes)
{
    const QByteArray flat = bytes.toBase64();
    QByteArray wrapped;
    for (qsizetype i = 0; i < flat.size(); i += 76)
        wrapped += flat.mid(i, 76) + "\r\n";
    return wrapped;
}

// A book whose picture pic1 stands after pic10.png, with a part that is no picture.
QByteArray bookWithPictures()
{
    // The parts stand in the order pic10.png, notes.txt, pic1. A lookup that matched "pic1" as a
    // prefix would reach pic10.png first, and the binary list test relies on row 0 being pic10.png
    // and row 1 being notes.txt.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">\r\n"
           "<description><title-info><genre>prose_classic</genre><author><first-name>A</first-name>"
           "<last-name>B</last-name></author><book-title>T</book-title><lang>en</lang></title-info></description>\r\n"
           "<body><section><p>Text</p><image l:href=\"#pic1\"/></section></body>\r\n"
           "<binary id=\"pic10.png\" content-type=\"image/jpeg\">"
           + wrappedBase64(picture("blue4x3.jpg"))
           + "</binary>\r\n<binary id=\"notes.txt\" content-type=\"text/plain\">QQ==</binary>\r\n"
             "<binary id=\"pic1\" content-type=\"image/png\">"
           + wrappedBase64(picture("red3x2.png")) + "</binary>\r\n</DuredirBook>\r\n";
}

// The text and icon of the next message box, which is closed with OK.
struct AnsweredMessage {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
// Queues a handler for the next modal dialog only. It captures `seen` by reference, so `seen` must
// outlive that dialog. A failed ASSERT_TRUE returns from the lambda alone, and the box is then
// left unanswered.
void answerMessage(AnsweredMessage &seen)
{
    AnswerNextModal([&seen](QDialog *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        ASSERT_TRUE(message);
        seen = {message->text(), message->icon()};
        // Clicking OK closes the box so the code under test can go on past its modal call.
        message->button(QMessageBox::Ok)->click();
    });
}

// The next file dialog: its title and filters are kept, and `file` chosen (or the dialog cancelled).
struct AnsweredFileDialog {
    QString title;
    QStringList filters;
    // Absolute path of the folder the dialog opened in.
    QString folder;
    // Files the dialog had preselected when it appeared, which is how the proposed name is
    // checked.
    QStringList proposed;
};
void answerFileDialog(AnsweredFileDialog &seen, const QString &file)
{
    AnswerNextModal([&seen, file](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(files);
        seen = {files->windowTitle(), files->nameFilters(), files->directory().absolutePath(),
                files->selectedFiles()};
        // An empty `file` means the dialog is cancelled through reject, so the action sees no
        // choice.
        if (file.isEmpty()) {
            files->reject();
            return;
        }
        files->selectFile(file);
        // accept is reached through the meta-object system because QFileDialog declares its
        // override protected; that override is what takes the selected file.
        QMetaObject::invokeMethod(files, "accept");
    });
}

struct PictureWindows : ::testing::Test {
    QTemporaryDir folder;
    ScopedProgramFolder programFolder;
    // Read when the fixture is built, before SetUp replaces the variable, so TearDown can restore
    // the caller's value.
    QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    void SetUp() override
    {
        // Settings written during the test go under the temporary folder and not under the user's
        // configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        programFolder.pointAt(folder.path());
        InitVerexaGlobals();
        // The schema test expects exactly these three files in the list.
        for (const char *schema : {"DuredirBook.xsd", "DuredirBookGenres.xsd", "DuredirBookLinks.xsd"})
            QFile::copy(bin + QStringLiteral("/Verexa Office/Schemas/") + schema, SchemasFolder + u'/' + schema);
        (void)RestoreVerexaSettings(true);
        // Sounds are off by default; tests that count wave requests turn them on themselves.
        Settings.SoundsOn = 0;
        // No book path or view page is carried over from an earlier test.
        CurrentFilePath.clear();
        ViewPagePath.clear();
        // Both queues start empty, so the checks that no answer was left over and no dialog went
        // unanswered count only this test's dialogs.
        ClearModalAnswers();
        ResetUnansweredModals();
        // Form_Load runs before show so the window appears already set up.
        Form1()->Form_Load();
        Form1()->show();
    }
    void TearDown() override
    {
        // The form is deleted before the picture windows are unloaded, and the environment is
        // restored last.
        delete Form1();
        UnloadPictureWindows();
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }
    // Writes `bytes` to book.fb2 in the temporary folder, loads it, and waits until navigation has
    // stopped, the view is in design mode and the status reads "document complete". It uses
    // EXPECT, so a load failure is reported and the test still runs on. The path is returned for
    // saving.
    QString open(const QByteArray &bytes)
    {
        const QString path = folder.filePath(QStringLiteral("book.fb2"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_TRUE(Form1()->LoadFbFile(path, false));
        EXPECT_TRUE(WaitFor([] {
            return !ProgramNavigating && Form1()->HTMLread->document().designMode() == QLatin1String("On")
                   && Form1()->StatusMsgText() == QLatin1String("document complete");
        }));
        return path;
    }
    // The context menu's entry run for the picture tag `href` names (enabled as the menu enables it there).
    static void runForPicture(const char *entry, const char *href)
    {
        // Builds the tag the menu would have found, e.g. href "pic1" gives <image
        // l:href="#pic1"/>, which the viewer's second panel later shows.
        ContextHref = QLatin1String(href);
        ContextTagText = QStringLiteral("<image l:href=\"#") + ContextHref + QStringLiteral("\"/>");
        // A QAction that has been explicitly disabled ignores trigger, so the entry is enabled
        // first.
        Form1()->MenuEntry(QLatin1String(entry))->setEnabled(true);
        Form1()->MenuEntry(QLatin1String(entry))->trigger();
    }
    static void runToolsEntry(const char *entry)
    {
        // The Tools menu's opening handler runs first, so its entries are in the state an opened
        // menu gives them.
        Form1()->uTools_Opening();
        Form1()->MenuEntry(QLatin1String(entry))->trigger();
    }
    // Lists only files, sorted by name; folders are left out.
    static QStringList filesIn(const QString &path) { return QDir(path).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(PictureWindows, PicturesAreExtractedShownRemovedAndAddedUntilTheBookIsSaved)
{
    const QString path = open(bookWithPictures());

    runToolsEntry("uExtractAllImages");
    EXPECT_EQ(Form1()->StatusMsgText(),
              QStringLiteral("images extracted: 2; saved to: ") + ExtractedImagesFolder);
    // pic1 has no extension in its id and is written as pic1.png, pic10.png keeps its name, and
    // the text part is not written.
    EXPECT_EQ(filesIn(ExtractedImagesFolder), (QStringList{"pic1.png", "pic10.png"}));
    EXPECT_EQ(readFile(ExtractedImagesFolder + QStringLiteral("/pic1.png")), picture("red3x2.png"));

    // pic1 is shown, not pic10.png that starts with its name.
    runForPicture("Ed_ShowImage", "pic1");
    ImageViewerWindow *viewer = ImageViewerF();
    ASSERT_TRUE(viewer->isVisible());
    // The shown picture is 3x2 from red3x2.png and not the 4x3 of pic10.png, which proves the
    // match on the id is exact.
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral(" Duredir Book Image"));
    EXPECT_EQ(viewer->StatusPanel(1), QStringLiteral("3x2"));
    EXPECT_EQ(viewer->StatusPanel(2), QStringLiteral("<image l:href=\"#pic1\"/>"));
    EXPECT_EQ(viewer->StatusPanel(3), QStringLiteral("<binary id=\"pic1\" content-type=\"image/png\">"));
    // A panel too narrow for its tag shows it whole in its tool tip, as text.
    QLabel *tagPanel = nullptr;
    // Finds the panel whose text is the binary tag; if several match, the last one is kept.
    for (QLabel *panel : viewer->StatusMsg->findChildren<QLabel *>())
        tagPanel = panel->text() == viewer->StatusPanel(3) ? panel : tagPanel;
    ASSERT_NE(tagPanel, nullptr);
    QTextDocument tip;
    // The tool tip is parsed as HTML so that escaped angle brackets compare as the plain tag text.
    tip.setHtml(tagPanel->toolTip());
    EXPECT_EQ(tip.toPlainText(), viewer->StatusPanel(3));
    EXPECT_EQ(viewer->ImVi->pixmap().size(), QSize(3, 2));
    EXPECT_TRUE(filesIn(ImagesFolder).isEmpty()) << "the shown file goes once the picture is on screen";

    // A freshly loaded book counts as saved, so the change to unsaved comes only from the removal.
    ASSERT_TRUE(BookSaved);
    runForPicture("Ed_RemoveImageResource", "pic1");
    EXPECT_FALSE(BookSaved);
    // The closing quote in id="pic1" keeps pic10.png from matching.
    EXPECT_TRUE(BinaryPartsText.contains(QLatin1String("id=\"pic10.png\"")));
    EXPECT_FALSE(BinaryPartsText.contains(QLatin1String("id=\"pic1\"")));

    AnsweredMessage message;
    // The answer is queued before the action that raises the error box.
    answerMessage(message);
    runForPicture("Ed_ShowImage", "pic1");
    EXPECT_EQ(message.text, QStringLiteral("cannot find image resource"));
    EXPECT_EQ(message.icon, QMessageBox::Critical);

    answerMessage(message);
    // An href of one blank counts as not specified.
    runForPicture("Ed_AddImageResource", " ");
    EXPECT_EQ(message.text, QStringLiteral("cannot add image resource: href not specified"));

    // A JPEG for a reference without "jpg" is refused; a cancelled dialog changes nothing.
    const QString jpeg = QStringLiteral(VEREXA_CORE_TEST_DATA "/blue4x3.jpg");
    AnsweredFileDialog dialog;
    // The file dialog opens first and the error box after it, so the answers are queued in that
    // order.
    answerFileDialog(dialog, jpeg);
    answerMessage(message);
    runForPicture("Ed_AddImageResource", "cover");
    EXPECT_EQ(message.text,
              QStringLiteral("cannot add image resource\r\nimage file extension does not correspond to href"));
    EXPECT_EQ(dialog.title, QStringLiteral("Add New Image Resource"));
    // For an href without an extension, such as "cover", both picture types are offered.
    EXPECT_EQ(dialog.filters, (QStringList{"(*.jpg *.png)", "JPG - JPEG (*.jpg)",
                                           "PNG - Portable Network Graphics (*.png)"}));
    const QString partsBefore = BinaryPartsText;
    // This dialog is cancelled; for "pic1.png" only the PNG filter is offered, and the parts must
    // be left as they were.
    answerFileDialog(dialog, QString());
    runForPicture("Ed_AddImageResource", "pic1.png");
    EXPECT_EQ(dialog.filters, (QStringList{"(*.png)", "PNG - Portable Network Graphics (*.png)"}));
    EXPECT_EQ(BinaryPartsText, partsBefore);

    answerFileDialog(dialog, jpeg);
    runForPicture("Ed_AddImageResource", "new.jpg");
    EXPECT_EQ(dialog.filters, (QStringList{"(*.jpg)", "JPG - JPEG (*.jpg)"}));
    // The new part is appended after a CRLF, writes content-type before id, and holds the Base64
    // on a single line.
    EXPECT_TRUE(BinaryPartsText.endsWith(QLatin1String("\r\n<binary content-type=\"image/jpeg\" id=\"new.jpg\">")
                                         + QString::fromLatin1(picture("blue4x3.jpg").toBase64())
                                         + QLatin1String("</binary>")));
    // The folder of the chosen file is remembered; cleanPath removes any trailing separator before
    // the comparison.
    EXPECT_EQ(QDir::cleanPath(Settings.LastImageFolder), QFileInfo(jpeg).absolutePath());
    // Every queued answer was used, and no dialog appeared without one.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(UnansweredModals(), 0);

    // The saved file shows the removal of pic1 and the addition of new.jpg.
    ASSERT_TRUE(Form1()->SaveFbFile(path, true));
    const QByteArray saved = readFile(path);
    EXPECT_TRUE(saved.contains("id=\"pic10.png\""));
    EXPECT_TRUE(saved.contains("id=\"new.jpg\""));
    EXPECT_FALSE(saved.contains("id=\"pic1\""));

    runToolsEntry("uDeleteExtractedImages");
    EXPECT_FALSE(QDir(ExtractedImagesFolder).exists());
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("extracted images have been deleted"));
}

// A picture whose file cannot be written is not counted as extracted, and the failure sounds as one.
TEST_F(PictureWindows, APictureThatCannotBeWrittenIsReportedNotCounted)
{
    open(bookWithPictures());
    // A folder named pic1.png stands where the picture's file would be written, so that write
    // fails.
    ASSERT_TRUE(QDir().mkpath(ExtractedImagesFolder + QStringLiteral("/pic1.png"))); // a folder where a file goes
    Settings.SoundsOn = 1;
    // Counts are taken before the run, so only the requests made by this extraction are compared.
    const int failures = WaveFileRequests(QStringLiteral("ParseError.wav"));
    const int successes = WaveFileRequests(QStringLiteral("FileSaved.wav"));
    runToolsEntry("uExtractAllImages");
    EXPECT_EQ(Form1()->StatusMsgText(),
              QStringLiteral("images extracted: 1; not written: 1; cannot write to: ") + ExtractedImagesFolder);
    // The blocking folder is not listed, because filesIn returns files only.
    EXPECT_EQ(filesIn(ExtractedImagesFolder), QStringList{QStringLiteral("pic10.png")});
    EXPECT_EQ(WaveFileRequests(QStringLiteral("ParseError.wav")), failures + 1);
    EXPECT_EQ(WaveFileRequests(QStringLiteral("FileSaved.wav")), successes);
}

// "delete extracted images" says what it did: a folder that held no file deleted nothing, and a folder the
// system would not delete (here a link, which is never followed) is said to be left.
TEST_F(PictureWindows, DeletingExtractedImagesSaysWhatItDid)
{
    open(bookWithPictures());
    Settings.SoundsOn = 1;
    // A sibling folder outside the extracted-images folder, which case three links to.
    const QString elsewhere = ExtractedImagesFolder + QStringLiteral(" kept");
    // The cases run in order, and each one depends on the one before having removed the folder.
    // Case two leaves a folder that holds only an empty subfolder. Case three creates a link where
    // the folder stood, which would fail if the folder were still there.
    const struct {
        const char *name;
        std::function<void()> make;
        QString said;
        const char *sound;
        bool folderLeft;
    } cases[] = {
        {"two extracted images", [] { runToolsEntry("uExtractAllImages"); },
         QStringLiteral("extracted images have been deleted"), "FileSaved.wav", false},
        {"an empty folder", [] { QDir().mkpath(ExtractedImagesFolder + QStringLiteral("/empty")); },
         QStringLiteral("no extracted images to delete"), nullptr, false},
        {"a link to a folder of images",
         [&] {
             QDir().mkpath(elsewhere);
             QFile::copy(QStringLiteral(VEREXA_CORE_TEST_DATA "/red3x2.png"), elsewhere + QStringLiteral("/a.png"));
             QFile::link(elsewhere, ExtractedImagesFolder);
         },
         QStringLiteral("cannot delete extracted images: ") + ExtractedImagesFolder, "ParseError.wav", true},
    };
    for (const auto &c : cases) {
        c.make();
        // The status is cleared so a message left from the last case cannot pass the check.
        Form1()->SetStatusMsg(QString());
        const int saved = WaveFileRequests(QStringLiteral("FileSaved.wav"));
        const int failed = WaveFileRequests(QStringLiteral("ParseError.wav"));
        runToolsEntry("uDeleteExtractedImages");
        EXPECT_EQ(Form1()->StatusMsgText(), c.said) << c.name;
        EXPECT_EQ(QFileInfo::exists(ExtractedImagesFolder), c.folderLeft) << c.name;
        // A case with no sound compares against an empty string, so neither counter may rise.
        const std::string sound = c.sound ? c.sound : "";
        // The bool adds 1 only to the counter of the expected sound; for example, case one raises
        // FileSaved.wav by 1 and leaves ParseError.wav as it was.
        EXPECT_EQ(WaveFileRequests(QStringLiteral("FileSaved.wav")), saved + (sound == "FileSaved.wav")) << c.name;
        EXPECT_EQ(WaveFileRequests(QStringLiteral("ParseError.wav")), failed + (sound == "ParseError.wav")) << c.name;
    }
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/a.png"))) << "nothing behind the link is deleted";
    // Removes the link itself; the linked folder and its file stay.
    QFile::remove(ExtractedImagesFolder);
}

TEST_F(PictureWindows, TheBinaryListShowsEveryPartAndOpensOnlyPictures)
{
    open(bookWithPictures());
    runToolsEntry("uShowBinaryList");
    BinaryListWindow *list = BinaryListF();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral(" Binary Resources"));
    // Every part is listed, the text part included.
    ASSERT_EQ(list->TagListF->count(), 3);
    EXPECT_EQ(list->TagListF->item(1)->text(), QStringLiteral("<binary id=\"notes.txt\" content-type=\"text/plain\">"));

    // Row 1 is notes.txt, which is not a picture, so no viewer opens.
    list->TagListF->setCurrentRow(1);
    list->TagListF_Click();
    EXPECT_FALSE(ImageViewerF()->isVisible());

    // Row 0 is pic10.png, shown at 4x3.
    list->TagListF->setCurrentRow(0);
    list->TagListF_Click();
    ASSERT_TRUE(ImageViewerF()->isVisible());
    EXPECT_EQ(ImageViewerF()->StatusPanel(1), QStringLiteral("4x3"));
    EXPECT_EQ(list->selectedId, QStringLiteral("pic10.png"));

    // The images folder is created so that closing the list can be seen to delete it.
    QDir().mkpath(ImagesFolder);
    list->close();
    EXPECT_FALSE(QDir(ImagesFolder).exists());
    EXPECT_TRUE(ImageViewerF()->isVisible()) << "the picture stays on screen";

    // A book without binary parts shows no list.
    UnloadPictureWindows();
    BinaryPartsText.clear();
    runToolsEntry("uShowBinaryList");
    EXPECT_FALSE(BinaryListF()->isVisible());
}

TEST_F(PictureWindows, TheSchemaListOpensTheClickedFileAndF12ChoosesAnotherSchema)
{
    open(bookWithPictures());
    // Triggered directly, without the Tools menu's opening handler.
    Form1()->MenuEntry(QStringLiteral("uShowSchema"))->trigger();
    SchemasWindow *schemas = SchemasF();
    ASSERT_TRUE(schemas->isVisible());
    QTreeWidget *rows = schemas->SchemasL;
    ASSERT_EQ(rows->topLevelItemCount(), 3);
    EXPECT_EQ(rows->headerItem()->text(3), QStringLiteral("data"));
    // Every column shows its entries whole, and the window shows every column.
    int columns = 0;
    // Each column must be at least as wide as its header needs and wider than the text of every
    // row.
    for (int c = 0; c < rows->columnCount(); ++c) {
        EXPECT_GE(rows->columnWidth(c), rows->header()->sectionSizeHint(c)) << c;
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            EXPECT_GT(rows->columnWidth(c), rows->fontMetrics().horizontalAdvance(rows->topLevelItem(row)->text(c)))
                << c;
        columns += rows->columnWidth(c);
    }
    // The viewport must hold the sum of all the column widths, so no column is cut off.
    EXPECT_GE(rows->viewport()->width(), columns);
    const QTreeWidgetItem *links = rows->topLevelItem(1);
    EXPECT_EQ((QStringList{links->text(0), links->text(1), links->text(2)}),
              (QStringList{"DuredirBookLinks.xsd", "complimentary", "found"}));
    EXPECT_FALSE(links->text(3).isEmpty());

    // Opens row 1, the links schema checked above.
    schemas->SchemasL_Click(1);
    ASSERT_TRUE(SchemaViewerF()->isVisible());
    EXPECT_EQ(SchemaViewerF()->windowTitle(), QStringLiteral(" Verexa Schema Viewer: DuredirBookLinks.xsd"));
    EXPECT_TRUE(SchemaViewerF()->ShWb->isReadOnly());
    // An attribute on the second line of a tag is coloured as one.
    const QTextBlock continued = SchemaViewerF()->ShWb->document()->find(QStringLiteral("attributeFormDefault")).block();
    ASSERT_TRUE(continued.isValid());
    const int attribute = int(continued.text().indexOf(QLatin1String("attributeFormDefault")));
    bool coloured = false;
    // The attribute counts as coloured if one format range starts exactly at it with a red
    // foreground.
    for (const QTextLayout::FormatRange &range : continued.layout()->formats())
        coloured |= range.start == attribute && range.format.foreground().color() == QColor(Qt::red);
    EXPECT_TRUE(coloured);
    // Closing the schema list also hides the viewer.
    schemas->close();
    EXPECT_FALSE(SchemaViewerF()->isVisible());

    // The toolbar's key and F12 in the view propose "DuredirBook" in the schema's folder; only an existing .xsd is taken.
    const QString mine = folder.filePath(QStringLiteral("mine.xsd"));
    ASSERT_TRUE(QFile::copy(SchemasFolder + QStringLiteral("/DuredirBook.xsd"), mine));
    // "namespace" is set first so the switch to "schema" after a successful choice can be seen.
    Form1()->ValidateOptL->setCurrentText(QStringLiteral("namespace"));
    AnsweredFileDialog dialog;
    // The first dialog is cancelled, so the schema path stays at the default file.
    answerFileDialog(dialog, QString());
    Form1()->ToolbarKeyCommand(QStringLiteral("load new schema"));
    EXPECT_EQ(Settings.SchemaFilePath, SchemasFolder + QStringLiteral("/DuredirBook.xsd"));
    EXPECT_EQ(dialog.title, QStringLiteral("Load new Duredir Book Schema"));
    EXPECT_EQ(dialog.folder, QDir(SchemasFolder).absolutePath());
    EXPECT_EQ(dialog.filters, QStringList{"Duredir Book Shemes Files (*.xsd)"});
    EXPECT_EQ(FileOperation(FoFileName, dialog.proposed.value(0)), QStringLiteral("DuredirBook"));

    answerFileDialog(dialog, mine);
    // F12 in the view raises the same dialog, this time answered with mine.xsd.
    QTest::keyClick(Form1()->HTMLread, Qt::Key_F12);
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(Settings.SchemaFilePath, mine);
    EXPECT_EQ(Form1()->ValidateOptL->currentText(), QStringLiteral("schema"));
    EXPECT_EQ(Form1()->SchemaFileL->text(), QStringLiteral("mine.xsd"));
    EXPECT_EQ(UnansweredModals(), 0);
}
