#pragma once

#include <QDialog>

class QLabel;

// The about window: the logo and the date of the program's last update.
class QLYAboutFWindow : public QDialog
{
    Q_OBJECT

public:
    QLYAboutFWindow();

    QLabel *ImgLogo = nullptr;
    QLabel *UpdateL = nullptr;

    void Form_Load();
};

QLYAboutFWindow *QLYAboutF();

// Shows the about window modally over the main window.
void ShowAboutWindow();
