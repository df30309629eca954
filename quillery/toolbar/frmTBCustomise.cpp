/*
 * Builds the dialog that edits the toolbar through two lists: the available list, with the
 * separator entry at row 0 followed by the default records that are off the toolbar, and the
 * toolbar list in place order. Each entry carries its record number under TagRole. Every command
 * edits LVRight and then calls UpdateTB, which rebuilds the toolbar from those numbers and calls
 * AfterLayoutChange. The hidden Def lists and OpenNoText/OpenLargeIcons hold the state at opening
 * for Reset. No code here writes the settings store.
 */
#include "quillery/toolbar/frmTBCustomise.h"

#include "quillery/toolbar/ClTB.h"
#include "quillery/toolbar/DrawingLock.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/forms/TextFit.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString SeparatorText = QStringLiteral("   Separator");
// KeyRole holds the button key and TagRole the record number; the separator entry at row 0 has
// neither until an Add.
constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;

// Client size and the places of the controls, in twips.
constexpr int ClientWidthTw = 6150;
constexpr int ClientHeightTw = 2730;

// Divides by the screen's twips per pixel; at 15 twips per pixel, 6150 twips come to 410 pixels.
QRect Twips(int left, int top, int width, int height)
{
    const double x = ScreenTwipsPerPixelX();
    const double y = ScreenTwipsPerPixelY();
    return QRect(qRound(left / x), qRound(top / y), qRound(width / x), qRound(height / y));
}

} // namespace

frmTBCustomise::frmTBCustomise(ClTB &toolbar, QWidget *owner)
    : QDialog(owner)
    , tb_(toolbar)
{
    setObjectName(QStringLiteral("frmTBCustomise"));
    setWindowTitle(QStringLiteral(" Customise Toolbar"));
    setFixedSize(Twips(0, 0, ClientWidthTw, ClientHeightTw).size());
    const auto label = [this](const char *name, const char *text, QRect place) {
        auto *l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        return l;
    };
    const auto list = [this](const char *name, QRect place) {
        auto *l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        l->setIconSize(QSize(16, 16));
        return l;
    };
    const auto button = [this](const char *name, const char *text, QRect place, void (frmTBCustomise::*click)()) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        // Stops a focused button from becoming the dialog's default button for Enter.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    Label1 = label("Label1", "Available buttons", Twips(120, 60, 1800, 240));
    LVLeft = list("LVLeft", Twips(120, 300, 1800, 2310));
    cmdAdd = button("cmdAdd", "Add ->", Twips(2010, 900, 1020, 375), &frmTBCustomise::cmdAdd_Click);
    cmdRemove = button("cmdRemove", "<- Remove", Twips(2010, 1380, 1020, 375), &frmTBCustomise::cmdRemove_Click);
    Label2 = label("Label2", "Toolbar buttons", Twips(3120, 60, 1800, 240));
    LVRight = list("LVRight", Twips(3120, 300, 1800, 2310));
    // Save only accepts the dialog; the changes are already on the toolbar.
    cmdClose = button("cmdClose", "Save", Twips(5010, 300, 1080, 375), &QDialog::accept);
    cmdReset = button("cmdReset", "Reset", Twips(5010, 780, 1080, 375), &frmTBCustomise::cmdReset_Click);
    cmdDefault = button("cmdDefault", "Default", Twips(5010, 1260, 1080, 375), &frmTBCustomise::cmdDefault_Click);
    cmdUp = button("cmdUp", "Move Up", Twips(5010, 1740, 1080, 375), &frmTBCustomise::cmdUp_Click);
    cmdDown = button("cmdDown", "Move Down", Twips(5010, 2220, 1080, 375), &frmTBCustomise::cmdDown_Click);
    Label3 = label("Label3", "Text options:", Twips(8250, 300, 1000, 240));
    CboText = new QComboBox(this);
    CboText->setObjectName(QStringLiteral("CboText"));
    CboText->setGeometry(Twips(9330, 300, 1800, 315));
    CboText->addItems({QStringLiteral("Show text labels"), QStringLiteral("No text")});
    Label4 = label("Label4", "Icon options:", Twips(8250, 780, 1000, 240));
    cboImages = new QComboBox(this);
    cboImages->setObjectName(QStringLiteral("cboImages"));
    cboImages->setGeometry(Twips(9330, 780, 1800, 315));
    cboImages->addItems({QStringLiteral("Small icons"), QStringLiteral("Large icons")});
    LVLeftDef = new QListWidget(this);
    LVRightDef = new QListWidget(this);
    LVLeftDef->hide();
    LVRightDef->hide();

    // Form load: the snapshot, the visible lists, then the options as they stand.
    LVLeftDef->addItem(EntryFor(0));
    FillLists(LVLeftDef, LVRightDef);
    LoadLVs();
    OpenNoText = tb_.NoText;
    OpenLargeIcons = tb_.LargeIcons;
    // Calls the handlers directly, so opening the dialog already rebuilds the toolbar with the
    // current options.
    SelectOption(CboText, OpenNoText);
    SelectOption(cboImages, OpenLargeIcons);
    connect(CboText, &QComboBox::activated, this, &frmTBCustomise::CboText_Click);
    connect(cboImages, &QComboBox::activated, this, &frmTBCustomise::cboImages_Click);
}

QListWidgetItem *frmTBCustomise::EntryFor(int r) const
{
    auto *entry = new QListWidgetItem;
    const TBButtonRec *record = tb_.Record(r);
    // Record 0 or a missing record gives a separator entry with no key or tag, which Tag then
    // reads as 0.
    if (!record) {
        entry->setText(SeparatorText);
        return entry;
    }
    entry->setText(record->Style == tbrSeparator ? SeparatorText : record->Caption);
    if (tb_.LVImages) {
        const QPixmap picture = tb_.LVImages->Picture(record->Image);
        if (!picture.isNull())
            entry->setIcon(QIcon(picture));
    }
    entry->setData(KeyRole, record->Key);
    entry->setData(TagRole, r);
    return entry;
}

QListWidgetItem *frmTBCustomise::CopyOf(const QListWidgetItem *entry)
{
    return new QListWidgetItem(*entry);
}

int frmTBCustomise::Tag(const QListWidgetItem *entry)
{
    // A missing entry, or one with no tag, gives 0, for which Record returns null.
    return entry ? entry->data(TagRole).toInt() : 0;
}

void frmTBCustomise::FillLists(QListWidget *available, QListWidget *onToolbar) const
{
    QList<int> placed;
    const int count = tb_.Tbar() ? tb_.Tbar()->ButtonCount() : 0;
    for (int place = 1; place <= count; ++place) {
        // Follows toolbar order; a place no record claims gives 0 and therefore a separator entry.
        const int r = tb_.IndexFromPosition(place);
        placed << r;
        onToolbar->addItem(EntryFor(r));
    }
    // Only default records are listed as available; added separators appear there only after they
    // are removed from the toolbar.
    for (int r = 1; r <= tb_.DefButtCount(); ++r)
        if (!placed.contains(r))
            available->addItem(EntryFor(r));
}

void frmTBCustomise::LoadLVs()
{
    LVLeft->clear();
    LVRight->clear();
    LVLeft->addItem(EntryFor(0));
    FillLists(LVLeft, LVRight);
    // Row 0 is always the separator entry, and cmdAdd depends on that.
    LVLeft->setCurrentRow(0);
    LVRight->setCurrentRow(0);
}

void frmTBCustomise::SelectOption(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    if (box == CboText)
        CboText_Click(index);
    else
        cboImages_Click(index);
}

void frmTBCustomise::cmdAdd_Click()
{
    QListWidgetItem *chosen = LVLeft->currentItem();
    if (!chosen)
        return;
    // The new entry goes before the selected toolbar entry: with row 2 selected it takes row 2 and
    // the old entry moves to row 3. An empty list or no selection inserts at 0.
    const int place = LVRight->count() == 0 ? 0 : qMax(0, LVRight->currentRow());
    // The separator entry stays in LVLeft; each Add of it makes a new record, and the copy carries
    // that record's number.
    const bool separator = LVLeft->row(chosen) == 0;
    if (separator) {
        tb_.AddSeparator();
        chosen->setData(TagRole, tb_.ButtCount());
    }
    LVRight->insertItem(place, CopyOf(chosen));
    if (!separator)
        delete LVLeft->takeItem(LVLeft->row(chosen));
    UpdateTB();
}

void frmTBCustomise::cmdRemove_Click()
{
    QListWidgetItem *chosen = LVRight->currentItem();
    if (!chosen)
        return;
    LVLeft->addItem(CopyOf(chosen));
    if (TBButtonRec *record = tb_.Record(Tag(chosen)))
        record->Position = 0;
    delete LVRight->takeItem(LVRight->row(chosen));
    UpdateTB();
}

void frmTBCustomise::SwapWithNeighbour(int step)
{
    const int place = LVRight->currentRow();
    const int neighbour = place + step;
    // A move past either end does nothing.
    if (place < 0 || neighbour < 0 || neighbour >= LVRight->count())
        return;
    const int r = Tag(LVRight->item(neighbour));
    // Swaps by taking the neighbour out and putting it back at the current row. With A,B,C, B
    // selected and step -1, removing A gives B,C, inserting A at row 1 gives B,A,C, and row 0
    // keeps B selected.
    delete LVRight->takeItem(neighbour);
    // The neighbour is rebuilt from its record number, so an entry with no record comes back as a
    // plain separator entry.
    LVRight->insertItem(place, EntryFor(r));
    LVRight->setCurrentRow(neighbour);
    UpdateTB();
}

void frmTBCustomise::cmdUp_Click()
{
    SwapWithNeighbour(-1);
}

void frmTBCustomise::cmdDown_Click()
{
    SwapWithNeighbour(1);
}

void frmTBCustomise::cmdReset_Click()
{
    LVLeft->clear();
    LVRight->clear();
    // The opening options come back first; each call rebuilds the toolbar.
    SelectOption(cboImages, OpenLargeIcons);
    SelectOption(CboText, OpenNoText);
    for (int i = 0; i < LVLeftDef->count(); ++i)
        LVLeft->addItem(CopyOf(LVLeftDef->item(i)));
    QList<int> placed;
    for (int i = 0; i < LVRightDef->count(); ++i) {
        LVRight->addItem(CopyOf(LVRightDef->item(i)));
        placed << Tag(LVRightDef->item(i));
    }
    // Any record that was not on the toolbar at opening, including separators added since, is
    // marked off the toolbar; the record itself stays.
    for (int r = 1; r <= tb_.ButtCount(); ++r)
        if (!placed.contains(r))
            tb_.Record(r)->Position = 0;
    LVLeft->setCurrentRow(0);
    LVRight->setCurrentRow(0);
    UpdateTB();
}

void frmTBCustomise::cmdDefault_Click()
{
    // LoadDefs sets both options to 0 and rebuilds the toolbar from the default layout; LoadLVs
    // then reads the lists back from the toolbar.
    tb_.LoadDefs();
    LoadLVs();
    // The combo boxes are only brought into line with the options LoadDefs already set, and their
    // signals stay quiet meanwhile.
    const QSignalBlocker textQuiet(CboText);
    const QSignalBlocker imagesQuiet(cboImages);
    CboText->setCurrentIndex(0);
    cboImages->setCurrentIndex(0);
    // LoadDefs does not call this hook, so it is called here.
    if (tb_.AfterLayoutChange)
        tb_.AfterLayoutChange();
}

void frmTBCustomise::CboText_Click(int index)
{
    tb_.NoText = index;
    UpdateTB();
}

void frmTBCustomise::cboImages_Click(int index)
{
    // The dialog changes image lists only here; UpdateTB leaves them as they are.
    tb_.AttachImageLists(index);
    tb_.LargeIcons = index;
    UpdateTB();
}

void frmTBCustomise::UpdateTB()
{
    ToolbarControl *bar = tb_.Tbar();
    if (!bar)
        return;
    {
        const DrawingLock lock(bar);
        // For each row i, button i is replaced by the button of that row's record.
        for (int i = 0; i < LVRight->count(); ++i) {
            const int r = Tag(LVRight->item(i));
            TBButtonRec *record = tb_.Record(r);
            // An entry with no record makes no button at its row.
            if (!record)
                continue;
            if (i < bar->ButtonCount())
                bar->RemoveButton(i);
            // The button that still holds the key further on gives way to the one made here.
            const int holder = record->Key.isEmpty() ? -1 : bar->IndexOfKey(record->Key);
            if (holder >= 0)
                bar->RemoveButton(holder);
            if (!bar->InsertButton(i, record->Key, tb_.CaptionFor(r), record->Style, record->Image))
                continue;
            // Position changes only when the insert succeeds.
            record->Position = i + 1;
            // shown=true makes every listed button visible, including separator records that are
            // stored hidden.
            tb_.ApplyRecord(i, r, true);
        }
        // Drops buttons past the end of the list, such as the last one after a Remove.
        while (bar->ButtonCount() > LVRight->count())
            bar->RemoveButton(bar->ButtonCount() - 1);
    }
    // Runs after the drawing lock's scope has ended.
    if (tb_.AfterLayoutChange)
        tb_.AfterLayoutChange();
}

void ShowCustomiseToolbar(ClTB &toolbar, QWidget *owner)
{
    frmTBCustomise dialog(toolbar, owner);
    FitControlsToText(&dialog);
    CentreOnScreen(&dialog);
    ShowModal(&dialog, owner);
}
