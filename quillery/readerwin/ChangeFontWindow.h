#pragma once

// The Change Font window: face, size and weight of the whole book in the mode
// on view, with a one-step undo (an exchange) and an undo of everything since
// the last activation; with text selected in the book it is a palette that
// formats the selection as an edit of the book. The lists and "bold" act on a
// mouse press only, so moving through them with the keyboard changes nothing.
// The user's font list is written back when the window closes.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class ReaderScreen;

struct ChangeFontSetup
{
    QString folder; // where the two list files live
    // The help page of the window; empty for none.
    std::function<void()> help;
    // Closing the window closes the help viewer with it, whatever page it shows.
    std::function<void()> closeHelp;
    // The font dialog: the chosen family, or an empty name when it was cancelled.
    std::function<QString(QWidget *owner)> chooseFont;
    std::function<qint64()> millisecondClock; // empty: a steady clock; tests inject their own
};

// "" and "normal" become "bold"; any other weight ("bold", "700") becomes "normal".
QString ToggledFontWeight(const QString &weight);

class ChangeFontWindow : public QWidget
{
    Q_OBJECT

public:
    ChangeFontWindow(ReaderScreen &screen, const ChangeFontSetup &setup, QWidget *parent = nullptr);

    QLineEdit *Text1;
    QLineEdit *Text2;
    QListWidget *List1;
    QListWidget *List2;
    QCheckBox *Bold;
    QPushButton *AddB;
    QPushButton *RemoveB;
    QPushButton *DefaultB;
    QPushButton *UndoB;
    QPushButton *UndoAllB;
    QPushButton *HelpB;

    // Selects the entries equal to the name (case ignored) and to the size and shows them.
    void SelectFontNameAddSize(const QString &name, const QString &size);
    // Moves beside the main window when it fits on the screen to its right.
    void placeBeside(const QWidget *mainWindow);

    void ApplyFontName();
    void ApplyFontSize();
    void ToggleBold();
    void UndoFontChange();
    void UndoAllFontChanges();
    void RestoreDefaults();
    void AddFont();
    void RemoveFont();
    // Writes the list; false, with the old file kept and the user told, when it cannot.
    bool SaveFontList();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString selectionType() const;
    void activated();
    void ShowCurrentFonts();
    void ShowSelectionFont();
    void applyFace(const QString &face);
    void applySize(const QString &size);
    qint64 now() const;

    ReaderScreen &screen;
    ChangeFontSetup setup;
    QString PrevFontFace, PrevFontSize; // the one-step undo
    QString StartFontFace, StartFontSize; // what the last activation without a selection showed
    int SelectionSizeNumber = 0; // 1..7, the last size chosen for a selection
    QElapsedTimer steady;
    qint64 lastHandover = -1; // when the focus last went back to the book, or -1
};
