/*
 * Runs Verexa's message boxes and book file dialogs through ShowModal and turns the clicked
 * standard button into the caller's answer. The information and unsaved-book boxes are widened by
 * KeepTitleWhole so their title is not cut. Both file dialogs use Qt's widget dialog, not the
 * native one. For saving, BookSaveDialog asks about replacing the name with ".fb2" added, and
 * AskSaveFileName returns that name.
 */
#include "verexa/mainwin/VerexaDialogs.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "quillery/core/FileOperations.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace verexa {

QString VerexaTitle(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("Verexa") : QStringLiteral("Verexa: ") + FileOperation(FoFileName, path);
}

namespace {

// A message box sizes itself to its text; a row of the title's width keeps the title whole too.
void KeepTitleWhole(QMessageBox &box)
{
    // A box whose layout is not a grid is left as Qt sized it.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // The spacer is the title text's width less both side frames, which sets the least width the
    // box may take. For example, a title 300 px wide with 4 px frames gives 292 px.
    const int width = TitleBarTextWidth(&box, box.windowTitle()) - 2 * ReadSystemMetrics().SizeFrameWidth;
    // A new row across every column adds width without moving the icon, text or buttons.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

void ShowVerexaMessage(QWidget *owner, const QString &text, const QString &title, bool critical)
{
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::Information,
                    title.isEmpty() ? VerexaTitle() : title, text, QMessageBox::Ok, owner);
    KeepTitleWhole(box);
    ShowModal(&box, owner);
}

UnsavedAnswer AskAboutUnsavedBook(QWidget *owner)
{
    QMessageBox box(QMessageBox::Question, VerexaTitle(), QStringLiteral("The book has changed. Save it?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    KeepTitleWhole(box);
    ShowModal(&box, owner);
    // Any other result, including a box closed without a click, counts as Cancel.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Save: return UnsavedAnswer::Save;
    case QMessageBox::Discard: return UnsavedAnswer::Discard;
    default: return UnsavedAnswer::Cancel;
    }
}

bool AskSaveMalformedBook(QWidget *owner, const QString &fault)
{
    QMessageBox box(QMessageBox::Warning, VerexaTitle(),
                    QStringLiteral("The book is not well-formed XML, and readers may refuse it:\r\n") + fault
                        + QStringLiteral("\r\n\r\nSave it all the same?"),
                    QMessageBox::Yes | QMessageBox::No, owner);
    // No is the default, so Enter keeps a malformed book unsaved.
    box.setDefaultButton(QMessageBox::No);
    ShowModal(&box, owner);
    return box.standardButton(box.clickedButton()) == QMessageBox::Yes;
}

QString AskOpenFileName(QWidget *owner, const QString &folder)
{
    QFileDialog dialog(owner, QStringLiteral("Open Duredir Book file"), folder,
                       QStringLiteral("Duredir Book (*.fb2 *.fb *.FB2);;All files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A rejected dialog, or one accepted with nothing selected, gives an empty string.
    if (ShowModal(&dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

namespace {

QString withBookExtension(const QString &path)
{
    // The check ignores case: "upper.FB2" stays as it is, while "notes.txt" becomes
    // "notes.txt.fb2".
    return path.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive) ? path : path + QLatin1String(".fb2");
}

// The save dialog takes a name typed without ".fb2" with that extension, so that the open dialog shows the
// file; the question about replacing names the file that is written.
class BookSaveDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // QFileDialog's own accept, with its own checks, runs for more or fewer than one file, a
        // folder, or a name already ending in ".fb2".
        if (chosen.size() != 1 || QFileInfo(chosen.constFirst()).isDir()
            || withBookExtension(chosen.constFirst()) == chosen.constFirst()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo target(withBookExtension(chosen.constFirst()));
        // Unless the user answers Yes to replacing the extended file, the dialog stays open.
        if (target.exists()
            && QMessageBox::warning(this, windowTitle(),
                                    QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(target.fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        // QDialog::accept skips QFileDialog's own replace question, which would ask about the
        // typed name instead.
        QDialog::accept();
    }
};

} // namespace

QString AskSaveFileName(QWidget *owner, const QString &suggestedPath)
{
    BookSaveDialog dialog(owner, QStringLiteral("Save Duredir Book file as"), suggestedPath,
                          QStringLiteral("Duredir Book (*.fb2)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question comes from the dialog itself, through the same seam.
    if (ShowModal(&dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The dialog still returns the typed name, so the extension is added here too.
    return withBookExtension(dialog.selectedFiles().constFirst());
}

} // namespace verexa
