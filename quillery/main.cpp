// Quillery: the main window is the start object; its Load event starts the run.
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/StartupChoice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quillery"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    Form1()->Form_Load(JoinCommandLine(arguments));
    return QApplication::exec();
}
