/*
 * Shows the about window: a logo picture and the modified date of the program file, in the
 * locale's short date format. QLYAboutF builds the window once through SingleWindow and runs
 * Form_Load on it. Form_Load fills in the picture and date, centres the date label and plays a
 * sound. ShowAboutWindow then moves the window clear of tool windows and shows it modally over the
 * installed dialog owner.
 */
#include "quillery/windows/AboutWindow.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/windows/DialogOwner.h"
#include "quillery/windows/SmallServices.h"

#include <QLabel>
#include <QLocale>
#include <QPixmap>

namespace {

SingleWindow<QLYAboutFWindow> g_about;

// The date a missing program file shows: the zero date.
const QDate ZeroDate(1899, 12, 30);

} // namespace

QLYAboutFWindow::QLYAboutFWindow()
{
    setWindowTitle(QStringLiteral(" About Quillery"));
    setAttribute(Qt::WA_DeleteOnClose);
    ImgLogo = new QLabel(this);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setGeometry(10, 10, 300, 150);
    UpdateL = new QLabel(this);
    UpdateL->setObjectName(QStringLiteral("UpdateL"));
    UpdateL->move(10, 170);
    resize(320, 200);
}

void QLYAboutFWindow::Form_Load()
{
    MoveTw(this, 10, 10);
    ImgLogo->setPixmap(QPixmap(ProgramFolder + QStringLiteral("/icons/QLYLogo.jpg")));

    // An invalid date, for example when the file is missing, falls back to ZeroDate.
    const QDate updated = GetFileModifiedDate(ProgramFolder + QStringLiteral("/quillery"));
    UpdateL->setText(QStringLiteral("last update: ")
                     + QLocale().toString(updated.isValid() ? updated : ZeroDate, QLocale::ShortFormat));
    UpdateL->adjustSize();
    // Centres the label across the window in twips, then shifts it 4 pixels left. For example,
    // with a window 4800 twips wide, a label 1800 twips wide and 15 twips per pixel: (4800 − 1800)
    // / 2 − 60 = 1440.
    MoveTw(UpdateL, (WidthTw(this) - WidthTw(UpdateL)) / 2 - 4 * TwipsPerPixelX, TopTw(UpdateL));

    PlaySoundFile(ProgramFolder + QStringLiteral("/sounds/About.wav"), false);
}

QLYAboutFWindow *QLYAboutF()
{
    // The window is built and loaded only when SingleWindow holds none.
    return g_about.instance([] {
        auto *window = new QLYAboutFWindow;
        window->Form_Load();
        return window;
    });
}

void ShowAboutWindow()
{
    QLYAboutFWindow *about = QLYAboutF();
    KeepClearOfToolWindows(about); // each time: the Corrector may stand where it was last
    ShowModal(about, DialogOwner());
}
