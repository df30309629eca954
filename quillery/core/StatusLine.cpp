#include "StatusLine.h"

#include "Form1.h"
#include "FormGeometry.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int HourglassPointer = 11;
constexpr int DefaultPointer = 0;

void SetStatusPanelText(const QString &text)
{
    if (QLabel *panel = Form1()->StatusPanel(QStringLiteral("msg")))
        panel->setText(text);
}

void SetPageBoxShown(bool shown)
{
    QLineEdit *box = Form1()->PageNumB;
    box->setVisible(shown);
    box->repaint();
}

} // namespace

void ShowStatusMessage(const QString &StatusText, bool Hourglass, bool HidePageBox)
{
    if (Hourglass)
        SetScreenMousePointer(HourglassPointer);
    if (HidePageBox)
        SetPageBoxShown(false);
    SetStatusPanelText(StatusText);
}

void EndStatusMessage(const QString &StatusText, bool RestoreCursor, bool ShowPageBox)
{
    SetStatusPanelText(StatusText);
    if (ShowPageBox)
        SetPageBoxShown(true);
    if (RestoreCursor)
        SetScreenMousePointer(DefaultPointer);
}
