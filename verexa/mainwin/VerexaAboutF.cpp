/*
 * Builds the about dialog as one vertical column of read-only fields, notice labels and an OK
 * button that accepts it, and plays the about sound.
 */
#include "verexa/mainwin/VerexaAboutF.h"

#include "verexa/core/VerexaSounds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace verexa {

VerexaAboutWindow::VerexaAboutWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" About Verexa"));
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLineEdit(QStringLiteral("Verexa"), this);
    // Read-only line edits rather than labels let the user select and copy these texts.
    name->setReadOnly(true);
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("(part of Leafwright distribution)"), this));
    layout->addWidget(new QLabel(QStringLiteral("Verexa"), this));
    layout->addWidget(new QLabel(QStringLiteral("(part of Leafwright distribution)"), this));
    layout->addWidget(new QLabel(QStringLiteral("Free to use and to pass on, without warranty of any kind."), this));
    auto *contact = new QLineEdit(QStringLiteral("leafwright@localhost"), this);
    contact->setReadOnly(true);
    layout->addWidget(contact);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
    // The sound starts in the constructor, so it plays when the dialog is created, before it is
    // shown.
    PlaySoundFile(QStringLiteral("About.wav"), false);
}

} // namespace verexa
