/*
 * Saves the open book's working page under a new name in a chosen format. ChooseAndSaveBookAs
 * shows a save dialog with the filters from SaveBookAsFilters and casts the chosen filter's index
 * to SaveBookAsType, so that list's order must match the enum. SaveBookAs then hands the job to
 * the Word exporter, the text exporter or a plain write of the page.
 */
#include "quillery/import/SaveBookAs.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/TextExport.h"
#include "quillery/import/WordExport.h"
#include "quillery/text/Hyphenation.h"
#include "quillery/windows/MsgForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

// The working page (byte text), with soft hyphens when asked; false when it
// cannot be read.
bool ReadWorkingPage(bool hyphenated, QString &page)
{
    // The page comes from CurrentHtml0File, and HyphenateHtml changes only this copy, never the
    // working file.
    if (!ReadByteTextFile(CurrentHtml0File, page))
        return false;
    if (hyphenated)
        HyphenateHtml(page, true);
    return true;
}

bool ReportNotWritten(const QString &target)
{
    // The message follows RussianInterface; returning false lets a case end with return
    // ReportNotWritten(target).
    MyMsgBox((RussianInterface ? QStringLiteral("файл не записан: ") : QStringLiteral("file not written: ")) + target);
    return false;
}

} // namespace

QStringList SaveBookAsFilters()
{
    return {QStringLiteral("HTM files (*.htm)"),          QStringLiteral("HTML files (*.html)"),
            QStringLiteral("HTML with hyphenations (*.html)"), QStringLiteral("MS Word files (*.doc)"),
            QStringLiteral("Rich Text files (*.rtf)"),     QStringLiteral("Text files (*.txt)"),
            QStringLiteral("Text with hyphenations (*.txt)")};
}

bool SaveBookAs(const QString &target, SaveBookAsType type)
{
    switch (type) {
    // Htm, Word and Rich Text all go through ExportHtml0ToWord with the working file.
    case SaveBookAsType::Htm:
    case SaveBookAsType::WordDocument:
    case SaveBookAsType::RichText:
        return ExportHtml0ToWord(CurrentHtml0File, target);
    case SaveBookAsType::Text:
        // Plain text gives no page and lets the exporter read it; hyphenated text passes its
        // hyphenated copy.
        return ExportHtml0ToText(target, nullptr, false);
    case SaveBookAsType::TextHyphenated: {
        QString page;
        if (!ReadWorkingPage(true, page))
            return ReportNotWritten(target);
        return ExportHtml0ToText(target, &page, false);
    }
    case SaveBookAsType::Html:
    case SaveBookAsType::HtmlHyphenated: {
        QString page;
        if (!ReadWorkingPage(type == SaveBookAsType::HtmlHyphenated, page) || !WriteByteTextFile(target, page))
            return ReportNotWritten(target);
        return true;
    }
    }
    // Reached only for a value outside the enum's cases.
    return false;
}

bool ChooseAndSaveBookAs(QWidget *parent)
{
    const QStringList filters = SaveBookAsFilters();
    QFileDialog dialog(parent, QStringLiteral("Save book as"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The question about replacing is asked below, about the file written, whose name may not be the one typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    if (ShowModal(&dialog, parent) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // A filter not found in the list gives -1, and nothing is saved.
    const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
    if (type < 0)
        return false;
    QString target = dialog.selectedFiles().first();
    // Without a typed suffix, the filter's extension is added: "Text files (*.txt)" is cut from
    // the dot to ".txt)", then the last character is dropped.
    if (QFileInfo(target).suffix().isEmpty()) {
        const QString pattern = filters[type];
        target += pattern.mid(pattern.indexOf(u'.')).chopped(1); // "(*.txt)" gives ".txt"
    }
    // MayReplaceFile is asked about the final name, with any added extension.
    return MayReplaceFile(target, parent) && SaveBookAs(target, static_cast<SaveBookAsType>(type));
}
