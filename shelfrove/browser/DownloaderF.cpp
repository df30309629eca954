/*
 * Hands out one download-manager window, made on first request and deleted when it closes; the
 * drop handler and the help entry take their arguments and do nothing.
 */
#include "shelfrove/browser/DownloaderF.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> g_downloaderF;

} // namespace

QWidget *DownloaderF()
{
    // The QPointer turns null once WA_DeleteOnClose deletes the window, so the next call builds a
    // new one.
    if (!g_downloaderF) {
        g_downloaderF = new QWidget;
        g_downloaderF->setAttribute(Qt::WA_DeleteOnClose);
        g_downloaderF->setWindowTitle(QStringLiteral(" Tovrelay"));
        g_downloaderF->resize(520, 300);
    }
    return g_downloaderF;
}

void Mouth_OLEDragDrop(const QString &)
{
}

void Show_CurrentHelp(const QString &, const QString &, const QString &, float, float)
{
}
