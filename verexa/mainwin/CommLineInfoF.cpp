/*
 * Shows a command-line validation report: one dialog holding a centred plain-text label, kept by a
 * file-level SingleWindow holder. Callers pass text through ShowActionReport, and unload the
 * window before asking CommLineInfoF again when they want a fresh one.
 */
#include "verexa/mainwin/CommLineInfoF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/ScreenMetrics.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace verexa {

namespace {
SingleWindow<CommLineInfoWindow> instance;
}

CommLineInfoWindow::CommLineInfoWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Duredir Book validation result"));
    ReportL = new QLabel(this);
    // Plain text, so reports that quote file names show them as they are.
    ReportL->setTextFormat(Qt::PlainText);
    ReportL->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(ReportL);
    setMinimumSize(3500 / 15, 1300 / 15);
}

void CommLineInfoWindow::ShowActionReport(const QString &message, const QString &caption, bool modal, bool topmost)
{
    if (topmost) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        move(0, 0);
    }
    ReportL->setText(message);
    adjustSize();
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Never narrower than its title.
    setMinimumWidth(std::max(minimumWidth(),
                             TitleBarTextWidth(this, windowTitle()) - 2 * ReadSystemMetrics().SizeFrameWidth));
    // Paints the new text at once, so it is seen even when the caller goes straight on to long
    // work without returning to the event loop.
    ReportL->repaint();
    if (modal)
        ShowModal(this);
    else if (!isVisible())
        show();
}

CommLineInfoWindow *CommLineInfoF()
{
    return instance.instance();
}

void UnloadCommLineInfoF()
{
    delete instance.existing();
}

} // namespace verexa
