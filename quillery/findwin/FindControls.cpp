/*
 * Builds the controls the find windows share, all parented to the given window so that Qt deletes
 * them with it. The three option group boxes get a vertical layout holding their controls. The
 * buttons and the report line get no layout, so the calling window must place them. The returned
 * struct only holds pointers; AddToFrame later appends a window's own controls to one of the
 * frames.
 */
#include "quillery/findwin/FindControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindControls MakeFindControls(QWidget *window, const QString &findCaption, const QString &replaceCaption)
{
    FindControls c;
    c.searchOF = new QGroupBox(window);
    c.WholeWordB = new QCheckBox(QStringLiteral("whole word"), c.searchOF);
    c.MatchCaseB = new QCheckBox(QStringLiteral("match case"), c.searchOF);
    c.MatchCaseB->setToolTip(QStringLiteral("differ between upper and lower case"));
    auto *searchLayout = new QVBoxLayout(c.searchOF);
    searchLayout->addWidget(c.WholeWordB);
    searchLayout->addWidget(c.MatchCaseB);

    c.directionOF = new QGroupBox(window);
    c.DownB = new QRadioButton(QStringLiteral("down"), c.directionOF);
    // "down" starts checked; the two radio buttons share a parent group box, so Qt keeps only one
    // of them checked.
    c.DownB->setChecked(true);
    c.UpB = new QRadioButton(QStringLiteral("up"), c.directionOF);
    c.SelectionB = new QCheckBox(QStringLiteral("selection"), c.directionOF);
    auto *directionLayout = new QVBoxLayout(c.directionOF);
    directionLayout->addWidget(c.DownB);
    directionLayout->addWidget(c.UpB);
    directionLayout->addWidget(c.SelectionB);

    c.frame1 = new QGroupBox(window);
    c.AutoFindNextB = new QCheckBox(QStringLiteral("auto-find next"), c.frame1);
    c.AutoFindNextB->setChecked(true);
    (new QVBoxLayout(c.frame1))->addWidget(c.AutoFindNextB);

    c.FindB = new QPushButton(findCaption, window);
    c.ReplaceB = new QPushButton(replaceCaption, window);
    // Starts disabled, so nothing can be replaced before a find has run.
    c.ReplaceB->setEnabled(false);
    c.ReplaceAllB = new QPushButton(QStringLiteral("replace all"), window);
    c.UpdateB = new QPushButton(QStringLiteral("new search"), window);
    c.HelpB = new QPushButton(QStringLiteral("help"), window);
    // Read-only, so the report line shows results but cannot be typed into.
    c.ReportL = new QLineEdit(window);
    c.ReportL->setReadOnly(true);
    c.ReportL->setStyleSheet(QStringLiteral("color: #800000"));
    return c;
}

// Precondition: the frame's layout must be a QVBoxLayout, as it is for the three frames
// MakeFindControls builds, because the cast is not checked.
void AddToFrame(QGroupBox *frame, QWidget *control)
{
    control->setParent(frame);
    static_cast<QVBoxLayout *>(frame->layout())->addWidget(control);
}
