// Saving the working book and the "save the changes?" question.
#include "platform/codepage/CodePage.h"
#include "quillery/core/InterfaceText.h"
#include "platform/files/ProgramFolder.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/WorkingBookText.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScopedValueRollback>
#include <QString>

namespace {

void ShowSavingWindow()
{
    SpellInfoFWindow *info = SpellInfoF();
    const QString kind
        = SwitchOn(MultiLangSupport) ? QStringLiteral("Save HTML (MultiLanguage)") : QStringLiteral("Save HTML");
    info->setWindowTitle(QStringLiteral("Leafwright \"") + kind + QLatin1Char('"'));
    info->SpellReport->setText(CrLf + QStringLiteral("...saving file and settings...") + CrLf
                               + QStringLiteral("wait please"));
    info->show();
    info->repaint();
}

} // namespace

bool Form1Window::SaveCurrentHTML(const QString &path)
{
    if (!FileDoc)
        return false;
    {
        // Dropping the editor's style marks is part of saving, not a change of the book.
        const NotABookChange notAnEdit;
        RemoveStyleAttributes(*FileDoc);
    }
    ShowSavingWindow();

    // The page as the browser saves it, cleaned in memory and written once: the
    // old file stays whole until the new one is whole on disk.
    const QString head
        = MakeHtmlHeader(ViewBackColor, ViewTextColor, ViewFontSize, ViewFontFace, false, false, true,
                         ViewFontWeight.toLower(), QStringLiteral("245px"), QStringLiteral("normal"), false);
    const QString saved = BytesToByteText(FileDoc->savedBytes());
    const bool written
        = !saved.isEmpty() && WriteWholeFile(path, MakeWorkingBookText(saved, head, SwitchOn(ReformatHtml)));

    UnloadSpellInfoF();
    QApplication::restoreOverrideCursor();
    QDir::setCurrent(ProgramFolder);
    if (!written) {
        // The old file stays; the book keeps its unsaved change.
        ReportFileNotSaved(path);
        return false;
    }
    BookSaved = true;
    if (path == CurrentHtml0File) {
        ShownBook.savedSinceOpening = true;
        // Without the note the saved book is only found again after a clean end of
        // the program; the save itself stands.
        static_cast<void>(NoteBookSaved(CurrentHtml0File, CurrentBookFile));
    }
    return true;
}

void Form1Window::ReportFileNotSaved(const QString &path)
{
    MyMsgBox((RussianInterface ? QStringLiteral("файл не записан: ") : QStringLiteral("file not saved: ")) + CrLf
             + path);
}

bool Form1Window::GeneralFileNotSavedWarning()
{
    const SaveQuestion answer = AskToSaveChangedBook();
    return answer == SaveQuestion::NoChange || answer == SaveQuestion::Saved;
}

Form1Window::SaveQuestion Form1Window::AskToSaveChangedBook()
{
    const auto save = [this] { return SaveCurrentHTML(CurrentHtml0File) ? SaveQuestion::Saved : SaveQuestion::SaveFailed; };
    if (BookSaved)
        return SaveQuestion::NoChange;
    if (!NotSavedWarning)
        return save();

    MyMsgBox(MsgBoxRequest{
        .Message = InterfaceText(u"в файл были внесены изменения", u"Current file has been changed") + CrLf
            + InterfaceText(u"хотите их записать?", u"Do you want to save the changes?"),
        .Caption = InterfaceText(u"Leafwright предупреждение", u"Leafwright message"),
        .FirstButton = InterfaceText(u"да", u"yes"),
        .SecondButton = InterfaceText(u"нет", u"no"),
        .CheckBoxText = InterfaceText(u"сохранять изменеия без предупреждения", u"save changes without prompt")});
    const QString answer = MsgBoxAnswer;
    if (MsgBoxCheckState == 1) {
        NotSavedWarning = 0;
        if (SwitchOn(RussianInterface))
            MyMsgBox(QStringLiteral("предупреждение \"файл не записан\" дезактивировано") + CrLf
                         + QStringLiteral("его можно снова активировать из меню \"Settings\" "),
                     QStringLiteral("Leafwright сообшение"));
        else
            MyMsgBox(QStringLiteral("\"file not saved\" warning was disabled") + CrLf
                         + QStringLiteral("you can turn it on again from \"Settings\" menu"),
                     QStringLiteral("Leafwright message"));
    }
    if (answer == QLatin1String("yes"))
        return save();
    if (answer == QLatin1String("no"))
        return SaveQuestion::NotSaved; // the change stays unsaved and the book stays marked as changed
    return SaveQuestion::Cancelled;
}
