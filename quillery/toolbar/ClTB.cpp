/*
 * Binds a toolbar and turns each of its buttons into a numbered record, reads the two display
 * options from the settings store, and provides the helpers that map records to toolbar places and
 * copy a record's settings onto a live button. SetTbar must run before the rest, because it fills
 * the records and writes the bound layout as the default one. A record's Position ties it to a
 * 1-based place on the toolbar, and LayoutList reads those places back through IndexFromPosition.
 */
#include "quillery/toolbar/ClTB.h"

#include "quillery/toolbar/StoredNumber.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>

void ClTB::SetTbar(ToolbarControl *toolbar)
{
    tbar_ = toolbar;
    records_.clear();
    // Fixed at bind time; any record numbered above this count is a separator added later.
    defButtCount_ = toolbar ? toolbar->ButtonCount() : 0;
    for (int n = 0; n < defButtCount_; ++n) {
        TBButtonRec record;
        static_cast<ToolbarButtonFields &>(record) = toolbar->Button(n);
        // Only a placeholder keeps its recorded width; ApplyRecord gives every other button the
        // width of the live button instead.
        if (record.Style != tbrPlaceholder)
            record.Width = 0;
        // At bind time the toolbar's own order is the layout, so button index n stands at place
        // n+1.
        record.Position = n + 1;
        records_.push_back(record);
    }
    defaultNoText_ = 0;
    defaultLargeIcons_ = 0;
    // Fills in the store names before the first read, so the reads below use the same section that
    // SaveToReg writes.
    GiveStoreDefaults();
    const auto storedOption = [this](const char *name) {
        // A missing value reads as "0"; a stored " 0.6 icons" becomes 0.6 and rounds to 1.
        return StoredWholeNumber(GetSetting(RegAppName, RegSection, QLatin1String(name), QStringLiteral("0")));
    };
    NoText = storedOption("No text labels");
    LargeIcons = storedOption("Large Icons");
    AttachImageLists(LargeIcons);
    // Makes SaveToReg write the bound layout, for example "1,2,3,4,5", as the default layout and
    // write back the options just read; SaveToReg then clears the flag, so later saves go to the
    // custom layout.
    defaultMode_ = true;
    SaveToReg();
}

TBButtonRec *ClTB::Record(int r)
{
    // Number 0, which the dialog uses for its separator entry, and any number past the last record
    // both give null.
    if (r < 1 || r > ButtCount())
        return nullptr;
    return &records_[static_cast<size_t>(r - 1)];
}

const TBButtonRec *ClTB::Record(int r) const
{
    return const_cast<ClTB *>(this)->Record(r);
}

void ClTB::ClearButtons()
{
    if (tbar_)
        tbar_->ClearButtons();
}

void ClTB::AddSeparator()
{
    TBButtonRec separator;
    separator.Style = tbrSeparator;
    separator.Enabled = false;
    separator.Visible = false;
    records_.push_back(separator);
}

int ClTB::IndexFromPosition(int place) const
{
    // A linear scan, so if two records claim one place, the lower number wins.
    for (int r = 1; r <= ButtCount(); ++r)
        if (records_[static_cast<size_t>(r - 1)].Position == place)
            return r;
    return 0;
}

void ClTB::AttachImageLists(int largeIcons)
{
    if (!tbar_)
        return;
    tbar_->SetImageList(nullptr);
    tbar_->SetHotImageList(nullptr);
    // Only exactly 1 selects the large lists; 2, for example, selects the small ones.
    tbar_->SetImageList(largeIcons == 1 ? TBImagesL : TBImages);
    tbar_->SetHotImageList(largeIcons == 1 ? TBHotImagesL : TBHotImages);
}

QString ClTB::CaptionFor(int r) const
{
    const TBButtonRec *record = Record(r);
    // Any NoText other than 0, such as -1, gives an empty caption.
    return record && NoText == 0 ? record->Caption : QString();
}

void ClTB::ApplyRecord(int index, int r, bool shown)
{
    const TBButtonRec *record = Record(r);
    if (!tbar_ || !record)
        return;
    ToolbarButtonFields fields = *record;
    fields.Caption = CaptionFor(r);
    // `shown` can only turn a button on, never hide one.
    fields.Visible = fields.Visible || shown;
    // Records of non-placeholders hold width 0, so the live button's current width is kept.
    if (fields.Style != tbrPlaceholder)
        fields.Width = tbar_->Button(index).Width;
    tbar_->SetButton(index, fields);
}

QString ClTB::LayoutList() const
{
    QStringList entries;
    // Walks the live buttons rather than the records; a place that no record claims adds "0".
    const int count = tbar_ ? tbar_->ButtonCount() : 0;
    for (int place = 1; place <= count; ++place)
        entries << QString::number(IndexFromPosition(place));
    return entries.join(QLatin1Char(','));
}

void ClTB::GiveStoreDefaults()
{
    if (RegAppName.isEmpty())
        RegAppName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (RegSection.isEmpty())
        RegSection = QStringLiteral("Settings");
}
