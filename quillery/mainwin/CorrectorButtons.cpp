/*
 * Keeps the floating tool window's corrector buttons in step with shared settings: each routine
 * reads globals such as ScrollMode and AdvancedMouseSelection and rewrites button fields through
 * one setter. Routines that need the window shown stop early through ShownToolWindow; only the
 * scroll-type update works whenever the window is loaded.
 */
#include "quillery/mainwin/CorrectorButtons.h"

#include "platform/forms/ToolbarControl.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QString>

namespace {

ToolFloatFWindow *ShownToolWindow()
{
    return ShowToolFloat && ToolFloatFLoaded() ? ToolFloatF() : nullptr;
}

// Reads the button's current fields and writes back only what is given: an image of 0 or less
// keeps the picture and a null tool tip keeps the text, while the pressed state is always set.
void SetButton(ToolbarControl *toolbar, int index, int image, bool pressed, const QString &toolTip)
{
    if (index < 0 || index >= toolbar->ButtonCount())
        return;
    ToolbarButtonFields fields = toolbar->Button(index);
    if (image > 0)
        fields.Image = image;
    fields.Value = pressed ? 1 : 0;
    if (!toolTip.isNull())
        fields.ToolTipText = toolTip;
    toolbar->SetButton(index, fields);
}

// Only "MS" is the browser's scrolling; any other value shows the page's own.
void ShowScrollType(ToolFloatFWindow *window)
{
    const bool browserScroll = ScrollMode == QLatin1String("MS");
    // Browser scrolling shows image 2 with the button pressed; any other mode shows image 1,
    // released.
    SetButton(window->ToolbarUpDown, 0, browserScroll ? 2 : 1, browserScroll, QString());
}

} // namespace

void UpdateScrollTypeButton()
{
    if (ToolFloatFLoaded())
        ShowScrollType(ToolFloatF());
}

void UpdateMouseSelectionButton()
{
    ToolFloatFWindow *window = ShownToolWindow();
    if (!window)
        return;
    ShowScrollType(window);
    SetButton(window->ToolbarCorrect, 0, 0, AdvancedMouseSelection,
              QLatin1String(AdvancedMouseSelection ? "advanced mouse selection" : "simple mouse selection"));
}

void RefreshContentsButton(bool contentsExist)
{
    ToolFloatFWindow *window = ShownToolWindow();
    if (!window)
        return;
    // The button keeps its key whatever its picture; a customised toolbar may have moved it.
    const int index = window->ToolbarCorrect->IndexOfKey(QStringLiteral("insert contents"));
    const ToolbarButtonFields &fields = window->ToolbarCorrect->Button(index);
    // The pressed state is carried over from the button as it was, so only the picture and tool
    // tip change.
    SetButton(window->ToolbarCorrect, index,
              contentsExist ? ContentsButtonDeleteImage : ContentsButtonInsertImage, fields.Value == 1,
              QLatin1String(contentsExist ? "delete contents" : "insert contents"));
}

void RefreshSelectionButtons(bool contentsExist)
{
    if (!ShownToolWindow())
        return;
    // The element-name display is emptied and element stepping restarts at index 0 before the
    // buttons are set.
    ShowSymNumStatus(QString());
    CurrentElementIndex = 0;
    UpdateMouseSelectionButton();
    RefreshContentsButton(contentsExist);
}
