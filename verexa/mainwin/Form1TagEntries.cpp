// The entries of the tag lists and the settings.
#include "verexa/mainwin/Form1.h"

#include "quillery/core/ProgramPaths.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/FbTagListF.h"
#include "verexa/tools/InLineTagsF.h"
#include "verexa/tools/SettingsF.h"

#include <QFile>
#include <QString>
#include <QTimer>

namespace verexa {

namespace {

void showTool(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void Form1Window::TagEntry(const QString &control)
{
    if (control == QLatin1String("uInsertTags")) {
        showTool(FbTagListF(this));
    } else if (control == QLatin1String("uInLineTags")) {
        showTool(InLineTagsF(this));
    } else if (control == QLatin1String("uSettings")) {
        SettingsWindow *dialog = SettingsF(this);
        dialog->hooks.reload = [this] { LoadFbFile(CurrentFilePath, false); };
        // The main window starts again with an empty view, so unsaved edits are asked about first.
        dialog->hooks.deleteIni = [this] {
            if (!ConfirmLeavingBook())
                return false;
            QFile::remove(SettingsFile);
            UndoStepCount = 0;
            QTimer::singleShot(0, this, &Form1Window::Form_Load);
            return true;
        };
        dialog->hooks.showSchemas = [this] { PictureEntry(QStringLiteral("uShowSchema")); };
        dialog->hooks.showInLineTags = [this] { showTool(InLineTagsF(this)); };
        showTool(dialog);
    }
}

} // namespace verexa
