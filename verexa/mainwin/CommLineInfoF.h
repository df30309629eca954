// The small report window of a command-line validation.
#pragma once

#include <QDialog>

class QLabel;

namespace verexa {

class CommLineInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CommLineInfoWindow(QWidget *parent = nullptr);
    // Shows the message centred; modal waits until the window is closed.
    void ShowActionReport(const QString &message, const QString &caption, bool modal, bool topmost);

    QLabel *ReportL = nullptr;
};

CommLineInfoWindow *CommLineInfoF();
void UnloadCommLineInfoF();

} // namespace verexa
