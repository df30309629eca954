/*
 * A tool window that applies swatch colours to a chosen target. Each swatch press sends the combo
 * box's current target and the colour text to setup.apply, and the window stays open. When closed
 * it calls setup.closed and then deletes itself.
 */
#include "quillery/readerwin/ColourPickerWindow.h"

#include "quillery/readerwin/SwatchGrid.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/forms/TextFit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 168;
constexpr int ListWidth = 121;

} // namespace

ColourPickerWindow::ColourPickerWindow(const ColourPickerSetup &s, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , SetColorForB(new QComboBox(this))
    , grid(new SwatchGrid(this))
    , setup(s)
{
    // The window is deleted on close, so its owner cannot use the pointer after setup.closed has
    // run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Set Colors"));
    SetColorForB->addItems(setup.targets);
    SetColorForB->setCurrentText(setup.firstTarget);
    SetColorForB->setGeometry(2, 0, ListWidth, SetColorForB->sizeHint().height());
    if (setup.help) {
        HelpB = new QPushButton(QStringLiteral("help"), this);
        HelpB->setGeometry(ClientWidth - 43, 0, 43, 19);
        connect(HelpB, &QPushButton::clicked, this, [this] { setup.help(); });
    }
    // The grid starts 5 pixels below the combo box, and the window's height follows from the
    // grid's bottom.
    grid->move(0, SetColorForB->geometry().bottom() + 1 + 4);
    grid->load(setup.tablePath);
    setFixedSize(ClientWidth, grid->geometry().bottom() + 3);
    FitControlsToText(this);
    connect(grid, &SwatchGrid::swatchPressed, this, [this](int, const QString &colour) {
        if (setup.apply)
            setup.apply(SetColorForB->currentText(), colour);
    });
}

// A maximized main window keeps this window where it is, whatever the room on its right.
void ColourPickerWindow::placeBeside(const QWidget *mainWindow)
{
    // Right of the main window where it fits there, clear of the Corrector.
    if (mainWindow && !mainWindow->isMaximized() &&
        LeftTw(mainWindow) + WidthTw(mainWindow) + WidthTw(this) < ScreenWidthTwips())
        PlaceFormRelativeTo(mainWindow, this, 0);
}

void ColourPickerWindow::closeEvent(QCloseEvent *event)
{
    if (setup.closed)
        setup.closed();
    event->accept();
}
