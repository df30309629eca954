/*
 * Runs the import driver chosen by extension: its status text goes onto the status line before the
 * driver runs, then the returned book name is stored and each warning is shown in its own message
 * box.
 */
#include "quillery/mainwin/BookImportDispatch.h"

#include "quillery/core/OpenBook.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/windows/MsgForm.h"

#include <QLabel>
#include <QString>

ImportResult RunBookImporter(const QString &ext, const QString &path)
{
    const ImportDriver *driver = ImportDriverFor(ext);
    if (!driver)
        return {};
    if (QLabel *panel = Form1()->StatusPanel(QStringLiteral("msg")))
        panel->setText(QLatin1String(driver->statusText));
    const ImportResult result = RunImportDriver(*driver, BookImportRequest(path, ext));
    CurrentBookName = result.bookName;
    for (const QString &warning : result.warnings)
        MyMsgBox(warning);
    return result;
}
