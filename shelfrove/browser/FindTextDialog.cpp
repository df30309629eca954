/*
 * Builds the find window: a text field, up and down choices with down preselected, match case, and
 * a default "find next" button so Enter searches. FindNext hands the text and options to the pane
 * that the last SetPane call gave.
 */
#include "shelfrove/browser/FindTextDialog.h"

#include "shelfrove/browser/BrowserPane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FindTextDialog::FindTextDialog(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Find"));
    FindText = new QLineEdit(this);
    UpB = new QRadioButton(QStringLiteral("up"), this);
    auto *downB = new QRadioButton(QStringLiteral("down"), this);
    downB->setChecked(true);
    MatchCaseB = new QCheckBox(QStringLiteral("match case"), this);
    auto *findB = new QPushButton(QStringLiteral("find next"), this);
    findB->setDefault(true);
    auto *closeB = new QPushButton(QStringLiteral("close"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("find:"), this), 0, 0);
    grid->addWidget(FindText, 0, 1, 1, 2);
    grid->addWidget(findB, 0, 3);
    grid->addWidget(UpB, 1, 1);
    grid->addWidget(downB, 1, 2);
    grid->addWidget(closeB, 1, 3);
    grid->addWidget(MatchCaseB, 2, 1, 1, 2);
    connect(findB, &QPushButton::clicked, this, &FindTextDialog::FindNext);
    connect(closeB, &QPushButton::clicked, this, &QDialog::close);
}

void FindTextDialog::SetPane(BrowserPane *searched)
{
    pane = searched;
}

void FindTextDialog::FindNext()
{
    // Nothing happens before a pane is set or while the text is empty. An unchecked UpB means
    // search down.
    if (pane && !FindText->text().isEmpty())
        pane->FindText(FindText->text(), UpB->isChecked(), MatchCaseB->isChecked());
}
