/*
 * The schema list window is a four-column table filled from CollectSchemaFiles over the configured
 * schema path. Its rows are kept in schemaTable in display order, so a clicked row's index picks
 * the file to open in the schema viewer. Column design widths are in twips and are turned into
 * pixels with TwipsPerPixelX. Closing the list also unloads the viewer. UnloadPictureWindows
 * unloads this list, the viewer, the binary list and the image viewer, and then deletes the images
 * folder tree.
 */
#include "verexa/tools/SchemasF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/tools/BinaryListF.h"
#include "verexa/tools/ImageViewerF.h"
#include "verexa/tools/PictureWindows.h"
#include "verexa/tools/SchemaViewerF.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QString>
#include <QStringList>
#include <algorithm>

namespace verexa {

namespace {

SingleWindow<SchemasWindow> schemaList;

struct Column {
    const char *caption;
    int twips;
};
// Widths in twips; at 15 twips per pixel, 2000 twips is int(133.3) = 133 pixels.
constexpr Column Columns[] = {{"schema", 2000}, {"type", 1200}, {"status", 1000}, {"data", 1200}};

} // namespace

SchemasWindow::SchemasWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Shemas List (click on the item to see schema)"));
    SchemasL = new QTreeWidget(this);
    SchemasL->setRootIsDecorated(false);
    SchemasL->setColumnCount(int(std::size(Columns)));
    QStringList captions;
    // The window starts 10 pixels wider than the sum of the columns' design widths.
    int width = 10;
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        captions += QLatin1String(Columns[c].caption);
        const int pixels = int(Columns[c].twips / TwipsPerPixelX);
        SchemasL->setColumnWidth(c, pixels);
        width += pixels;
    }
    SchemasL->setHeaderLabels(captions);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SchemasL);
    resize(width, 200);
    connect(SchemasL, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { SchemasL_Click(SchemasL->indexOfTopLevelItem(item)); });
}

void SchemasWindow::FillSchemasList()
{
    SchemasL->clear();
    schemaTable = CollectSchemaFiles(Settings.SchemaFilePath);
    for (const SchemaFileRow &row : schemaTable) {
        // A file that was not found gets an empty date cell.
        const QString date = row.found ? QLocale().toString(row.date, QLocale::ShortFormat) : QString();
        SchemasL->addTopLevelItem(new QTreeWidgetItem(
            {FileOperation(FoFileName, row.path), row.type,
             row.found ? QStringLiteral("found") : QStringLiteral("not found"), date}));
    }
    // Each column shows its caption and its widest entry whole; the window grows with them, within the screen.
    int width = 10;
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        const int design = int(Columns[c].twips / TwipsPerPixelX);
        SchemasL->resizeColumnToContents(c);
        // A column never ends up narrower than its design width: it is sized to its contents, then
        // the larger of the two widths is kept.
        SchemasL->setColumnWidth(c, std::max(design, SchemasL->columnWidth(c)));
        width += SchemasL->columnWidth(c);
    }
    const QScreen *screen = this->screen();
    // The room is the screen's available width less what the frame adds, so the framed window
    // fits; without a screen the columns' width is used. The window never narrows: with columns of
    // 900, room of 800 and a current width of 500, it becomes 800.
    const int room = screen ? screen->availableGeometry().width() - (frameGeometry().width() - geometry().width())
                            : width;
    resize(std::max(this->width(), std::min(width, room)), height());
    FitControlsToText(this); // and as wide as its title
}

void SchemasWindow::SchemasL_Click(int row)
{
    // A file outside the schema folder is listed as not found and never shown.
    if (row < 0 || row >= schemaTable.size() || !schemaTable.at(row).found)
        return;
    // Each click reloads the file into the one viewer, creating the viewer if needed.
    SchemaViewerF()->ShowShemaInWB(schemaTable.at(row).path);
    SchemaViewerF()->activateWindow();
}

void SchemasWindow::closeEvent(QCloseEvent *event)
{
    UnloadSchemaViewerF();
    QWidget::closeEvent(event);
}

void ShowSchemasF()
{
    SchemasF()->FillSchemasList();
    SchemasF()->show();
    SchemasF()->raise();
}

SchemasWindow *SchemasF()
{
    return schemaList.instance();
}

void UnloadSchemasF()
{
    delete schemaList.existing();
}

void UnloadPictureWindows()
{
    UnloadSchemasF();
    UnloadSchemaViewerF();
    UnloadBinaryListF();
    UnloadImageViewerF();
    DeleteFolderTree(ImagesFolder);
}

} // namespace verexa
