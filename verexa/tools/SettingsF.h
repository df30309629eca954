// The settings dialog: how files are read and written, how the source view
// looks, and a few switches, with a live preview and the colour picker.
#pragma once

#include "verexa/core/VerexaSettings.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ColourPickerWindow;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace verexa {

// What the dialog asks of the main window.
struct SettingsHooks {
    std::function<void()> reload;     // build the view anew from the current file
    std::function<bool()> deleteIni;  // false: the user kept the unsaved book, nothing happens
    std::function<void()> showSchemas;
    std::function<void()> showInLineTags;
};

class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWindow(QWidget *parent = nullptr);
    ~SettingsWindow() override;

    QComboBox *InputEncodingL, *OutputEncodingL, *OutputStyleL, *FontsL, *FontSizeT, *FontWeightL, *TextAlignL,
        *LeftMarginT, *RightMarginT, *TagFontWeightL, *NodeShiftT;
    QCheckBox *NamespaceErrorWarningB, *TagHighlightingB, *SoundsB, *ShowNbspB, *CommandLineInfoB, *PreviewOnChangeB;
    QLineEdit *ForeColorT, *BackColorT, *TagColorT, *AttrNameColorT, *AttrValColorT;
    QPushButton *ForeColorP, *BackColorP, *TagColorP, *AttrNameColorP, *AttrValColorP;
    QPushButton *SchemaB, *TreeTagsB, *PreviewB, *DefaultB, *ReloadB, *DeleteIniFile, *DoneB;
    QPointer<ColourPickerWindow> ColorsF1;

    SettingsHooks hooks;

    void FillSettingsControls(bool valuesOnly);
    void StoreSettingsControls();
    // The dialog's values as the preview uses them.
    VerexaSettingsRecord ShownSettings() const;
    void ShowFb2TextPreview(bool force);
    // A colour picked for one of the five targets: its text box, its button, then the preview.
    void ApplyPickedColour(const QString &target, const QString &colour);
    void ShowColourPicker(const QString &target);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void colourRow(int index, QLineEdit *&text, QPushButton *&button);
    bool placed = false;
};

// The one window, created on first use (owned by `owner`, so that it goes with it); it goes when it closes.
SettingsWindow *SettingsF(QWidget *owner = nullptr);
bool SettingsExists();

} // namespace verexa
