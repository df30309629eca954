#pragma once

// The reader preferences window: margins, line height and zoom of the reader
// view (taken over by "apply" or "default" only), the book size, the way links
// are followed, the progress bars and their colour, and the alarm time the
// progress bar's alarm picture shows. The check boxes answer a mouse release
// only, so the keyboard changes them without effect until the window closes,
// when link mode, progress bars, alarm and hyphenation are kept.

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class ReaderScreen;

struct ReaderPreferencesSetup
{
    QWidget *mainWindow = nullptr;
    std::function<void()> showColourPicker; // for the progress bar's colour
    std::function<void()> help;
    std::function<void()> closeHelp; // the help viewer goes with the window
    // Opens the user book-size window over this one; true when it resized the main window.
    std::function<bool(QWidget *preferences)> showUserSize;
};

class ReaderPreferencesWindow : public QWidget
{
    Q_OBJECT

public:
    ReaderPreferencesWindow(ReaderScreen &screen, const ReaderPreferencesSetup &setup, QWidget *parent = nullptr);

    QLineEdit *LeftMarT;
    QLineEdit *RightMarT;
    QLineEdit *TopMarT;
    QLineEdit *LineHeightT;
    QLineEdit *ZoomValT;
    QToolButton *zoomUp;
    QToolButton *zoomDown;
    QComboBox *BookSizeB;
    QPushButton *UserSizeB;
    QComboBox *LinkGoB;
    QCheckBox *ShowProgressB;
    QPushButton *SetProgressColorB;
    QCheckBox *AlarmB;
    QLineEdit *AlarmHourT;
    QToolButton *hourUp;
    QToolButton *hourDown;
    QLineEdit *AlarmMinT;
    QToolButton *minuteUp;
    QToolButton *minuteDown;
    QPushButton *ApplyB;
    QPushButton *DefaultB;
    QPushButton *HelpB;
    // Outside the client area: kept, never seen.
    QCheckBox *HyphenateBookOnLoadB;
    QComboBox *BookSizeTypeB;

    // Opened at `point` of the main window (the last right click), kept on the screen.
    void placeAt(QPoint point);
    // The preset name the main window's size matches.
    void SelectBookSizePresetName();

    void apply();
    void reset();
    void stepZoom(int direction);
    void stepHour(int direction);
    void stepMinute(int direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void hourChanged();
    void minuteChanged();
    void checkReleased(QCheckBox *box);
    void afterLookChange();

    ReaderScreen &screen;
    ReaderPreferencesSetup setup;
    bool keepTwentyFour = false; // the hour field keeps one "24" after a minute rolled over
};
