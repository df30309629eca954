#include "tallyquest/windows/TallyquestMain.h"

#include "quillery/core/AppTitle.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tallyquest"));
    AppTitle = QStringLiteral("Tallyquest"); // the caption of the shared windows' messages
    Main(app.arguments().mid(1));
    return app.exec();
}
