// The toolbar's layout and options in the per-user settings store.
#include "quillery/toolbar/ClTB.h"

#include "quillery/toolbar/DrawingLock.h"
#include "quillery/toolbar/StoredNumber.h"
#include "platform/registry/Registry.h"


namespace {

const QString DefaultLayoutName = QStringLiteral("Default Toolbar");
const QString CustomLayoutName = QStringLiteral("Custom Toolbar");
const QString NoTextName = QStringLiteral("No text labels");
const QString LargeIconsName = QStringLiteral("Large Icons");

} // namespace

void ClTB::SaveToReg()
{
    const QString name = defaultMode_ ? DefaultLayoutName : CustomLayoutName;
    defaultMode_ = false;
    const QString layout = LayoutList();
    GiveStoreDefaults();
    SaveSetting(RegAppName, RegSection, name, layout);
    SaveSetting(RegAppName, RegSection, NoTextName, QString::number(NoText));
    SaveSetting(RegAppName, RegSection, LargeIconsName, QString::number(LargeIcons));
}

void ClTB::LoadDefs()
{
    NoText = defaultNoText_;
    LargeIcons = defaultLargeIcons_;
    defaultMode_ = true;
    LoadTBFromReg();
}

void ClTB::LoadTBFromReg()
{
    if (!tbar_)
        return;
    const DrawingLock lock(tbar_);
    AttachImageLists(LargeIcons);
    const QString name = defaultMode_ ? DefaultLayoutName : CustomLayoutName;
    GiveStoreDefaults();
    QString layout = GetSetting(RegAppName, RegSection, name);
    // An empty list or one of a single entry keeps the toolbar's present layout.
    if (!layout.contains(QLatin1Char(',')))
        layout = LayoutList();

    tbar_->ClearButtons();
    for (TBButtonRec &record : records_)
        record.Position = 0;
    const auto place = [this](int r) {
        const int index = tbar_->ButtonCount();
        TBButtonRec &record = records_[static_cast<size_t>(r - 1)];
        if (!tbar_->InsertButton(index, record.Key, CaptionFor(r), record.Style, record.Image))
            return;
        ApplyRecord(index, r);
        record.Position = index + 1;
    };
    for (const QString &entry : layout.split(QLatin1Char(','))) {
        int r = StoredWholeNumber(entry);
        // An entry that names no record is damage from outside: it is skipped.
        if (r < 1)
            continue;
        // Every stored separator gets a record of its own, whatever order the separators were
        // added in, so two entries never come to name one record.
        if (r > DefButtCount()) {
            AddSeparator();
            r = ButtCount();
            TBButtonRec &separator = records_.back();
            separator.Style = tbrSeparator;
            separator.Visible = true;
        }
        // A default button named twice keeps its first place.
        if (records_[static_cast<size_t>(r - 1)].Position != 0)
            continue;
        place(r);
    }
    // A list that named nothing usable shows the built-in layout.
    if (tbar_->ButtonCount() == 0)
        for (int r = 1; r <= DefButtCount(); ++r)
            place(r);
    tbar_->Refresh();
    defaultMode_ = false;
}
