#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// One message for the message box, by name: empty Caption and FirstButton give
// a blank and the program's title (" Quillery") and "ok"; Alignment "left" or "right" (exactly so) aligns the
// message, anything else centres it; Left and Top (twips) place the window when
// Left is above 0, else it is centred on the screen; NoBeep keeps it silent;
// TextColor is a colour value as a decimal number, and a text that is not one
// shows nothing.
struct MsgBoxRequest
{
    QString Message{};
    QString Caption{};
    QString FirstButton{};
    QString Alignment{};
    float Left = 0;
    float Top = 0;
    QString SecondButton{};
    QString CheckBoxText{};
    bool NoBeep = false;
    QString TextColor = QStringLiteral("0");
};

// The library browser links an older build of the window, chosen once at its start: it answers with the
// clicked button's caption, takes the bare title as caption, lays out 8 px margins and 50 px buttons, always
// beeps, keeps red text on light yellow whatever TextColor says and has no owner window.
enum class MsgBoxBuild
{
    Quillery,
    Shelfrove,
};
inline MsgBoxBuild MessageBoxBuild = MsgBoxBuild::Quillery;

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

    void MyMsgBox(const MsgBoxRequest &request);

    void BoxBut_Click();
    void But2_Click();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void StoreCheckState();
    void StoreAnswer(const QPushButton *button, const QString &quilleryAnswer);
    void Forget();

    MsgBoxBuild build = MessageBoxBuild;
};

// The message box instance, created on first use and forgotten each time it closes.
MsgFormWindow *MsgForm();

// Shows one message on a fresh message box.
void MyMsgBox(const MsgBoxRequest &request);
// The same by position; NoBeep 0 beeps first, SpareText and SpareNumber are unused.
void MyMsgBox(const QString &Message, const QString &Caption = QString(), const QString &FirstButton = QString(),
              const QString &SpareText = QString(), const QString &Alignment = QString(), float Left = 0, float Top = 0,
              const QString &SecondButton = QString(), const QString &CheckBoxText = QString(), int SpareNumber = 0,
              int NoBeep = 0, const QString &TextColor = QStringLiteral("0"));
