#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Downloader Settings": the output folder, the proxy and the hide flag. Loaded from the settings, it stores
// them back on "ok", which refuses an output folder that does not exist; "browse" and "default" store at once;
// the close box drops what was typed.
class DownSetDialog : public QDialog
{
    Q_OBJECT
public:
    DownSetDialog();

    QLineEdit *OutPathB = nullptr;
    QPushButton *BrowseB = nullptr;
    QComboBox *ServerTypeB = nullptr;
    QLineEdit *ProxyB = nullptr;
    QLineEdit *PortB = nullptr;
    QLineEdit *UserNameB = nullptr;
    QLineEdit *PasswordB = nullptr;
    QCheckBox *HideWin = nullptr;
    QPushButton *defaultB = nullptr;
    QPushButton *ok = nullptr;

    void BrowseB_Click();
    void default_Click();
    void ok_Click();

private:
    void Form_Load();
    void StoreBoxes();
};

// The dialog's one instance, created and loaded hidden on first use, released when it closes.
DownSetDialog *DownSet();
// Closes and releases the instance when there is one.
void UnloadDownSet();
