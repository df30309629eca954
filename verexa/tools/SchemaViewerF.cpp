#include "verexa/tools/SchemaViewerF.h"

#include "quillery/core/FileOperations.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace verexa {

namespace {
QPointer<SchemaViewerWindow> viewer;
}

SchemaViewerWindow::SchemaViewerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    ShWb = new QPlainTextEdit(this);
    ShWb->setReadOnly(true);
    ShWb->setLineWrapMode(QPlainTextEdit::NoWrap);
    ShWb->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ShWb);
}

void SchemaViewerWindow::ShowShemaInWB(const QString &path)
{
    QFile file(path);
    if (!FileExists(path) || !file.open(QIODevice::ReadOnly))
        return;
    resize(600, 450);
    setWindowTitle(QStringLiteral(" Verexa Schema Viewer: ") + FileOperation(FoFileName, path));
    // The suite's schemas are written in UTF-8.
    ShWb->setPlainText(QString::fromUtf8(file.readAll()));
    show();
    raise();
}

SchemaViewerWindow *SchemaViewerF()
{
    if (!viewer)
        viewer = new SchemaViewerWindow;
    return viewer;
}

void UnloadSchemaViewerF()
{
    delete viewer.data();
}

} // namespace verexa
