#include "quillery/mainwin/ToolFloatWindow.h"

#include <QLabel>
#include <QPointer>

namespace {

QPointer<ToolFloatFWindow> g_toolFloat;

constexpr int InitialWidthPx = 120;
constexpr int InitialHeightPx = 400;

} // namespace

ToolFloatFWindow::ToolFloatFWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("ToolFloatF"));
    setWindowTitle(QStringLiteral("Tools"));
    resize(InitialWidthPx, InitialHeightPx);
    ElNameL = new QLabel(this);
    ElNameL->setObjectName(QStringLiteral("ElNameL"));
    ElNameL->setGeometry(0, 0, InitialWidthPx, ElNameL->sizeHint().height());
}

ToolFloatFWindow *ToolFloatF(QWidget *owner)
{
    if (!g_toolFloat)
        g_toolFloat = new ToolFloatFWindow(owner);
    return g_toolFloat;
}

bool ToolFloatFLoaded()
{
    return !g_toolFloat.isNull();
}

void UnloadToolFloatF()
{
    delete g_toolFloat.data();
}
