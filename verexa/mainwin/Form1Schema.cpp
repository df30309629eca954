// Form1's schema box: which schema the "schema" mode validates against, and
// files dropped on the box.
#include "verexa/mainwin/Form1.h"

#include "quillery/core/FileOperations.h"
#include "verexa/core/VerexaSettings.h"

#include <QComboBox>
#include <QLineEdit>

namespace verexa {

void Form1Window::UpdateSchemaFileLabel()
{
    const bool schemaMode = ValidateOptL->currentText() == QLatin1String("schema");
    const bool found = schemaMode && FileExists(Settings.SchemaFilePath);
    QPalette colours = SchemaFileL->palette();
    colours.setColor(QPalette::Text, schemaMode && !found ? Qt::red : Qt::black);
    colours.setColor(QPalette::Base, palette().color(schemaMode ? QPalette::Base : QPalette::Button));
    SchemaFileL->setPalette(colours);
    QFont font = SchemaFileL->font();
    font.setBold(schemaMode && !found);
    SchemaFileL->setFont(font);
    if (!schemaMode)
        SchemaFileL->clear();
    else if (found)
        SchemaFileL->setText(FileOperation(FoFileName, Settings.SchemaFilePath));
    else
        SchemaFileL->setText(QStringLiteral("Schema file not found. Only namespace validatioon is available."));
    SchemaFileL->setCursorPosition(0);
    SchemaFileL->setVisible(schemaMode);
}

void Form1Window::UseSchemaFile(const QString &path)
{
    if (FileOperation(FoExtension, path).toLower() != QLatin1String("xsd"))
        return;
    Settings.SchemaFilePath = path;
    ValidateOptL->setCurrentText(QStringLiteral("schema"));
    UpdateSchemaFileLabel();
}

} // namespace verexa
