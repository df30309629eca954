#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The program's message box: a message sized to its text, one or two buttons
// and an optional check box, modal over the main window. The answer is left in
// MsgBoxAnswer ("yes" for the first button, "no" for the second, "" when the
// window was closed otherwise) and the check box in MsgBoxCheckState (0 or 1).
class MsgFormWindow : public QDialog
{
    Q_OBJECT

public:
    MsgFormWindow();

    QPushButton *BoxBut = nullptr;
    QLabel *text1 = nullptr;
    QPushButton *But2 = nullptr;
    QCheckBox *DoNotShowB = nullptr;

    // Empty Caption and FirstButton give " Quillery" and "ok". Alignment "left" or
    // "right" (exactly so) aligns the message, anything else centres it. Left and
    // Top (twips) place the window when Left is above 0, else it is centred on the
    // screen. NoBeep 0 beeps first. TextColor is a colour value as a decimal number;
    // a text that is not one shows nothing. SpareText and SpareNumber are unused.
    void MyMsgBox(const QString &Message, const QString &Caption = QString(), const QString &FirstButton = QString(),
                  const QString &SpareText = QString(), const QString &Alignment = QString(), float Left = 0,
                  float Top = 0, const QString &SecondButton = QString(), const QString &CheckBoxText = QString(),
                  int SpareNumber = 0, int NoBeep = 0, const QString &TextColor = QStringLiteral("0"));

    void BoxBut_Click();
    void But2_Click();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void StoreCheckState();
    void Forget();
};

// The message box instance, created on first use and forgotten each time it closes.
MsgFormWindow *MsgForm();

// Shows one message on a fresh message box (see MsgFormWindow::MyMsgBox).
void MyMsgBox(const QString &Message, const QString &Caption = QString(), const QString &FirstButton = QString(),
              const QString &SpareText = QString(), const QString &Alignment = QString(), float Left = 0, float Top = 0,
              const QString &SecondButton = QString(), const QString &CheckBoxText = QString(), int SpareNumber = 0,
              int NoBeep = 0, const QString &TextColor = QStringLiteral("0"));
