#pragma once

#include "quillery/options/InputOptionsTable.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// Quillery's settings dialog: the import, output and program options, each written to its global as soon
// as its box changes, the title keywords and the book language. "done" keeps the changes, "cancel" takes
// them back, "reload file" keeps them and opens the last book again.
class InputSettingsWindow : public QWidget
{
    Q_OBJECT
public:
    InputSettingsWindow();

    // The control of an option row by its name (QCheckBox, QLineEdit or QComboBox).
    QWidget *control(const QString &name) const { return controls_.value(name); }
    QCheckBox *box(const QString &name) const;
    QLineEdit *field(const QString &name) const;
    QComboBox *combo(const QString &name) const;

    QLineEdit *Text1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
    QPushButton *clear = nullptr;
    QPushButton *DefaultKeyWordsB = nullptr;
    QPushButton *DoneB = nullptr;
    QPushButton *CancelB = nullptr;
    QPushButton *ReloadB = nullptr;
    QPushButton *DefaultB = nullptr;
    QPushButton *HelpB = nullptr;
    QPushButton *MsWordCheckB = nullptr;
    QPushButton *SetColorsB = nullptr;
    QPushButton *SetPathB = nullptr;
    QPushButton *SetIconsB = nullptr;

    // Takes the options as they are now: the snapshot for "cancel" and every control.
    void PrepareToShow();
    void ShowOptionsInDialog();
    void StoreDialogOptions();
    void EnableOptionGroups();

    void Done_Click();
    void Cancel_Click();
    void Reload_Click();
    void Default_Click();
    void Help_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void BoxClicked(const InputOptionRow &row, bool checked);
    void BoxReleased(const InputOptionRow &row, bool checked);
    void CloseAndDestroy();

    QHash<QString, QWidget *> controls_;
    InputOptionValues snapshot_;
    QObject *mouseReleaseOn_ = nullptr; // the box whose mouse release is being handled
};

// The dialog's one instance, created on first use.
InputSettingsWindow &InputSettingsF();
bool InputSettingsFExists();
// Shows the dialog modeless, refreshed from the options when it was not on screen.
void ShowInputSettings(QWidget *mainWindow);
// The main window's closing: closes the dialog when it exists, storing nothing.
void UnloadInputSettingsF();
