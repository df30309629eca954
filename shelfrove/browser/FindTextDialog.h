#pragma once

#include <QDialog>

class BrowserPane;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The small find window over a pane: the text, the direction and whether case matters.
class FindTextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindTextDialog(QWidget *owner);
    // Searches the pane from now on; the window is shown by the caller.
    void SetPane(BrowserPane *pane);

    QLineEdit *FindText = nullptr;
    QRadioButton *UpB = nullptr;
    QCheckBox *MatchCaseB = nullptr;

    void FindNext();

private:
    BrowserPane *pane = nullptr;
};
