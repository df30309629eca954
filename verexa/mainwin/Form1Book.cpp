// Form1's book commands: open, save, validate and the caret at an error.
#include "verexa/mainwin/Form1.h"

#include "platform/process/DesktopActions.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/core/ViewPages.h"
#include "verexa/core/ViewText.h"
#include "verexa/mainwin/VerexaDialogs.h"
#include "verexa/tools/SchemaViewerF.h"

#include <QComboBox>
#include <QDir>
#include <QString>

namespace verexa {

// Each early return leaves the open book as it was. A refusal from CheckFbFileToLoad is reported
// before anything else happens. ConfirmLeavingBook lets the user cancel. A conversion failure
// writes an empty page with the view message only when the outcome carries a message box. A return
// of true means the view page is prepared and navigation to ViewPagePath has started; the page
// finishes loading later.
bool Form1Window::LoadFbFile(const QString &path, bool placeWindow)
{
    // A file that cannot be loaded leaves the open book as it was: editable, its undo history kept.
    if (const BookOutcome refusal = CheckFbFileToLoad(path); !refusal.ok) {
        showOutcome(refusal);
        return false;
    }
    if (!ConfirmLeavingBook())
        return false;
    if (placeWindow)
        DeleteViewTempFiles(true);
    HTMLread->document().setDesignMode(QStringLiteral("off"));
    SetStatusMsg(QStringLiteral("...converting xml to html...wait, please..."));
    const BookOutcome outcome = PrepareFbFile(path);
    // A failure with a message box gets the empty view page, the parse-error sound and a message.
    // Without a message box, showOutcome alone reports the failure.
    if (!outcome.ok) {
        if (!outcome.messageBox.isEmpty()) {
            WriteEmptyViewPage(VerexaTitle(), outcome.viewMessage, QStringLiteral("ParseError.wav"));
            ShowVerexaMessage(this, outcome.messageBox, VerexaTitle(), true);
        }
        showOutcome(outcome);
        return false;
    }
    // A message on a successful conversion is shown before the view starts loading.
    if (!outcome.messageBox.isEmpty())
        ShowVerexaMessage(this, outcome.messageBox);
    SetStatusMsg(outcome.status.isEmpty() ? QStringLiteral("...loading file...wait, please...") : outcome.status);
    // With placeWindow, the window is placed and shown only after conversion has succeeded. On any
    // earlier return it stays as it was.
    if (placeWindow) {
        PlaceAsStored();
        show();
    }
    // The flag is set just before Navigate, so it is already true when the navigation starts.
    ProgramNavigating = true;
    HTMLread->Navigate(ViewPagePath);
    setWindowTitle(QStringLiteral(" Verexa: ") + FileOperation(FoFileName, path));
    return true;
}

bool Form1Window::SaveFbFile(const QString &path, bool quiet)
{
    // An empty view is refused before the well-formedness check runs.
    if (IsSourceViewEmpty()) {
        ShowVerexaMessage(this, QStringLiteral("empty book - nothing to save"));
        return false;
    }
    const ValidationResult wellFormed
        = ValidateFb2Text(Fb2TextFromViewLines(ViewLines()), false, QString(), &FileLines);
    if (!wellFormed.reason.isEmpty()
        && !AskSaveMalformedBook(this, wellFormed.reason + QStringLiteral(" (line ") + QString::number(wellFormed.line)
                                           + u')'))
        return false;
    // BookSaved is set only after the write succeeds, so a refused or failed save leaves the book
    // unsaved.
    if (!writeBookFile(path, quiet, true))
        return false;
    BookSaved = true;
    return true;
}

bool Form1Window::writeBookFile(const QString &path, bool quiet, bool bookFile)
{
    SetStatusMsg(QStringLiteral("...saving Duredir Book file...wait, please"));
    // The qualification reaches the core's SaveFbFile; unqualified, the name would resolve to the
    // member of the same name. FileLines goes to the core only for the book's own file.
    const BookOutcome outcome = verexa::SaveFbFile(path, ViewLines(), quiet, bookFile ? &FileLines : nullptr);
    SetStatusMsg(outcome.status);
    // A sound is played when the outcome names one or asks for a beep.
    if (!outcome.sound.isEmpty() || outcome.beep)
        PlaySoundFile(outcome.sound, outcome.beep);
    if (outcome.ok && path == CurrentFilePath) // a copy, or the book under a new name, is not the file on show yet
        ShowFileLengthInStatus();
    if (outcome.ok && bookFile) // the caret's line is now counted in the file just written
        ShowCaretPositionInStatus();
    return outcome.ok;
}

void Form1Window::uOpenFile_Click()
{
    // A cancelled dialog returns an empty path and nothing is loaded. placeWindow is false because
    // the window is already on screen.
    const QString path = AskOpenFileName(this, Settings.LastOpenFolder);
    if (!path.isEmpty())
        LoadFbFile(path, false);
}

void Form1Window::uOpenLastFile_Click()
{
    // An empty stored path does nothing. A stale path goes through LoadFbFile, whose check reports
    // it.
    if (!Settings.LastFilePath.isEmpty())
        LoadFbFile(Settings.LastFilePath, false);
}

void Form1Window::uSaveFile_Click()
{
    // A book without a file of its own yet is saved through the save-as dialog.
    if (CurrentFilePath.isEmpty())
        uSaveFileAs_Click();
    else
        SaveFbFile(CurrentFilePath, false);
}

void Form1Window::uSaveFileAs_Click()
{
    // Before any save as (the stored folder is the Windows default), the book's own folder.
    const QString bookFolder = FileOperation(FoFolderPart, CurrentFilePath);
    // The start folder is chosen in order: the stored save folder, then the book's own folder,
    // then the home folder. For example, with no stored folder and the book at "/books/a.fb2", the
    // dialog opens in "/books".
    const QString folder = FolderExists(Settings.LastSaveFolder) ? Settings.LastSaveFolder
        : !CurrentFilePath.isEmpty() && FolderExists(bookFolder) ? bookFolder
                                                                 : QDir::homePath();
    const QString path = AskSaveFileName(this, folder + u'/' + FileOperation(FoFileName, CurrentFilePath));
    // A cancelled or failed save returns before the stored folder, CurrentFilePath or the title
    // change.
    if (path.isEmpty() || !SaveFbFile(path, false))
        return;
    Settings.LastSaveFolder = FileOperation(FoFolderPart, path);
    CurrentFilePath = path;
    setWindowTitle(QStringLiteral(" Verexa: ") + FileOperation(FoFileName, path));
    ShowFileLengthInStatus();
}

void Form1Window::uSaveAndReload_Click()
{
    // The reload runs only after the quiet save succeeds, so it loads what was just written.
    if (SaveFbFile(CurrentFilePath, true))
        LoadFbFile(CurrentFilePath, false);
}

void Form1Window::uReadInExternalReader_Click()
{
    if (IsSourceViewEmpty()) {
        ShowVerexaMessage(this, QStringLiteral("empty book - nothing to read"));
        return;
    }
    // The temporary folder is created if needed before the copy is written into it.
    QDir().mkpath(TempFolder);
    const QString copy = TempFolder + u'/' + FileOperation(FoFileName, CurrentFilePath);
    // A copy to read: the book itself stays unsaved. A desktop that opens nothing is told of.
    if (writeBookFile(copy, true, false) && !RunDesktopAction(DesktopAction::Open, copy))
        ShowVerexaMessage(this, QStringLiteral("no book reader could open the file\r\n") + copy);
}

void Form1Window::moveCaretToError(qsizetype distance)
{
    // The error distance counts characters from the start of FirstDiv's text. The old selection is
    // cleared, then a range is collapsed to that start and moved forward by the distance.
    HtmlDocument &document = HTMLread->document();
    selectionOf(document).empty();
    TextRange range = selectionOf(document).createRange();
    const HtmlElement first = document.getElementById(QStringLiteral("FirstDiv"));
    // Without a range or a FirstDiv element the caret is left where it was.
    if (range.isNull() || !first.node())
        return;
    range.moveToElementText(first);
    range.collapse();
    range.move(QStringLiteral("character"), int(distance));
    range.select();
    // The focus goes to the view so the moved caret is where the user types next.
    HTMLread->setFocus();
}

// Selects what stands between the last ">" before the error and the error, for the genre help.
void Form1Window::selectGenreHelp()
{
    HtmlDocument &document = HTMLread->document();
    TextRange caret = selectionOf(document).createRange();
    TextRange genre = caret.duplicate();
    // The range is widened back to the start of the text, and ">" is searched for in it.
    genre.moveStart(QStringLiteral("textedit"), -1);
    if (genre.findText(QStringLiteral(">"), -1)) {
        // The range collapses to the end of the found ">" and is stretched to the caret's end,
        // less two characters.
        genre.collapse(false);
        genre.setEndPoint(QStringLiteral("EndToEnd"), caret);
        genre.moveEnd(QStringLiteral("character"), -2);
        genre.select();
    } else {
        // With no ">" found, the range is moved back two characters and widened to the start of
        // the word before.
        caret.move(QStringLiteral("character"), -2);
        caret.moveStart(QStringLiteral("word"), -1);
        caret.select();
    }
}

void Form1Window::ValidateFbDocument()
{
    if (IsSourceViewEmpty()) {
        ShowVerexaMessage(this, QStringLiteral("empty book - nothing to validate"), QStringLiteral("Verexa"));
        return;
    }
    // The mode name is compared case-insensitively. Any mode other than "schema" validates without
    // the schema file.
    const bool againstSchema = ValidateOptL->currentText().toLower() == QLatin1String("schema");
    SetStatusMsg(QStringLiteral("...getting Duredir Book text...wait, please"));
    SetStatusPanel(1, QString());
    const QString text = Fb2TextFromViewLines(ViewLines());
    const ValidationResult result = ValidateFb2Text(text, againstSchema, Settings.SchemaFilePath, &FileLines);
    if (!result.reason.isEmpty() && result.position >= 0) {
        SetStatusPanel(1, QStringLiteral("Error pos: ") + QString::number(result.shownPosition) + QStringLiteral(", line ")
                              + QString::number(result.line));
        moveCaretToError(ViewCaretDistance(text, result.position));
    }
    SetStatusMsg(result.resultText);
    if (result.reason.isEmpty()) {
        PlaySoundFile(QStringLiteral("NoParseError.wav"), false);
    } else {
        PlaySoundFile(QStringLiteral("ParseError.wav"), true);
        // For a genre error, the text before the error is selected, and the genres schema from the
        // schema file's folder is shown next to it.
        if (result.genreError) {
            selectGenreHelp();
            SchemaViewerF()->ShowShemaInWB(FileOperation(FoFolderPart, Settings.SchemaFilePath)
                                           + QStringLiteral("DuredirBookGenres.xsd"));
        }
    }
    // The caret panel is refreshed last, since moveCaretToError may have moved the caret.
    ShowCaretPositionInStatus();
}

void Form1Window::ShowCaretPositionInStatus()
{
    SetStatusPanel(2, CaretPositionText(HTMLread->document(), Settings.NodeShift, FileLines));
}

} // namespace verexa
