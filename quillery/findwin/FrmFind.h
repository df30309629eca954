// The small find and replace window of a source view: the view's QTextEdit
// searched with whole word and case, from the start or after the selection;
// replace all reports how many replacements it made.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTextEdit;

// True while the window is open (the HTML code viewer does not rebuild its
// source view on activation then).
extern bool FrmFindOpen;

class FrmFindWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FrmFindWindow(QTextEdit *target);

    void cmdFind_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();

    QComboBox *cboFind = nullptr;
    QComboBox *cboReplace = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Finds the find text from `from` and selects it in the target.
    bool findFrom(int from);
    void notFound();

    QTextEdit *TargetBoxRtf;
};

// Shows the window for `richTextBox` (activated, with its texts, when already open).
FrmFindWindow *SearchRtfText(QTextEdit *richTextBox);
