#include "shelfrove/help/HelpForm.h"

#include "platform/forms/FormGeometry.h"
#include "platform/web/view/HtmlView.h"
#include "quillery/windows/MsgForm.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<HelpFormWindow> g_helpForm;

} // namespace

HelpFormWindow::HelpFormWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    HelpPane = new HtmlView(this);
    HelpPane->setBrowseMode(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HelpPane);
    resize(TwipsToPixelsX(7000), TwipsToPixelsY(5000));
}

HelpFormWindow *HelpForm()
{
    return g_helpForm;
}

void Show_CurrentHelp(const QString &russianPage, const QString &englishPage, const QString &caption, float width,
                      float height)
{
    const bool russian = Shelfrove::HelpInRussian != 0;
    const QString page = russian ? russianPage : englishPage;
    if (!QFileInfo(page).isFile()) {
        MyMsgBox(russian ? QStringLiteral("помощь по этому разделу отсутствует")
                         : QStringLiteral("quick help on this topic is not available"));
        return;
    }
    if (!g_helpForm)
        g_helpForm = new HelpFormWindow;
    g_helpForm->setWindowTitle(caption);
    if (width > 0 && height > 0)
        g_helpForm->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
    if (!g_helpForm->HelpPane->Navigate(page))
        g_helpForm->HelpPane->Navigate(QStringLiteral("file:///") + page);
    g_helpForm->show();
    g_helpForm->raise();
}
