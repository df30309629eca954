/*
 * Builds the shared font dialog: three SimpleComboBox lists in a grid, an "apply" button and an
 * "apply on change" box. FillFontLists fills the lists from the opener's FontDlg* values, falling
 * back to built-in tables, and shows the start values. ApplyFontChoice copies each box's text into
 * FontDlgChosen*, but only when that text is an entry of its list, and then calls back the opener
 * named by FontDlgCaller. When "apply on change" is checked, a click in any list applies at once.
 * SharedFontDlg keeps one instance, which is deleted when it closes.
 */
#include "quillery/windows/FontDlgF.h"

#include "platform/forms/SingleWindow.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/windows/MyDialogsFuncs.h"
#include "quillery/windows/SimpleComboBox.h"
#include "quillery/windows/SmallServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace {

const QString fontDlgNameTip = QStringLiteral("type font name  and press Enter or choose it from the list");

// The list's text when it is one of its entries, else "".
QString chosenEntry(const SimpleComboBox *box)
{
    // Typed text that matches no entry gives "", so the callback only ever sees list entries or
    // empties.
    const QString text = box->text();
    return !text.isEmpty() && ListContainsItem(text, box->list) ? text : QString();
}

void fillWordList(SimpleComboBox *box, const QStringList &entries, const QString &start)
{
    // Clearing first keeps a refill from duplicating the entries.
    box->clear();
    box->addItems(entries);
    if (!start.isEmpty())
        box->setText(start);
}

} // namespace

FontDlgWindow::FontDlgWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDlgF"));
    FontNameL = new SimpleComboBox(this, true);
    FontNameL->edit->setToolTip(fontDlgNameTip);
    FontNameL->list->setToolTip(fontDlgNameTip);
    FontSizeL = new SimpleComboBox(this);
    FontStyleL = new SimpleComboBox(this);
    ApplyB = new QPushButton(QStringLiteral("apply"), this);
    ApplyOnChangeB = new QCheckBox(QStringLiteral("apply on change"), this);
    ApplyOnChangeB->setChecked(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("font name"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("size"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("style"), this), 0, 2);
    grid->addWidget(FontNameL, 1, 0);
    grid->addWidget(FontSizeL, 1, 1);
    grid->addWidget(FontStyleL, 1, 2);
    grid->addWidget(ApplyB, 2, 0);
    grid->addWidget(ApplyOnChangeB, 2, 1, 1, 2);
    // Only the name column has a stretch, so it takes all the extra width.
    grid->setColumnStretch(0, 2);
    FontNameL->setMinimumWidth(170);
    resize(360, 260);

    connect(ApplyB, &QPushButton::clicked, this, [this] { ApplyFontChoice(); });
    // A click in any of the three lists applies when the box is checked.
    for (SimpleComboBox *box : {FontNameL, FontSizeL, FontStyleL}) {
        connect(box, &SimpleComboBox::itemClicked, this, [this] {
            if (ApplyOnChangeB->isChecked())
                ApplyFontChoice();
        });
    }
    // The lists are filled from the opener's values as they stand when the dialog is built.
    FillFontLists();
}

void FontDlgWindow::FillFontLists()
{
    FillFontNameList(FontNameL);
    if (!FontDlgStartName.isEmpty())
        FontNameL->setText(FontDlgStartName);
    // The opener's size list is used when one is set; otherwise the CSS size names are used.
    fillWordList(FontSizeL, FontDlgSizeList.value_or(CssFontSizeNames), FontDlgStartSize);
    fillWordList(FontStyleL, FontDlgStyleList.value_or(FontStyleNames), FontDlgStartStyle);
    // Hidden, the box keeps its state: clicks in the lists may still apply at once.
    ApplyOnChangeB->setVisible(FontDlgShowApplyOnChange);
}

void FontDlgWindow::ApplyFontChoice()
{
    // With no caller there is nothing to call back, and the chosen values stay as they were.
    if (FontDlgCaller.isEmpty())
        return;
    FontDlgChosenName = chosenEntry(FontNameL);
    FontDlgChosenSize = chosenEntry(FontSizeL);
    FontDlgChosenStyle = chosenEntry(FontStyleL);
    CallFontDlgCallback(FontDlgCaller);
}

FontDlgWindow *SharedFontDlg()
{
    static SingleWindow<FontDlgWindow> shared;
    return shared.instance([] {
        auto *window = new FontDlgWindow;
        // Closing unloads it: the next opening fills the lists with the new start values.
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}
