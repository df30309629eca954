// Form1's schema box: which schema the "schema" mode validates against, and
// files dropped on the box.
#include "verexa/mainwin/Form1.h"

#include "quillery/core/FileOperations.h"
#include "verexa/core/VerexaSettings.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace verexa {

namespace {

constexpr int LeastWindowWidth = 620;
constexpr int SchemaTextMargins = 12; // the box's frame and inner margins
constexpr int ScreenEdgeRoom = 8; // the window frame's share on either side

} // namespace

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
    // The box shows its whole text: the window is never narrower than its row of toolbar and boxes needs
    // (within the screen).
    SchemaFileL->setMinimumWidth(
        schemaMode ? SchemaFileL->fontMetrics().horizontalAdvance(SchemaFileL->text()) + SchemaTextMargins : 0);
    centralWidget()->layout()->activate();
    const QScreen *shownOn = screen();
    const int room = shownOn ? shownOn->availableGeometry().width() - 2 * ScreenEdgeRoom : minimumSizeHint().width();
    setMinimumWidth(std::min(std::max(LeastWindowWidth, minimumSizeHint().width()), room));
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
