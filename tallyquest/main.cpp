#include "tallyquest/windows/TallyquestMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tallyquest"));
    Main(app.arguments().mid(1));
    return app.exec();
}
