// Shelfrove: the library browser. The browser window's load starts the program and its unload ends it.
#include "shelfrove/browser/BrowserF.h"
#include "shelfrove/browser/WebEnginePane.h"

#include <QApplication>
#include <QWebEngineProfile>

int main(int argc, char **argv)
{
    PrepareWebEngine();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Shelfrove"));
    // The browser window ends the program when it closes; the download manager's window may outlive it.
    QApplication::setQuitOnLastWindowClosed(false);
    WebEnginePane::UseProfile(new QWebEngineProfile(QStringLiteral("Shelfrove"), &app));

    BrowserFWindow *window = BrowserF();
    window->Form_Load(QApplication::arguments().mid(1));
    window->show();
    return QApplication::exec();
}
