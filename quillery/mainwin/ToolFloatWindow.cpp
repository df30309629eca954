/*
 * Runs the floating corrector window: a frameless window holding the four strips, a caption, an
 * element-name label and thin lines, placed by FloatingForm_Arrange in twips and turned into
 * pixels. A single instance lives in g_toolFloat; ToolFloatF builds it when none exists and
 * UnloadToolFloatF closes and forgets it. The caption and the window background reach eventFilter:
 * a left press starts a drag and, on the background, any other press pops the settings menu.
 * Closing saves the window's place in twips and sets ShowToolFloat to 0.
 */
#include "quillery/mainwin/ToolFloatWindow.h"

#include "platform/forms/SingleWindow.h"
#include "platform/forms/ToolbarControl.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/SubsystemEntries.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>

namespace {

SingleWindow<ToolFloatFWindow> g_toolFloat;

const QColor LineGrey(128, 128, 128);
const QColor LineSilver(192, 192, 192);
const QColor ElementNameBack(192, 255, 255);
// Caption width in twips, used only when the measured width is not positive.
constexpr int CaptionDesignWidthTw = 840;
// Height of the element-name label in twips.
constexpr int ElNameLHeightTw = 175;

// A plain filled widget in one colour; FloatingForm_Arrange makes it one pixel high or wide so it
// draws as a line.
QWidget *Line(QWidget *parent, const char *name, const QColor &colour)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

// Only a window system that lets programs place their windows can dock and drag one.
bool WindowsCanBePlaced()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

// A button's place and size inside its toolbar.
QRect ButtonRect(const ToolbarControl *bar, int index)
{
    const QWidget *button = bar->ButtonWidget(index);
    // An empty rect for a missing button, so measures built on it come to zero.
    return button ? button->geometry() : QRect();
}

QWidget *MainWindow()
{
    // Null when the main window is not loaded, which turns off docking in FloatingForm_Arrange and
    // gives the window no owner in ToggleToolFloatOnTop.
    return Form1Loaded() ? Form1() : nullptr;
}

} // namespace

ToolFloatFWindow::ToolFloatFWindow(QWidget *owner)
    : QWidget(owner, (owner ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ToolFloatF"));
    setWindowTitle(QStringLiteral("Corrector"));
    // Closing only hides the window; UnloadToolFloatF deletes it with deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BorderTop = Line(this, "BorderTop", LineGrey);
    BorderBot = Line(this, "BorderBot", LineGrey);
    BorderLeft = Line(this, "BorderLeft", LineSilver);
    BorderRight = Line(this, "BorderRight", LineGrey);
    Cap = new QLabel(QStringLiteral("corrector "), this);
    Cap->setObjectName(QStringLiteral("Cap"));
    Cap->setAutoFillBackground(true);
    // A small plain face in place of the design's bitmap font.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(9);
    Cap->setFont(small);
    // Filtering both the caption and the window itself lets a press on either start a drag; only a
    // press on the background can pop the menu.
    Cap->installEventFilter(this);
    installEventFilter(this);
    // Both thin lines take the active highlight colour once, at build time.
    const QColor captionColour = palette().color(QPalette::Active, QPalette::Highlight);
    Picture1 = Line(this, "Picture1", captionColour);
    ElNameL = new QLabel(this);
    ElNameL->setTextFormat(Qt::PlainText);
    ElNameL->setObjectName(QStringLiteral("ElNameL"));
    ElNameL->setFont(small);
    ElNameL->setAutoFillBackground(true);
    QPalette namePalette = ElNameL->palette();
    namePalette.setColor(QPalette::Window, ElementNameBack);
    ElNameL->setPalette(namePalette);
    Picture2 = Line(this, "Picture2", captionColour);
    MakeToolbars();

    MnuPop = new QMenu(this);
    MnuPop->setObjectName(QStringLiteral("MnuPop"));
    MnOnTop = MnuPop->addAction(QStringLiteral("put on top"));
    MnOnTop->setObjectName(QStringLiteral("MnOnTop"));
    MnOnTop->setCheckable(true);
    w0 = MnuPop->addSeparator();
    w0->setObjectName(QStringLiteral("w0"));
    MnMoveWithMainWin = MnuPop->addAction(QStringLiteral("move with main window"));
    MnMoveWithMainWin->setObjectName(QStringLiteral("MnMoveWithMainWin"));
    MnMoveWithMainWin->setCheckable(true);
    MnMoveInsideScreen = MnuPop->addAction(QStringLiteral("move inside screen"));
    MnMoveInsideScreen->setObjectName(QStringLiteral("MnMoveInsideScreen"));
    MnMoveInsideScreen->setCheckable(true);
    // Each click inverts the item's check mark (Qt did so already) and copies it into its setting.
    connect(MnOnTop, &QAction::triggered, this, [this] { ToggleToolFloatOnTop(); });
    connect(MnMoveWithMainWin, &QAction::triggered, this,
            [this](bool checked) { ToolFloatMoveWithMain = checked; });
    connect(MnMoveInsideScreen, &QAction::triggered, this,
            [this](bool checked) { ToolFloatInsideScreen = checked; });

    // Runs last, because it reads and writes buttons of strips that MakeToolbars has just built.
    Form_Load();
}

ToolFloatFWindow::~ToolFloatFWindow() = default;

void ToolFloatFWindow::Form_Load()
{
    CallEntry(Entries::ResetSelectionDragFlags);
    ShowToolFloat = -1;
    ContentsButtonIndex = 11;
    ContentsButtonInsertImage = 14;
    ContentsButtonDeleteImage = 20;
    ToolbarButtonFields scroll = ToolbarUpDown->Button(0);
    // Scroll mode "PM" shows picture 1 with the button up (Value 0); any other mode shows picture
    // 2 with it down.
    const bool ownScroll = ScrollMode == QLatin1String("PM");
    scroll.Image = ownScroll ? 1 : 2;
    scroll.Value = ownScroll ? 0 : 1;
    ToolbarUpDown->SetButton(0, scroll);
    ToolbarButtonFields select = ToolbarCorrect->Button(0);
    // The click-select button's state mirrors AdvancedMouseSelection, which its click handler
    // reads back as Value 1.
    select.Value = AdvancedMouseSelection ? 1 : 0;
    ToolbarCorrect->SetButton(0, select);
    FloatingForm_Arrange();
    CallEntry(Entries::UpdateMouseSelectionButton);
}

void ToolFloatFWindow::FloatingForm_Arrange()
{
    // Also stores the twips-per-pixel values in PixelX and PixelY. x() and y() turn twips into
    // whole pixels: with 15 twips per pixel, 1360 twips gives 90.67, rounded to 91 pixels.
    const double px = PixelX = TwipsPerPixelX;
    const double py = PixelY = TwipsPerPixelY;
    const auto x = [px](double twips) { return qRound(twips / px); };
    const auto y = [py](double twips) { return qRound(twips / py); };
    for (ToolbarControl *bar : {ToolbarClose, ToolbarCorrect, ToolbarFormat, ToolbarUpDown}) {
        // Sizing each strip and activating its layout first makes the button geometries read below
        // current.
        bar->adjustSize();
        bar->layout()->activate();
    }
    // Measures, in twips.
    const QRect correctFirst = ButtonRect(ToolbarCorrect, 0);
    const QRect correctLast = ButtonRect(ToolbarCorrect, ToolbarCorrect->ButtonCount() - 1);
    const QRect upDownFirst = ButtonRect(ToolbarUpDown, 0);
    const QRect closeFirst = ButtonRect(ToolbarClose, 0);
    const double wC = correctFirst.width() * px;
    // Strip heights take every button to be as tall as the first: count times that height.
    const double HC = ToolbarCorrect->ButtonCount() * correctFirst.height() * py;
    const double HU = ToolbarUpDown->ButtonCount() * upDownFirst.height() * py;
    const double wF = ButtonRect(ToolbarFormat, 0).width() * px;
    const double wX = closeFirst.width() * px;
    const double hX = closeFirst.height() * py;
    const double b = BorderWidthPx * TwipsPerPixelX;
    const double d1 = px;
    const double d15 = 1.5 * px;
    const bool shrunk = SwitchOn(ToolFloatShrunk);
    // Shrunk, the gap d0 drops to 0 and d8 widens from 2 to 8 pixels.
    const double d0 = shrunk ? 0 : 2 * py;
    const double d8 = shrunk ? 8 * px : 2 * px;

    Cap->setWordWrap(!shrunk);
    Cap->setText(QLatin1String(shrunk ? "Cor.." : "Corrector"));
    ToolbarFormat->setVisible(!shrunk);
    // Shrunk, the width is 12.5 pixels plus two corrector-button widths: with 23-pixel buttons
    // 58.5 pixels, which x() rounds to 59.
    const double stripsWidth = shrunk ? 2 * px + 2 * wC + d8 + d1 + d15 : 2 * px + wC + d8 + wF + 2 * b + d1 + d15;
    // Never narrower than the caption's text in the font in use, which runs from the left line to the
    // shrink and close buttons (placed below from the right edge).
    const double captionWidth = QFontMetrics(Cap->font()).horizontalAdvance(Cap->text()) * px;
    // Text width plus the gaps and two close buttons, less the first close button's offset inside
    // its strip.
    const double captionNeeds = px + captionWidth + 2 * px + 2 * wX + d15 - closeFirst.x() * px;
    // Only the width is set now; the height follows once the strips are placed.
    resize(x(qMax(stripsWidth, captionNeeds)), height());
    // W is read back from the widget, so later placements use the rounded width.
    const double W = this->width() * px;

    ToolbarCorrect->move(x(d1 + px), ToolbarCorrect->y());
    if (!shrunk)
        ToolbarFormat->move(x(W - px - wF - b - d15), ToolbarFormat->y());
    ToolbarClose->move(x(W - 2 * px - 2 * wX - d15), y(2 * py - closeFirst.y() * py + d0 * (shrunk ? 1 : 0)));
    // Both branches come to the close-button height plus two pixels.
    const double picture1Top = shrunk ? 3 * py + hX + d0 - TwipsPerPixelY : d0 + py + hX - TwipsPerPixelY;
    Picture1->setGeometry(x(px), y(picture1Top), x(1360), 1);
    const double nameTop = picture1Top + py;
    // Expanded, the label starts at x 0, shrunk one pixel in; it is 1395 twips wide either way.
    ElNameL->setGeometry(shrunk ? x(px) : 0, y(nameTop), x(1395), y(ElNameLHeightTw));
    const double picture2Top = nameTop + ElNameL->height() * py + py;
    Picture2->setGeometry(x(px), y(picture2Top), x(1845), 1);
    // One pixel below the second line plus one more, less the first button's offset inside its
    // strip, so the first button itself lands there.
    CorrectorTop = picture2Top + py - correctFirst.y() * py + TwipsPerPixelY;
    ToolbarCorrect->move(ToolbarCorrect->x(), y(CorrectorTop));
    if (shrunk) {
        ToolbarUpDown->move(x(W - 2 * px - wC - d15), y(CorrectorTop));
    } else {
        ToolbarFormat->move(ToolbarFormat->x(), y(CorrectorTop));
        // The format strip is one column here, so the navigation strip stands below it in the
        // same column rather than between the two, and the window grows when the two are longer
        // than the corrector strip.
        const double formatBottom = CorrectorTop + ToolbarFormat->height() * py;
        const double bottom = CorrectorTop + (correctLast.y() + correctLast.height()) * py;
        // Below the format strip, or lower when that puts the navigation strip's bottom level with
        // the corrector strip's last button.
        ToolbarUpDown->move(ToolbarFormat->x(), y(qMax(formatBottom, bottom - HU - upDownFirst.y() * py)));
    }
    // Shrunk, the navigation strip stands beside the corrector strip, so only the corrector height
    // counts; expanded, the taller of that and the column down to the navigation strip's bottom.
    const double strips = shrunk ? HC : qMax(HC, (ToolbarUpDown->y() + ToolbarUpDown->height()) * py - CorrectorTop);
    // Adds 2·d0 and a margin of 6 pixels shrunk or 2 pixels expanded.
    const double height = strips + CorrectorTop + 2 * d0 + (shrunk ? 6 : 2) * py;
    resize(this->width(), y(height));
    const double H = this->height() * py;

    // Against the main window's right edge, inside the screen.
    if (QWidget *main = MainWindow(); main && WindowsCanBePlaced()) {
        {
            const QRect mainRect = main->frameGeometry();
            const int w = frameGeometry().width();
            const int mainRight = mainRect.x() + mainRect.width();
            // A window that would run past the screen's right edge is pushed left to end at it:
            // main right edge 1800 and width 200 on a 1920-pixel screen give x 1720. The top
            // always matches the main window's.
            if (ScreenWidthPx < mainRight + w)
                move(static_cast<int>(ScreenWidthPx) - w, mainRect.y());
            else
                move(mainRight, mainRect.y());
        }
    }
    update();

    // The border lines are one pixel thick; the bottom and right ones sit three pixels in from the
    // edge.
    BorderTop->setGeometry(0, 0, x(W), 1);
    BorderBot->setGeometry(0, y(H - 3 * py), x(W), 1);
    BorderLeft->setGeometry(0, 0, 1, y(H));
    BorderRight->setGeometry(x(W - 3 * px), 0, 1, y(H));
    // The caption runs from the left line to the shrink button; where that measure is not
    // positive the label keeps its design width.
    const double capLeft = (BorderLeft->x() + BorderLeft->width()) * px;
    // Measured to the first close button's left edge in window coordinates.
    const double capWidth = ToolbarClose->x() * px + closeFirst.x() * px - capLeft;
    const double capHeight = picture1Top - (BorderTop->y() + BorderTop->height()) * py;
    Cap->setGeometry(x(capLeft), BorderTop->height(), x(capWidth > 0 ? capWidth : CaptionDesignWidthTw),
                     qMax(1, y(capHeight)));
    RefreshToolbars();
}

void ToolFloatFWindow::RefreshToolbars()
{
    for (ToolbarControl *bar : {ToolbarCorrect, ToolbarFormat, ToolbarUpDown, ToolbarClose})
        bar->Refresh();
}

void ToolFloatFWindow::SetCaptionColors(bool active)
{
    // Takes the window palette's highlight colours of the active or inactive group, so the caption
    // follows the window's activation.
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    QPalette palette = Cap->palette();
    palette.setColor(QPalette::Window, this->palette().color(group, QPalette::Highlight));
    palette.setColor(QPalette::WindowText, this->palette().color(group, QPalette::HighlightedText));
    Cap->setPalette(palette);
    RefreshToolbars();
}

void ToolFloatFWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        SetCaptionColors(isActiveWindow());
        RefreshToolbars();
    }
}

void ToolFloatFWindow::ShowToolWindowMenu()
{
    // The menu is reset from the settings each time it opens; the inside-screen item shows only
    // while moving with the main window is on.
    MnOnTop->setChecked(ToolFloatOwned);
    w0->setVisible(true);
    MnMoveWithMainWin->setVisible(true);
    MnMoveWithMainWin->setChecked(ToolFloatMoveWithMain);
    MnMoveInsideScreen->setVisible(ToolFloatMoveWithMain);
    if (ToolFloatMoveWithMain)
        MnMoveInsideScreen->setChecked(ToolFloatInsideScreen);
    MnuPop->popup(QCursor::pos());
}

void ToolFloatFWindow::ToggleToolFloatOnTop()
{
    // A change of owner needs a new window: the flag flips, the old window is unloaded, and
    // ToolFloatF builds one owned by the main window or by none.
    ToolFloatOwned = !ToolFloatOwned;
    QWidget *main = ToolFloatOwned ? MainWindow() : nullptr;
    UnloadToolFloatF();
    ToolFloatF(main)->show();
}

void ToolFloatFWindow::BeginToolWindowDrag(QPoint globalPosition)
{
    Dragging = true;
    dragStart_ = globalPosition;
    // Each move is the saved origin plus the cursor's travel: start (100, 100), origin (500, 40)
    // and the cursor at (130, 90) put the window at (530, 30).
    dragOrigin_ = pos();
}

void ToolFloatFWindow::DragToolWindow(QPoint globalPosition)
{
    // Moves are ignored when no drag began or where windows cannot be placed.
    if (!Dragging || !WindowsCanBePlaced())
        return;
    move(dragOrigin_ + (globalPosition - dragStart_));
}

void ToolFloatFWindow::EndToolWindowDrag()
{
    Dragging = false;
}

bool ToolFloatFWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const bool background = watched == this;
    // On the background, presses and releases count only for the left button and moves only while
    // it is held; on the caption every button counts as left.
    const bool left = background ? (type == QEvent::MouseMove ? (mouse->buttons() & Qt::LeftButton) != 0
                                                              : mouse->button() == Qt::LeftButton)
                                 : true;
    if (type == QEvent::MouseButtonPress) {
        RefreshToolbars();
        if (left)
            BeginToolWindowDrag(mouse->globalPosition().toPoint());
        else
            ShowToolWindowMenu();
    } else if (type == QEvent::MouseMove && left) {
        DragToolWindow(mouse->globalPosition().toPoint());
    } else if (type == QEvent::MouseButtonRelease && left) {
        EndToolWindowDrag();
    }
    // Returns false so the event still reaches its target.
    return false;
}

void ToolFloatFWindow::closeEvent(QCloseEvent *event)
{
    CallEntry(Entries::ResetSelectionDragFlags);
    // In twips: the saved left is pulled in so the right edge stays on the screen.
    const double screenWidthTw = ScreenWidthPx * TwipsPerPixelX;
    const double width = frameGeometry().width() * TwipsPerPixelX;
    double left = frameGeometry().x() * TwipsPerPixelX;
    if (left + width > screenWidthTw)
        left = screenWidthTw - width;
    ToolFloatLeft = static_cast<float>(left);
    ToolFloatTop = static_cast<float>(frameGeometry().y() * TwipsPerPixelY);
    // 0 records the window as closed; Form_Load sets it back to -1.
    ShowToolFloat = 0;
    event->accept();
}

ToolFloatFWindow *ToolFloatF(QWidget *owner)
{
    // The owner only matters when this call builds the window.
    return g_toolFloat.instance([owner] { return new ToolFloatFWindow(owner); });
}

bool ToolFloatFLoaded()
{
    return g_toolFloat.existing() != nullptr;
}

void UnloadToolFloatF()
{
    ToolFloatFWindow *window = g_toolFloat.existing();
    if (!window)
        return;
    // Forgetting first makes a later ToolFloatF build a new window even before the deferred
    // delete; close() runs closeEvent, which saves the window's place.
    g_toolFloat.forget(window);
    window->close();
    window->deleteLater();
    window->hide();
}
