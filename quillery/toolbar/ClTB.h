#pragma once

// The customisable toolbar: it binds one toolbar, keeps a record of every
// button the toolbar had when it was bound (the default buttons) plus the
// separators the user adds later, rebuilds the toolbar from those records in
// any order, and keeps the layout in the per-user settings store.
//
// Record numbers and toolbar places count from 1, as the stored layout lists
// them; Position 0 means "not on the toolbar".

#include "platform/forms/ToolbarControl.h"

#include <QString>

#include <functional>
#include <vector>

// The settings of one button and its place on the toolbar.
struct TBButtonRec : ToolbarButtonFields
{
    int Position = 0;
};

class ClTB
{
public:
    // The settings store's section and application name; empty ones get "Settings" and the
    // executable's name when the store is first touched.
    QString RegSection;
    QString RegAppName;

    // Picture lists; setting one only keeps it, binding and rebuilding attach them.
    const ImageList *LVImages = nullptr;
    const ImageList *TBImages = nullptr;
    const ImageList *TBHotImages = nullptr;
    const ImageList *TBImagesL = nullptr;
    const ImageList *TBHotImagesL = nullptr;
    const ImageList *TBDisImages = nullptr;
    const ImageList *TBDisImagesL = nullptr;

    // 0 shows captions, anything else hides them; 1 shows the large lists. Both act at the next rebuild.
    int NoText = 0;
    int LargeIcons = 0;

    // Run after the customise dialog changed the toolbar, for an owner that places controls after it.
    std::function<void()> AfterLayoutChange;

    ToolbarControl *Tbar() const { return tbar_; }
    // Binds the toolbar: its buttons become the default records, the options are read and the
    // default layout is written to the store.
    void SetTbar(ToolbarControl *toolbar);

    // The record with number `r`; null outside 1..ButtCount.
    TBButtonRec *Record(int r);
    const TBButtonRec *Record(int r) const;
    int DefButtCount() const { return defButtCount_; }
    int ButtCount() const { return static_cast<int>(records_.size()); }

    // Removes every button from the toolbar; the records stay as they are.
    void ClearButtons();
    // Appends a separator record (number ButtCount afterwards).
    void AddSeparator();
    // The record number on toolbar place `place`, 0 when none.
    int IndexFromPosition(int place) const;

    // Writes the layout (default or custom, by DefaultMode) and both options.
    void SaveToReg();
    // The options to their defaults and the toolbar rebuilt from the default layout.
    void LoadDefs();
    // Rebuilds the toolbar from the stored layout DefaultMode selects.
    void LoadTBFromReg();

    // Attaches the normal and hot lists that `largeIcons` selects (1: the large ones).
    void AttachImageLists(int largeIcons);
    // The caption a rebuilt button of record `r` shows under NoText.
    QString CaptionFor(int r) const;
    // Gives the button at toolbar index `index` the settings of record `r`; `shown` shows it
    // whatever the record's Visible says.
    void ApplyRecord(int index, int r, bool shown = false);
    // The layout list of the toolbar as it stands: record numbers joined by ",".
    QString LayoutList() const;

private:
    void GiveStoreDefaults();

    ToolbarControl *tbar_ = nullptr;
    std::vector<TBButtonRec> records_;
    int defButtCount_ = 0;
    int defaultNoText_ = 0;
    int defaultLargeIcons_ = 0;
    bool defaultMode_ = false;
};
