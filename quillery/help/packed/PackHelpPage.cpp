// Packs a help page into a compressed Leafwright book file, the form in which the packed help pages ship:
//     pack_help_page <page.htm> <book.html0> <title> <language>
#include "quillery/book/LwBookFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: pack_help_page <page.htm> <book.html0> <title> <language>\n", stderr);
        return 2;
    }
    QFile page(args[1]);
    if (!page.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    LwHeaderFields fields;
    fields.author = QStringLiteral("Quillery");
    fields.title = args[3];
    fields.genre = QStringLiteral("reference");
    fields.language = args[4];
    if (!WriteLwCompressedFile(fields, page.readAll(), args[2], QByteArray())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
