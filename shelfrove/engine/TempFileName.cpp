#include "shelfrove/engine/TempFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// A digit one time in three, else a letter, upper or lower case with even odds.
QChar RandomFileChar()
{
    QRandomGenerator *random = QRandomGenerator::global();
    if (random->bounded(3) == 0)
        return QChar('0' + random->bounded(10));
    const char letter = char('A' + random->bounded(26));
    return QChar(random->bounded(2) == 0 ? letter : letter + ('a' - 'A'));
}

} // namespace

QString MakeTempFileName()
{
    const QString folder = QDir::tempPath() + QLatin1Char('/');
    for (;;) {
        QString name;
        for (int i = 0; i < 8; ++i)
            name += RandomFileChar();
        const QString path = folder + name + QLatin1String(".tmp");
        if (!QFileInfo::exists(path))
            return path;
    }
}
