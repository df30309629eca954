#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A resizable window with a scrollable text, for messages too long or too
// list-like for the message box. Not modal; it stays until the user closes it.
class MsgFormTextFWindow : public QWidget
{
    Q_OBJECT

public:
    MsgFormTextFWindow();

    QPlainTextEdit *MsgTxt = nullptr;

    // Empty Caption gives a blank and the program's title. The window goes to Left, Top (twips) when
    // both are above 0, else it is centred on the screen. OnMainWindow keeps it
    // above the main window. A second call reuses the open window.
    void MyMsgText(const QString &MsgText, const QString &Caption, float Left, float Top, bool OnMainWindow,
                   bool WithBeep);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

MsgFormTextFWindow *MsgFormTextF();

// The waiting window: a caption and the report label, both set by the caller,
// centred on the main window when it is made. The caller unloads it.
class SpellInfoFWindow : public QWidget
{
    Q_OBJECT

public:
    SpellInfoFWindow();
    QLabel *SpellReport = nullptr;
    void Form_Load();
};

SpellInfoFWindow *SpellInfoF();
void UnloadSpellInfoF();

// An information window with a message, a second line and a "cancel" button;
// InfoBoxCanceled tells whether the button closed it.
class InfoBoxFWindow : public QWidget
{
    Q_OBJECT

public:
    InfoBoxFWindow();
    QLabel *InfoL = nullptr;
    QLabel *Info2L = nullptr;
    QPushButton *CancelB = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool canceled_ = false;
};

InfoBoxFWindow *InfoBoxF();
void UnloadInfoBoxF();
