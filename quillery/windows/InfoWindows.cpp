/*
 * Holds three single-instance windows, each kept by its own SingleWindow and deleted when closed.
 * The first is a text message window with a scrollable, unwrapped text. The second is a waiting
 * window, whose label is placed against the main window when it is made. The third is an
 * information box whose "cancel" button sets a flag that closeEvent copies into InfoBoxCanceled.
 */
#include "quillery/windows/InfoWindows.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/WindowOwner.h"
#include "platform/sound/Sound.h"
#include "quillery/core/AppTitle.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/DialogOwner.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

namespace {

SingleWindow<MsgFormTextFWindow> g_msgFormText;
SingleWindow<SpellInfoFWindow> g_spellInfo;
SingleWindow<InfoBoxFWindow> g_infoBox;

// The program's title after one blank.
QString DefaultCaption()
{
    return QLatin1Char(' ') + AppTitle;
}

} // namespace

// ---- Text message window -------------------------------------------------------

MsgFormTextFWindow::MsgFormTextFWindow()
{
    setWindowTitle(DefaultCaption());
    MsgTxt = new QPlainTextEdit(this);
    MsgTxt->setObjectName(QStringLiteral("MsgTxt"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    MsgTxt->setFont(font);
    // Long lines do not wrap; both scroll bars stay shown, so wide or long text can always be
    // reached.
    MsgTxt->setLineWrapMode(QPlainTextEdit::NoWrap);
    MsgTxt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MsgTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resize(480, 320);
    // The text scrolls: a smaller window still shows all of it, and finds room beside the main window's palettes.
    setMinimumSize(160, 100);
}

void MsgFormTextFWindow::MyMsgText(const QString &MsgText, const QString &Caption, float Left, float Top,
                                   bool OnMainWindow, bool WithBeep)
{
    setWindowTitle(Caption.isEmpty() ? DefaultCaption() : Caption);
    // Without OnMainWindow the window has no owner.
    QWidget *owner = OnMainWindow ? DialogOwner() : nullptr;
    SetWindowOwner(this, owner);
    // Both values must be above 0; a window asked for at Left 0 is centred on the screen instead.
    if (Left > 0 && Top > 0)
        MoveTw(this, Left, Top);
    else
        CentreOnScreen(this);
    show();
    raise();
    // CRLF line ends become LF before the text is set.
    MsgTxt->setPlainText(QString(MsgText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (WithBeep)
        Beep();
}

void MsgFormTextFWindow::resizeEvent(QResizeEvent *event)
{
    // The text box fills the window, one pixel inside its inner edge; the frame and
    // caption lie outside the inner area here.
    QWidget::resizeEvent(event);
    // For example, a 480 × 320 window gives a 478 × 318 box at (1, 1); the max(0) keeps a tiny
    // window from giving a negative size.
    MsgTxt->setGeometry(1, 1, std::max(0, width() - 2), std::max(0, height() - 2));
}

MsgFormTextFWindow *MsgFormTextF()
{
    return g_msgFormText.instance([] {
        auto *window = new MsgFormTextFWindow;
        // Closing the window deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}

// ---- Waiting window -------------------------------------------------------------

SpellInfoFWindow::SpellInfoFWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    SpellReport = new QLabel(this);
    // The report is shown literally; markup in it is not interpreted.
    SpellReport->setTextFormat(Qt::PlainText);
    SpellReport->setObjectName(QStringLiteral("SpellReport"));
    SpellReport->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SpellReport->setWordWrap(true);
    SpellReport->setAutoFillBackground(true);
    QPalette palette = SpellReport->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Window, QColor(192, 255, 255));
    SpellReport->setPalette(palette);
    // Label position and size are in twips: it starts at (120, 90) and measures 3465 × 855.
    MoveTw(SpellReport, 120, 90, 3465, 855);
    // The window is 3675 × 1050 twips, which leaves the label a margin of 90 twips on the right
    // and 105 below.
    resize(TwipsToPixelsX(3675), TwipsToPixelsY(1050));
}

void SpellInfoFWindow::Form_Load()
{
    // With no main window installed, the window is centred on the screen.
    if (const QWidget *main = DialogOwner())
        PlaceFormRelativeTo(main, this, 14);
    else
        CentreOnScreen(this);
}

SpellInfoFWindow *SpellInfoF()
{
    return g_spellInfo.instance([] {
        auto *window = new SpellInfoFWindow;
        window->Form_Load();
        return window;
    });
}

void UnloadSpellInfoF()
{
    // Deletes the waiting window if one exists.
    delete g_spellInfo.existing();
}

// ---- Information box ------------------------------------------------------------

InfoBoxFWindow::InfoBoxFWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DefaultCaption());
    InfoL = new QLabel(this);
    InfoL->setTextFormat(Qt::PlainText);
    InfoL->setObjectName(QStringLiteral("InfoL"));
    InfoL->setGeometry(8, 8, 300, 20);
    Info2L = new QLabel(this);
    Info2L->setTextFormat(Qt::PlainText);
    Info2L->setObjectName(QStringLiteral("Info2L"));
    Info2L->setGeometry(8, 32, 300, 20);
    CancelB = new QPushButton(QStringLiteral("cancel"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    CancelB->setGeometry(118, 60, 80, 25);
    resize(316, 94);
    // The flag is set before close(), so closeEvent copies true.
    connect(CancelB, &QPushButton::clicked, this, [this] {
        canceled_ = true;
        close();
    });
}

void InfoBoxFWindow::closeEvent(QCloseEvent *event)
{
    // Closing any other way leaves canceled_ false, and each new window starts false.
    InfoBoxCanceled = canceled_;
    QWidget::closeEvent(event);
}

InfoBoxFWindow *InfoBoxF()
{
    // Made with no load step; the caller fills in the labels.
    return g_infoBox.instance();
}

void UnloadInfoBoxF()
{
    if (auto *window = g_infoBox.existing())
        window->close();
}
