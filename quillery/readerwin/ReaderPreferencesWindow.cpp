/*
 * Keeps the reader preferences window in step with the reader's settings globals. The constructor
 * lays out fixed-pixel groups, loads the globals into the fields and wires every control. "apply"
 * reads the margin, zoom and line-height fields into the globals, and "default" writes the
 * defaults back to both the globals and the fields. Each path then re-lays out the screen through
 * afterLookChange. The alarm hour and minute fields are normalised on every text change, and the
 * spinners feed those same handlers. The check boxes act through the event filter on a mouse
 * release, and closeEvent saves the remaining choices.
 */
#include "quillery/readerwin/ReaderPreferencesWindow.h"

#include "platform/forms/TextFit.h"
#include "platform/sound/Sound.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookSizePresets.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/find/VbNumber.h"
#include "quillery/reader/ReaderLook.h"
#include "quillery/reader/ReaderScreen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QToolButton>

namespace {

// Zoom outside 1..4 makes stepZoom beep and is clamped by apply.
constexpr int LowestZoom = 1, HighestZoom = 4;
// Line heights typed outside 80..500 are clamped by apply.
constexpr int LowestLineHeight = 80, HighestLineHeight = 500;
// The spinners may reach 24 and 60. The change handlers then roll these over to "00".
constexpr int LastHour = 24, LastMinute = 60;

// A typed number: its leading numeric part, whole with halves to even; 0 when there is none.
int TypedNumber(const QString &text)
{
    int value = 0;
    // When RoundToInt32 reports failure, the result is 0 as well.
    return RoundToInt32(LeadingNumber(text), value) ? value : 0;
}

int DigitValue(const QString &text, qsizetype at)
{
    // The single character at `at`, read as a number. A position outside the text or a non-digit
    // gives 0.
    return at >= 0 && at < text.size() ? TypedNumber(text.mid(at, 1)) : 0;
}

// The spinner's value a field gives: a leading "0" counts only the last character.
int SpinnerValueOf(const QString &text)
{
    // With "07" this gives 7 (the last character only). "0" gives 0 and "" gives 0. "23", with no
    // leading zero, is read whole as 23.
    return text.startsWith(u'0') ? DigitValue(text, text.size() - 1) : TypedNumber(text);
}

// The caption sits at x 6, 3 pixels lower than the field, and the field sits at x 82. `maxLength`
// limits what can be typed into it.
QLineEdit *Field(QWidget *parent, const QString &caption, int top, int maxLength)
{
    (new QLabel(caption, parent))->setGeometry(6, top + 3, 74, 16);
    auto *box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    box->setGeometry(82, top, 34, 20);
    return box;
}

QToolButton *Arrow(QWidget *parent, Qt::ArrowType type, QRect place)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    button->setGeometry(place);
    return button;
}

// When the field already shows the value, setText is skipped. setText would otherwise clear its
// undo history and move the cursor.
void SetIfDifferent(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

ReaderPreferencesWindow::ReaderPreferencesWindow(ReaderScreen &s, const ReaderPreferencesSetup &setupIn, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , screen(s)
    , setup(setupIn)
{
    setWindowTitle(QStringLiteral("reader preferences"));
    // The third group lies beyond the client area's right edge.
    auto *page = new QGroupBox(QStringLiteral(" page view "), this);
    // All geometry is in fixed pixels inside each group.
    page->setGeometry(2, 0, 138, 124);
    LeftMarT = Field(page, QStringLiteral("left margins"), 16, 3);
    RightMarT = Field(page, QStringLiteral("right margins"), 37, 3);
    TopMarT = Field(page, QStringLiteral("top margins"), 58, 3);
    LineHeightT = Field(page, QStringLiteral("line height"), 79, 3);
    ZoomValT = Field(page, QStringLiteral("zoom"), 100, 1);
    ZoomValT->setGeometry(82, 100, 20, 20);
    zoomUp = Arrow(page, Qt::UpArrow, {103, 100, 14, 10});
    zoomDown = Arrow(page, Qt::DownArrow, {103, 110, 14, 10});

    auto *window = new QGroupBox(QStringLiteral(" window "), this);
    window->setGeometry(142, 0, 156, 124);
    (new QLabel(QStringLiteral("size"), window))->setGeometry(4, 19, 26, 16);
    BookSizeB = new QComboBox(window);
    BookSizeB->setEditable(true);
    BookSizeB->setGeometry(30, 16, 100, 20);
    UserSizeB = new QPushButton(QStringLiteral("s"), window);
    UserSizeB->setGeometry(132, 16, 20, 20);
    (new QLabel(QStringLiteral("go to link"), window))->setGeometry(4, 41, 60, 16);
    LinkGoB = new QComboBox(window);
    LinkGoB->setEditable(true);
    LinkGoB->addItems({QStringLiteral("single click"), QStringLiteral("triple click")});
    LinkGoB->setGeometry(64, 38, 88, 20);
    ShowProgressB = new QCheckBox(QStringLiteral("show progress"), window);
    ShowProgressB->setGeometry(4, 60, 130, 18);
    (new QLabel(QStringLiteral("progress color"), window))->setGeometry(4, 81, 90, 16);
    SetProgressColorB = new QPushButton(window);
    SetProgressColorB->setGeometry(100, 80, 40, 18);
    AlarmB = new QCheckBox(QStringLiteral("alarm"), window);
    AlarmB->setGeometry(4, 102, 58, 18);
    AlarmHourT = new QLineEdit(window);
    AlarmHourT->setMaxLength(2);
    AlarmHourT->setGeometry(62, 101, 24, 20);
    hourUp = Arrow(window, Qt::UpArrow, {86, 101, 12, 10});
    hourDown = Arrow(window, Qt::DownArrow, {86, 111, 12, 10});
    AlarmMinT = new QLineEdit(window);
    AlarmMinT->setMaxLength(2);
    AlarmMinT->setGeometry(102, 101, 24, 20);
    minuteUp = Arrow(window, Qt::UpArrow, {126, 101, 12, 10});
    minuteDown = Arrow(window, Qt::DownArrow, {126, 111, 12, 10});

    ApplyB = new QPushButton(QStringLiteral("apply"), this);
    ApplyB->setGeometry(2, 126, 96, 22);
    DefaultB = new QPushButton(QStringLiteral("default"), this);
    DefaultB->setGeometry(101, 126, 96, 22);
    HelpB = new QPushButton(QStringLiteral("help"), this);
    HelpB->setGeometry(200, 126, 98, 22);

    // This group starts at x 310, beyond the fixed width of 300, and is hidden. Its controls still
    // carry values: closeEvent saves HyphenateBookOnLoadB.
    auto *input = new QGroupBox(QStringLiteral(" input options "), this);
    input->setGeometry(310, 0, 120, 124);
    HyphenateBookOnLoadB = new QCheckBox(QStringLiteral("hyphenate book on load"), input);
    BookSizeTypeB = new QComboBox(input);
    BookSizeTypeB->setEditable(true);
    BookSizeTypeB->addItems({QStringLiteral("logical"), QStringLiteral("physical")});
    input->hide();
    setFixedSize(300, 149); // the captions of the window group need more room than the twips gave

    // Load: the values of the book and of this run.
    InitBookSizePresets();
    // The preset names have to be loaded before SelectBookSizePresetName can pick one of them.
    BookSizeB->addItems(BookSizeNames);
    // Fitted once the lists hold their items.
    FitControlsToText(this);
    LeftMarT->setText(QString::number(ReaderLeftMargin));
    RightMarT->setText(QString::number(ReaderRightMargin));
    TopMarT->setText(QString::number(ReaderTopMargin));
    ZoomValT->setText(QString::number(ReaderZoom));
    LineHeightT->setText(QString::number(ReaderLineHeight));
    // The combo box is editable, so a saved mode that is not one of its two items is still shown
    // as typed.
    LinkGoB->setCurrentText(LinkFollowMode);
    SelectBookSizePresetName();
    // The handlers are connected before the alarm fields are filled. A stored "7" therefore shows
    // as "07", and a stored hour "24" shows as "00".
    connect(AlarmHourT, &QLineEdit::textChanged, this, &ReaderPreferencesWindow::hourChanged);
    connect(AlarmMinT, &QLineEdit::textChanged, this, &ReaderPreferencesWindow::minuteChanged);
    // The setting is stored inverted: the box is ticked when the reading progress is not hidden.
    ShowProgressB->setChecked(!SwitchOn(HideReadingProgress));
    AlarmB->setChecked(SwitchOn(AlarmOn));
    AlarmHourT->setText(AlarmHour);
    AlarmMinT->setText(AlarmMinute);
    HyphenateBookOnLoadB->setChecked(SwitchOn(HyphenateBookOnLoad));

    // The filter casts what it watches to QCheckBox. It must therefore be installed on check boxes
    // only.
    for (QCheckBox *box : {ShowProgressB, AlarmB, HyphenateBookOnLoadB})
        box->installEventFilter(this);
    connect(ApplyB, &QPushButton::clicked, this, &ReaderPreferencesWindow::apply);
    connect(DefaultB, &QPushButton::clicked, this, &ReaderPreferencesWindow::reset);
    connect(HelpB, &QPushButton::clicked, this, [this] {
        if (setup.help)
            setup.help();
    });
    connect(zoomUp, &QToolButton::clicked, this, [this] { stepZoom(1); });
    connect(zoomDown, &QToolButton::clicked, this, [this] { stepZoom(-1); });
    connect(hourUp, &QToolButton::clicked, this, [this] { stepHour(1); });
    connect(hourDown, &QToolButton::clicked, this, [this] { stepHour(-1); });
    connect(minuteUp, &QToolButton::clicked, this, [this] { stepMinute(1); });
    connect(minuteDown, &QToolButton::clicked, this, [this] { stepMinute(-1); });
    // Choosing a size applies it to the main window at once, without waiting for "apply".
    connect(BookSizeB, &QComboBox::textActivated, this,
            [this](const QString &name) { ApplyBookSizePreset(setup.mainWindow, name); });
    // The user preset's name is shown only when the size window reports that it resized the main
    // window.
    connect(UserSizeB, &QPushButton::clicked, this, [this] {
        if (setup.showUserSize && setup.showUserSize(this))
            BookSizeB->setCurrentText(UserPresetName);
    });
    // The link mode is taken over as soon as it is chosen. closeEvent stores it again from the
    // box's text.
    connect(LinkGoB, &QComboBox::textActivated, this, [](const QString &mode) { LinkFollowMode = mode; });
    connect(SetProgressColorB, &QPushButton::clicked, this, [this] {
        if (setup.showColourPicker)
            setup.showColourPicker();
    });
}

void ReaderPreferencesWindow::placeAt(QPoint point)
{
    // The main window's screen is preferred. Without a main window, this window's own screen is
    // used.
    const QScreen *shown = setup.mainWindow ? setup.mainWindow->screen() : QWidget::screen();
    QRect place(point, frameGeometry().size());
    if (shown) {
        const QRect area = shown->availableGeometry();
        // Right and bottom are clamped before left and top, so a window larger than the area keeps
        // its top-left corner inside it. For example, with an area from 0 to 1919, x 1800 and
        // width 300, right 2099 becomes 1919 and left becomes 1620.
        place.moveRight(std::min(place.right(), area.right()));
        place.moveBottom(std::min(place.bottom(), area.bottom()));
        place.moveLeft(std::max(place.left(), area.left()));
        place.moveTop(std::max(place.top(), area.top()));
    }
    move(place.topLeft());
}

void ReaderPreferencesWindow::SelectBookSizePresetName()
{
    // Without a main window, the box keeps whatever text it shows.
    if (setup.mainWindow)
        BookSizeB->setCurrentText(BookSizePresetNameFor(setup.mainWindow->isMaximized(), setup.mainWindow->size()));
}

void ReaderPreferencesWindow::stepZoom(int direction)
{
    // An empty or non-numeric field counts as 0, so "up" from it gives 1. At 4, "up" beeps and
    // leaves the field unchanged.
    const int next = TypedNumber(ZoomValT->text()) + direction;
    if (next < LowestZoom || next > HighestZoom) {
        Beep();
        return;
    }
    ZoomValT->setText(QString::number(next));
}

// The spinners are bound to their fields: they step from what the field shows, within their range.
void ReaderPreferencesWindow::stepHour(int direction)
{
    // "09" plus one gives "10". "23" plus one gives "24", which hourChanged at once shows as "00".
    // "00" minus one gives -1, which is ignored without a beep, unlike zoom.
    const int next = SpinnerValueOf(AlarmHourT->text()) + direction;
    if (next >= 0 && next <= LastHour)
        AlarmHourT->setText(QString::number(next));
}

void ReaderPreferencesWindow::stepMinute(int direction)
{
    // "59" plus one gives "60", and minuteChanged turns that into "00" with the hour carried.
    const int next = SpinnerValueOf(AlarmMinT->text()) + direction;
    if (next >= 0 && next <= LastMinute)
        AlarmMinT->setText(QString::number(next));
}

// Each replacement runs the field's own normalisation at once (textChanged is synchronous),
// so the steps below read the fields anew.
void ReaderPreferencesWindow::hourChanged()
{
    // A "24" is kept only on the one call after a minute rollover set the flag. Every call clears
    // the flag at its end, the nested calls its own setText makes included.
    if (!keepTwentyFour && AlarmHourT->text() == QLatin1String("24"))
        AlarmHourT->setText(QStringLiteral("00"));
    // A lone digit is padded, so "7" becomes "07".
    if (AlarmHourT->text().size() == 1)
        AlarmHourT->setText(QLatin1Char('0') + AlarmHourT->text());
    keepTwentyFour = false;
}

void ReaderPreferencesWindow::minuteChanged()
{
    if (AlarmMinT->text() == QLatin1String("60")) {
        // The hour as it stood: the minute's own normalisation below would turn a "24" into "00" first.
        const QString hour = AlarmHourT->text();
        AlarmMinT->setText(QStringLiteral("00"));
        // An hour of "24" can only be here when the flag let it stand. It wraps to "00".
        if (hour == QLatin1String("24")) {
            AlarmHourT->setText(QStringLiteral("00"));
        } else if (DigitValue(hour, 0) != 0) {
            AlarmHourT->setText(QString::number(TypedNumber(hour) + 1));
        } else {
            // A leading zero counts only the last digit: "09" becomes "10" and "05" becomes "06".
            // An empty hour gives last 0 and becomes "01".
            const int last = DigitValue(hour, hour.size() - 1);
            AlarmHourT->setText(last == 9 ? QStringLiteral("10") : QLatin1Char('0') + QString::number(last + 1));
        }
        // The flag outlives this call. The next hour change that shows "24" keeps it.
        keepTwentyFour = true;
    }
    // Whatever the minute, an hour of "24" is shown as "00" here and the flag is set.
    if (AlarmHourT->text() == QLatin1String("24")) {
        AlarmHourT->setText(QStringLiteral("00"));
        keepTwentyFour = true;
    }
    // A lone minute digit is padded, so "5" becomes "05".
    if (AlarmMinT->text().size() == 1)
        AlarmMinT->setText(QLatin1Char('0') + AlarmMinT->text());
}

void ReaderPreferencesWindow::afterLookChange()
{
    // Shared by "apply" and "default". It shows and lays out the progress bars, restarts the
    // temporal bookmark timer and gives the keyboard back to the book view.
    screen.progressBar().ShowProgressBars(QStringLiteral("show"));
    screen.progressBar().LayoutProgressBars();
    screen.StartTemporalBookmarkTimer();
    screen.view().setFocus();
}

void ReaderPreferencesWindow::apply()
{
    // Margins are not clamped. The typed number is cut to 16 bits.
    ReaderLeftMargin = qint16(TypedNumber(LeftMarT->text()));
    ReaderRightMargin = qint16(TypedNumber(RightMarT->text()));
    ReaderTopMargin = qint16(TypedNumber(TopMarT->text()));
    // Zoom and line height are clamped, and the fields are rewritten to show the value that took
    // effect. For example, zoom "9" becomes 4 and line height "50" becomes 80.
    ReaderZoom = std::clamp(TypedNumber(ZoomValT->text()), LowestZoom, HighestZoom);
    SetIfDifferent(ZoomValT, QString::number(ReaderZoom));
    ReaderLineHeight = qint16(std::clamp(TypedNumber(LineHeightT->text()), LowestLineHeight, HighestLineHeight));
    SetIfDifferent(LineHeightT, QString::number(ReaderLineHeight));
    screen.SetTemporalBookmark();
    screen.ApplyReaderPreferences(false);
    afterLookChange();
}

void ReaderPreferencesWindow::reset()
{
    ReaderLeftMargin = DefaultReaderLeftMargin;
    ReaderRightMargin = DefaultReaderRightMargin;
    ReaderTopMargin = DefaultReaderTopMargin;
    ReaderZoom = DefaultReaderZoom;
    ReaderLineHeight = DefaultReaderLineHeight;
    LeftMarT->setText(QString::number(ReaderLeftMargin));
    RightMarT->setText(QString::number(ReaderRightMargin));
    TopMarT->setText(QString::number(ReaderTopMargin));
    ZoomValT->setText(QString::number(ReaderZoom));
    LineHeightT->setText(QString::number(ReaderLineHeight));
    // Besides the page values, "default" also restores the text, background and progress colours
    // and shows the progress bars. It leaves the alarm, the link mode and hyphenation untouched.
    ReaderTextColor = DefaultReaderTextColor;
    ReaderBackColor = DefaultReaderBackColor;
    ProgressBarColor = DefaultProgressBarColor;
    ProgressBackColor = DefaultProgressBackColor;
    HideReadingProgress = 0;
    // The box is ticked to match HideReadingProgress = 0. setChecked does not pass through the
    // event filter, so checkReleased does not run.
    ShowProgressB->setChecked(true);
    screen.SetTemporalBookmark();
    screen.ApplyReaderPreferences(true);
    afterLookChange();
}

void ReaderPreferencesWindow::checkReleased(QCheckBox *box)
{
    if (box == ShowProgressB) {
        // 0 means shown and -1 means hidden, the same values closeEvent writes.
        HideReadingProgress = box->isChecked() ? 0 : -1;
        screen.progressBar().ShowProgressBars(QLatin1String(box->isChecked() ? "show" : "hide"));
    } else if (box == AlarmB) {
        AlarmOn = box->isChecked() ? 1 : 0;
        screen.progressBar().ShowProgressBars(QStringLiteral("show")); // the picture shows with shown bars only
    } else if (box == HyphenateBookOnLoadB) {
        HyphenateBookOnLoad = box->isChecked() ? 1 : 0;
    }
}

bool ReaderPreferencesWindow::eventFilter(QObject *watched, QEvent *e)
{
    // A release over the box: its tick changes first, then the choice is taken over.
    if (e->type() == QEvent::MouseButtonRelease) {
        auto *box = static_cast<QCheckBox *>(watched);
        // The filter is removed while the release is re-sent, so the release reaches the box's own
        // handler instead of coming back here. Returning true afterwards keeps the original
        // release from being delivered a second time.
        box->removeEventFilter(this);
        QCoreApplication::sendEvent(box, e);
        box->installEventFilter(this);
        // The tick has already changed when this reads isChecked.
        checkReleased(box);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void ReaderPreferencesWindow::closeEvent(QCloseEvent *e)
{
    // Only these choices are saved on close. Margins, line height and zoom typed but not applied
    // are not taken over.
    LinkFollowMode = LinkGoB->currentText();
    HideReadingProgress = ShowProgressB->isChecked() ? 0 : -1;
    AlarmOn = AlarmB->isChecked() ? 1 : 0;
    AlarmHour = AlarmHourT->text();
    AlarmMinute = AlarmMinT->text();
    HyphenateBookOnLoad = HyphenateBookOnLoadB->isChecked() ? 1 : 0;
    // Any help viewer opened from this window is closed with it.
    if (setup.closeHelp)
        setup.closeHelp();
    screen.view().setFocus();
    e->accept();
}
