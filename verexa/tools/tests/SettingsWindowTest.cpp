/*
 * Tests the settings dialog: Done stores values by its own rules, the close box stores nothing,
 * and Default stores the defaults at once. It also checks the preview window, a missing preview
 * sample, the reload and delete hooks, and the colour picker's palette. SetUp copies the shipped
 * office files into a temporary folder, points VerexaOfficeFolder there, resets Settings and sets
 * a one-part BinaryPartsText that the preview must leave alone. Closed windows are removed by
 * flushing DeferredDelete events, so the next factory call builds a fresh window from the stored
 * settings.
 */
#include "verexa/core/SettingsStore.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/PreviewF.h"
#include "verexa/tools/SettingsF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/readerwin/ColourPickerWindow.h"
#include "quillery/readerwin/ColourTable.h"
#include "quillery/readerwin/SwatchGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global is restored in TearDown so later tests see the real folder.
        savedFolder = VerexaOfficeFolder;
        // A copy of the shipped folder: the windows may write their files there (the colour picker its palette).
        const QDir shipped(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), office.filePath(name));
        VerexaOfficeFolder = office.path();
        // Each test starts from a default settings record.
        Settings = VerexaSettingsRecord();
        // A known part the preview test checks is left unchanged.
        BinaryPartsText = QStringLiteral("<binary id=\"own\">AAAA</binary>");
    }
    void TearDown() override
    {
        // The dialog is deleted only if it exists, so TearDown never creates one just to delete
        // it.
        if (SettingsExists())
            delete SettingsF();
        VerexaOfficeFolder = savedFolder;
        Settings = VerexaSettingsRecord();
        BinaryPartsText.clear();
        ClearModalAnswers();
    }
    // setCurrentText does not emit activated, which normally comes only from the user, so it is
    // emitted here to run the dialog's handler as for a real pick.
    static void choose(QComboBox *box, const QString &text)
    {
        box->setCurrentText(text);
        emit box->activated(box->currentIndex());
    }
    // Returns an empty string when there is no preview, so a contains check fails without creating
    // the window.
    static QString previewPage() { return PreviewExists() ? PreviewF()->FbPreview->document().documentHTML() : QString(); }
    QTemporaryDir office;
    QString savedFolder;
};

} // namespace

TEST_F(SettingsWindowTest, DoneStoresByTheRulesAndTheCloseBoxStoresNothing)
{
    SettingsWindow *dialog = SettingsF();
    EXPECT_EQ(dialog->FontsL->count(), 10);
    EXPECT_EQ(dialog->OutputEncodingL->count(), 5);
    EXPECT_EQ(dialog->InputEncodingL->count(), 6);
    EXPECT_EQ(dialog->NodeShiftT->currentText(), QStringLiteral("5"));
    dialog->OutputStyleL->setCurrentText(QStringLiteral("tree"));
    dialog->OutputEncodingL->setCurrentText(QStringLiteral("koi8-r"));
    dialog->NodeShiftT->setCurrentText(QStringLiteral("12px"));
    dialog->FontSizeT->setCurrentText(QStringLiteral("15pt"));
    dialog->SoundsB->setChecked(false);
    dialog->DoneB->click();
    EXPECT_FALSE(SettingsExists() && SettingsF()->isVisible());
    // Done stores by the dialog's rules: "tree" is stored as "tags tree", koi8-r as "original",
    // "12px" leaves NodeShift at 5, and "15pt" is kept as typed.
    EXPECT_EQ(Settings.OutputStyle, QStringLiteral("tags tree"));
    EXPECT_EQ(Settings.OutputEncoding, QStringLiteral("original"));
    EXPECT_EQ(Settings.NodeShift, 5);
    EXPECT_EQ(Settings.ViewFontSize, QStringLiteral("15pt"));
    EXPECT_EQ(Settings.SoundsOn, 0);

    // Changes closed away are dropped; "default" has stored its values already.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = SettingsF();
    EXPECT_EQ(dialog->FontSizeT->currentText(), QStringLiteral("15pt"));
    // Preview on change is off, so the edits below open no preview.
    dialog->PreviewOnChangeB->setChecked(false);
    dialog->FontsL->setCurrentText(QStringLiteral("Arial"));
    dialog->close();
    EXPECT_EQ(Settings.ViewFontFamily, QStringLiteral("Verdana"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = SettingsF();
    // Set directly so the check below shows Default overwriting it.
    Settings.TagColor = QStringLiteral("#111111");
    dialog->PreviewOnChangeB->setChecked(false);
    dialog->DefaultB->click();
    dialog->close();
    // Default has already stored its values, so closing afterwards does not undo them.
    EXPECT_EQ(Settings.ViewFontSize, QStringLiteral("10pt"));
    EXPECT_EQ(Settings.TagColor, QStringLiteral("#0000FF"));
    EXPECT_EQ(Settings.SoundsOn, 1);
}

TEST_F(SettingsWindowTest, ThePreviewFollowsTheDialogAndLeavesTheBookAlone)
{
    SettingsWindow *dialog = SettingsF();
    dialog->show();
    // With preview on change off, choosing a font must not create a preview.
    dialog->PreviewOnChangeB->setChecked(false);
    choose(dialog->FontsL, QStringLiteral("Courier New"));
    EXPECT_FALSE(PreviewExists());
    dialog->PreviewB->click();
    ASSERT_TRUE(PreviewExists());
    EXPECT_TRUE(PreviewF()->isVisible());
    EXPECT_TRUE(previewPage().contains(QStringLiteral("Courier New")));
    choose(dialog->FontsL, QStringLiteral("Tahoma")); // not previewed while "preview on change" is off
    EXPECT_FALSE(previewPage().contains(QStringLiteral("Tahoma")));

    // The option is turned on and the preview closed and flushed, so the next choice has to build
    // a new preview.
    dialog->PreviewOnChangeB->setChecked(true);
    PreviewF()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Set without activated; the preview built by the next choice still carries it, so the preview
    // reads the dialog's unsaved fields.
    dialog->NodeShiftT->setCurrentText(QStringLiteral("12px"));
    choose(dialog->FontsL, QStringLiteral("Tahoma"));
    ASSERT_TRUE(PreviewExists());
    EXPECT_TRUE(PreviewF()->isVisible());
    EXPECT_TRUE(previewPage().contains(QStringLiteral("Tahoma")));
    EXPECT_TRUE(previewPage().contains(QStringLiteral("MARGIN-LEFT: 12px")));

    // A colour picked in the shared picker goes to its box and button and into the preview.
    dialog->TagColorP->click();
    ASSERT_TRUE(dialog->ColorsF1);
    EXPECT_EQ(dialog->ColorsF1->SetColorForB->currentText(), QStringLiteral("tag color"));
    EXPECT_EQ(dialog->ColorsF1->SetColorForB->count(), 5);
    // Emitted as if swatch 0 had been pressed with that colour.
    emit dialog->ColorsF1->grid->swatchPressed(0, QStringLiteral("#FF00AA"));
    EXPECT_EQ(dialog->TagColorT->text(), QStringLiteral("#FF00AA"));
    EXPECT_TRUE(dialog->TagColorP->styleSheet().contains(QStringLiteral("#FF00AA")));
    EXPECT_TRUE(previewPage().contains(QStringLiteral("#FF00AA"), Qt::CaseInsensitive));

    // Nothing is stored and the book's parts are untouched by the preview.
    EXPECT_EQ(Settings.ViewFontFamily, QStringLiteral("Verdana"));
    EXPECT_EQ(BinaryPartsText, QStringLiteral("<binary id=\"own\">AAAA</binary>"));
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(PreviewExists() && PreviewF()->isVisible());
}

TEST_F(SettingsWindowTest, AMissingSampleIsReportedAndThePreviewCloses)
{
    QTemporaryDir empty;
    // The empty folder has no SampleForPreview.fb2, so the preview cannot load one.
    VerexaOfficeFolder = empty.path();
    QString message;
    // The box is answered before it appears; its text is read through a static_cast to
    // QMessageBox.
    AnswerNextModal([&message](QDialog *box) {
        message = static_cast<QMessageBox *>(box)->text();
        box->accept();
    });
    SettingsWindow *dialog = SettingsF();
    dialog->PreviewB->click();
    EXPECT_EQ(message, QStringLiteral("Preview file not found\r\n") + empty.path() + QStringLiteral("/SampleForPreview.fb2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(PreviewExists() && PreviewF()->isVisible());
}

TEST_F(SettingsWindowTest, ReloadAndDeleteIniGoThroughTheMainWindow)
{
    int reloads = 0;
    bool keepBook = true;
    SettingsWindow *dialog = SettingsF();
    dialog->show();
    // The hooks stand in for the main window's reload and ini deletion.
    dialog->hooks.reload = [&reloads] { ++reloads; };
    // Returns false while keepBook is true, as when the user keeps an unsaved book, so the dialog
    // stays open.
    dialog->hooks.deleteIni = [&keepBook] { return !keepBook; };
    dialog->FontsL->setCurrentText(QStringLiteral("Arial"));
    dialog->DeleteIniFile->click(); // the user kept the unsaved book
    EXPECT_TRUE(dialog->isVisible());
    dialog->ReloadB->click();
    EXPECT_EQ(reloads, 1);
    // Reload stores the dialog's font before it calls the hook.
    EXPECT_EQ(Settings.ViewFontFamily, QStringLiteral("Arial"));
}

TEST_F(SettingsWindowTest, TheColourPickerKeepsVerexasOwnPalette)
{
    QTemporaryDir folder;
    // The program folder, and with it the other palette's file, points at the temporary folder.
    ScopedProgramFolder programFolder(folder.path());
    VerexaOfficeFolder = folder.filePath(QStringLiteral("Verexa Office"));
    ASSERT_TRUE(QDir().mkpath(VerexaOfficeFolder));
    const QString quilleryTable = folder.filePath(QStringLiteral("ColorTable.dat"));
    const QString verexaTable = VerexaOfficeFolder + QStringLiteral("/ColorTable.dat");
    // A palette in the program folder that the picker must neither read nor change.
    writeBytes(quilleryTable, "#123456\r\n#654321\r\n");

    // Without a palette of its own, Verexa writes the default one beside its settings.
    SettingsWindow *dialog = SettingsF();
    dialog->ForeColorP->click();
    ASSERT_TRUE(dialog->ColorsF1);
    // Entry 1 is the first default colour, and the same text begins the palette written to
    // Verexa's folder.
    EXPECT_EQ(dialog->ColorsF1->grid->colourText(1), DefaultColourTable().first());
    EXPECT_EQ(readBytes(verexaTable).left(DefaultColourTable().first().size()),
              DefaultColourTable().first().toLatin1());
    EXPECT_EQ(readBytes(quilleryTable), "#123456\r\n#654321\r\n");
    delete SettingsF();

    // An edited palette of Verexa's is the one its picker shows.
    writeBytes(verexaTable, "#ABCDEF\r\n");
    dialog = SettingsF();
    dialog->TagColorP->click();
    ASSERT_TRUE(dialog->ColorsF1);
    // The picker shows the one edited entry.
    EXPECT_EQ(dialog->ColorsF1->grid->count(), 1);
    EXPECT_EQ(dialog->ColorsF1->grid->colourText(1), QStringLiteral("#ABCDEF"));
}
