/*
 * Builds one owner-less window that offers start and end marks, or a regular expression, for
 * adding bookmarks and links. Controls are placed in design units through MoveTw. The
 * regular-expression box decides which pattern lists are enabled: the constructor sets this once,
 * and afterward a mouse release on the box queues EnablePatternLists. The add button only shows a
 * message. ShowAutoAddBmkF keeps one window in autoAddWindow and puts a new window at the screen
 * corner before showing and raising it.
 */
#include "quillery/notes/AutoAddBmkF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "quillery/windows/SmallServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The one window that ShowAutoAddBmkF hands out.
SingleWindow<AutoAddBmkWindow> autoAddWindow;
}

AutoAddBmkWindow::AutoAddBmkWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("AutoAddBmkF"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Auto Add Bookmarks and Links"));
    // Forwards to MoveTw, so every position below reads as left, top, width and height in the
    // design's units.
    const auto place = [](QWidget *w, double l, double t, double wd, double h) { MoveTw(w, l, t, wd, h); };
    auto *frBmk = new QGroupBox(QStringLiteral("auto add bookmarks"), this);
    place(frBmk, 0, 0, 5145, 1245);
    auto *frLnk = new QGroupBox(QStringLiteral("auto add links"), this);
    place(frLnk, 30, 1440, 5115, 1245);
    // Captions are read-only line edits without a frame, each 255 high, placed like the other
    // controls.
    const auto label = [this, &place](const char *text, double l, double t, double w) {
        auto *box = new QLineEdit(QString::fromLatin1(text), this);
        box->setReadOnly(true);
        box->setFrame(false);
        place(box, l, t, w, 255);
    };
    label("start", 480, 210, 345);
    label("end", 1590, 210, 285);
    BmkStL = new QComboBox(this);
    place(BmkStL, 120, 450, 1125, 315);
    BmkEndL = new QComboBox(this);
    place(BmkEndL, 1290, 450, 1095, 315);
    RegExpFindB = new QCheckBox(QStringLiteral("find as regular expression"), this);
    place(RegExpFindB, 2730, 180, 2085, 255);
    BmkRegExpL = new QComboBox(this);
    place(BmkRegExpL, 2550, 450, 2475, 315);
    MatchCaseB = new QCheckBox(QStringLiteral("match case"), this);
    place(MatchCaseB, 120, 870, 1215, 255);
    AddBmkB = new QPushButton(QStringLiteral("add"), this);
    place(AddBmkB, 4470, 840, 615, 345);
    for (QComboBox *list : {BmkStL, BmkEndL, BmkRegExpL})
        list->setEditable(true);
    // The client size uses the same units; FitControlsToText then adjusts the controls to their
    // texts.
    resize(TwipsToPixelsX(5175), TwipsToPixelsY(3165));
    FitControlsToText(this);
    FillListFromArray(BmkStL, {"[", "{", "(", "digit"}, QString());
    FillListFromArray(BmkEndL, {"]", "}", ")", ".", "space", ":"}, QString());
    // Each list starts with fixed choices; the expression list offers one pattern for text between
    // square brackets.
    FillListFromArray(BmkRegExpL, {QStringLiteral("\\[[^\\]]*\\]")}, QString());
    // Only a mouse release on the box switches the lists, not the keyboard.
    RegExpFindB->installEventFilter(this);
    connect(AddBmkB, &QPushButton::clicked, this, &AutoAddBmkWindow::AddBmkB_Click);
    EnablePatternLists();
}

bool AutoAddBmkWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The test is made before the base filter runs, and the event is never consumed here, so the
    // box still gets its click.
    const bool released = watched == RegExpFindB && event->type() == QEvent::MouseButtonRelease;
    const bool handled = QWidget::eventFilter(watched, event);
    if (released) // after the box has taken the click and changed its state
        QMetaObject::invokeMethod(this, &AutoAddBmkWindow::EnablePatternLists, Qt::QueuedConnection);
    return handled;
}

void AutoAddBmkWindow::EnablePatternLists()
{
    // Checked enables only the expression list; unchecked enables only the start and end lists.
    const bool byExpression = RegExpFindB->isChecked();
    BmkStL->setEnabled(!byExpression);
    BmkEndL->setEnabled(!byExpression);
    BmkRegExpL->setEnabled(byExpression);
}

void AutoAddBmkWindow::AddBmkB_Click()
{
    ShowSystemMessage(QStringLiteral("under development"), QGuiApplication::applicationDisplayName());
}

AutoAddBmkWindow *ShowAutoAddBmkF()
{
    // Placement at the corner happens inside the creating function, so it applies only to a newly
    // made window.
    AutoAddBmkWindow *window = autoAddWindow.instance([] {
        auto *made = new AutoAddBmkWindow();
        PlaceFormRelativeTo(nullptr, made, 7); // the screen's top right corner
        return made;
    });
    // Runs on every call, before show and raise bring the window to the front.
    PlaceForShowing(nullptr, window);
    window->show();
    window->raise();
    return window;
}
