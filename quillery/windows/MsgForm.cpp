#include "quillery/windows/MsgForm.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/WindowOwner.h"
#include "platform/sound/Sound.h"
#include "quillery/core/AppTitle.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/DialogOwner.h"
#include "quillery/windows/FittedLines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QString>
#include <algorithm>

namespace {

SingleWindow<MsgFormWindow> g_msgForm;

// Pixel amounts of the layout, in twips.
double Across(double px)
{
    return px * TwipsPerPixelX;
}

double Down(double px)
{
    return px * TwipsPerPixelY;
}

QFont DesignFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A colour value: red + 256 x green + 65536 x blue.
QColor ColourFromValue(qint64 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The sizes in which the two builds differ, in pixels.
struct LayoutRules
{
    double messageMargin; // added to the message's measured width
    double checkMargin; // added to the check-box text's measured width
    bool checkWidensMessage; // a longer check-box text widens the message label
    double buttonWidth;
};

const LayoutRules &RulesOf(MsgBoxBuild build)
{
    static const LayoutRules quillery{15, 15, true, 60};
    static const LayoutRules shelfrove{8, 25, false, 50};
    return build == MsgBoxBuild::Shelfrove ? shelfrove : quillery;
}

// The library browser's build keeps its design colours: red text on light yellow, a silver check box.
void PaintDesignColours(QLabel *label, QCheckBox *check)
{
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, QColor(255, 0, 0));
    text.setColor(QPalette::Window, QColor(255, 255, 192));
    label->setPalette(text);
    label->setAutoFillBackground(true);
    QPalette box = check->palette();
    box.setColor(QPalette::Window, QColor(192, 192, 192));
    check->setPalette(box);
    check->setAutoFillBackground(true);
}

// The message label: it keeps the message as its text and shows it as it
// stands while it fits the screen; a wider or taller one it shows (and
// measures) as FittedLines fits it to the screen. The fitted text is made once
// for each message, not on every measure and paint.
class MessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QString &shown = Shown();
        if (!fitted)
            return QLabel::sizeHint();
        const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft, shown);
        const QMargins margins = contentsMargins();
        return bounds.size() + QSize(margins.left() + margins.right() + 2 * margin(),
                                     margins.top() + margins.bottom() + 2 * margin());
    }
    // The label's own measure would lay out the whole message.
    QSize minimumSizeHint() const override
    {
        Shown();
        return fitted ? sizeHint() : QLabel::minimumSizeHint();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QString &shown = Shown();
        if (!fitted) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin())),
                              int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(), shown,
                              foregroundRole());
    }

private:
    // Room for the message on the screen: the window's margins, borders,
    // buttons and check box left out.
    static QSize Room() { return {ScreenWidthPixels() - 60, ScreenHeightPixels() - 120}; }

    const QString &Shown() const
    {
        const QString message = text();
        const QSize room = Room();
        if (!message.isSharedWith(source) || font() != sourceFont || room != sourceRoom) {
            source = message;
            sourceFont = font();
            sourceRoom = room;
            shownText = FittedLines(message, font(), room);
            fitted = shownText != message;
        }
        return shownText;
    }

    mutable QString source;
    mutable QFont sourceFont;
    mutable QSize sourceRoom;
    mutable QString shownText;
    mutable bool fitted = false;
};

} // namespace

MsgFormWindow::MsgFormWindow()
{
    setWindowTitle(QLatin1Char(' ') + AppTitle);

    BoxBut = new QPushButton(this);
    BoxBut->setObjectName(QStringLiteral("BoxBut"));
    BoxBut->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    BoxBut->setDefault(true);

    text1 = new MessageLabel(this);
    text1->setTextFormat(Qt::PlainText);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setFont(DesignFont(QStringLiteral("Times New Roman"), 9, true));
    text1->setWordWrap(false);

    But2 = new QPushButton(this);
    But2->setObjectName(QStringLiteral("But2"));
    But2->setFont(BoxBut->font());
    But2->hide();

    DoNotShowB = new QCheckBox(QStringLiteral("do not show this again"), this);
    DoNotShowB->setObjectName(QStringLiteral("DoNotShowB"));
    DoNotShowB->setFont(DesignFont(QStringLiteral("Times New Roman"), 9, false));
    DoNotShowB->hide();

    connect(BoxBut, &QPushButton::clicked, this, &MsgFormWindow::BoxBut_Click);
    connect(But2, &QPushButton::clicked, this, &MsgFormWindow::But2_Click);
}

void MsgFormWindow::MyMsgBox(const MsgBoxRequest &request)
{
    const QString &Message = request.Message;
    const QString &CheckBoxText = request.CheckBoxText;
    const QString &SecondButton = request.SecondButton;
    build = MessageBoxBuild;
    const bool browserBuild = build == MsgBoxBuild::Shelfrove;
    const LayoutRules &rules = RulesOf(build);
    // The answer of an earlier message must never be taken for this one's.
    MsgBoxAnswer.clear();
    MsgBoxCheckState = 0;

    if (browserBuild) {
        PaintDesignColours(text1, DoNotShowB);
    } else {
        bool colourOk = false;
        const qint64 colour = request.TextColor.trimmed().toLongLong(&colourOk);
        if (!colourOk) {
            Forget();
            return;
        }
        QPalette palette = text1->palette();
        palette.setColor(QPalette::WindowText, ColourFromValue(colour));
        text1->setPalette(palette);
    }

    const QString caption = !request.Caption.isEmpty() ? request.Caption
        : browserBuild                                 ? AppTitle
                                                       : QLatin1Char(' ') + AppTitle;
    const QString firstButton = request.FirstButton.isEmpty() ? QStringLiteral("ok") : request.FirstButton;

    // Modal over the main window (the browser's build has no owner); made its child before anything is
    // measured or placed.
    QWidget *owner = browserBuild ? nullptr : DialogOwner();
    SetWindowOwner(this, owner);

    double checkRowHeight = 0;
    double checkWidth = 0;
    text1->hide();
    if (!CheckBoxText.isEmpty()) {
        DoNotShowB->setText(CheckBoxText);
        text1->setText(CheckBoxText);
        text1->adjustSize();
        checkWidth = WidthTw(text1) + Across(rules.checkMargin);
        ResizeTw(DoNotShowB, checkWidth, PixelsToTwipsY(DoNotShowB->sizeHint().height()));
        checkRowHeight = HeightTw(DoNotShowB) + Down(2);
    }

    text1->setText(Message);
    text1->adjustSize();
    const double labelWidth = WidthTw(text1) + Across(rules.messageMargin);
    const double messageWidth = rules.checkWidensMessage ? std::max(labelWidth, checkWidth) : labelWidth;
    // A check-box text longer than the message keeps its own width rather than being cut to the label's.
    const double widestRow = std::max(messageWidth, checkWidth);
    const double messageHeight = HeightTw(text1);

    // Buttons and caption measured in the fonts in use: no caption or title is cut.
    BoxBut->setText(firstButton);
    But2->setText(SecondButton);
    // A button keeps its design width unless its text needs more (the style's own minimum is not a need).
    const auto textWidth = [](const QPushButton *b) { return b->fontMetrics().horizontalAdvance(b->text()) + 16; };
    const double buttonWidth = std::max({Across(rules.buttonWidth), PixelsToTwipsX(textWidth(BoxBut)),
                                         SecondButton.isEmpty() ? 0.0 : PixelsToTwipsX(textWidth(But2))});
    const double buttonHeight = Down(25);
    const double buttonsWidth = (SecondButton.isEmpty() ? 1 : 2) * buttonWidth + Across(15);
    const double captionWidth = PixelsToTwipsX(TitleBarTextWidth(this, caption));

    const double windowWidth = std::max({widestRow + Across(15), buttonsWidth, captionWidth});
    const double windowHeight = messageHeight + buttonHeight + Down(35) + checkRowHeight;
    ResizeTw(this, windowWidth, windowHeight);

    // The layout counts on 27 px of caption and borders; a window manager that frames the window more deeply
    // would cut the buttons and the check box: the inner area keeps room for them.
    const double buttonTop = windowHeight - buttonHeight - Down(27) - checkRowHeight;
    const int innerNeeded = TwipsToPixelsY(buttonTop + buttonHeight + Down(8) + checkRowHeight);
    if (height() < innerNeeded)
        resize(width(), innerNeeded);

    ResizeTw(BoxBut, buttonWidth, buttonHeight);
    const bool twoButtons = !SecondButton.isEmpty();
    if (twoButtons) {
        ResizeTw(But2, buttonWidth, buttonHeight);
        But2->setVisible(true);
    }

    if (request.Left > 0)
        MoveTw(this, request.Left, request.Top);
    else
        CentreOnScreen(this);

    MoveTw(text1, Across(5), Down(5), messageWidth, messageHeight);

    if (twoButtons) {
        MoveTw(BoxBut, windowWidth / 2 - buttonWidth - Across(4), buttonTop);
        MoveTw(But2, windowWidth / 2 + Across(4), buttonTop);
    } else {
        MoveTw(BoxBut, (windowWidth - buttonWidth) / 2, buttonTop);
    }

    if (!CheckBoxText.isEmpty()) {
        MoveTw(DoNotShowB, Across(5), windowHeight - checkRowHeight - Down(25), std::max(WidthTw(text1), checkWidth),
               HeightTw(DoNotShowB));
        DoNotShowB->setVisible(true);
    }

    const Qt::Alignment horizontal = request.Alignment == QLatin1String("left") ? Qt::AlignLeft
        : request.Alignment == QLatin1String("right")                           ? Qt::AlignRight
                                                                        : Qt::AlignHCenter;
    text1->setAlignment(horizontal | Qt::AlignVCenter);

    if (browserBuild || !request.NoBeep)
        Beep();

    text1->setVisible(true);
    BoxBut->setText(firstButton);
    setWindowTitle(caption);

    ShowModal(this, owner);
}

void MsgFormWindow::BoxBut_Click()
{
    StoreCheckState();
    StoreAnswer(BoxBut, QStringLiteral("yes"));
    accept();
    Forget();
}

void MsgFormWindow::But2_Click()
{
    StoreCheckState();
    StoreAnswer(But2, QStringLiteral("no"));
    accept();
    Forget();
}

void MsgFormWindow::reject()
{
    StoreCheckState();
    QDialog::reject();
    Forget();
}

void MsgFormWindow::closeEvent(QCloseEvent *event)
{
    StoreCheckState();
    QDialog::closeEvent(event);
}

void MsgFormWindow::StoreCheckState()
{
    MsgBoxCheckState = DoNotShowB->isChecked() ? 1 : 0;
}

void MsgFormWindow::StoreAnswer(const QPushButton *button, const QString &quilleryAnswer)
{
    MsgBoxAnswer = build == MsgBoxBuild::Shelfrove ? button->text() : quilleryAnswer;
}

void MsgFormWindow::Forget()
{
    if (g_msgForm.existing() == this) {
        g_msgForm.forget(this);
        deleteLater();
    }
}

MsgFormWindow *MsgForm()
{
    return g_msgForm.instance();
}

void MyMsgBox(const MsgBoxRequest &request)
{
    MsgForm()->MyMsgBox(request);
}

void MyMsgBox(const QString &Message, const QString &Caption, const QString &FirstButton, const QString &,
              const QString &Alignment, float Left, float Top, const QString &SecondButton, const QString &CheckBoxText,
              int, int NoBeep, const QString &TextColor)
{
    MyMsgBox(MsgBoxRequest{Message, Caption, FirstButton, Alignment, Left, Top, SecondButton, CheckBoxText, NoBeep != 0,
                           TextColor});
}
