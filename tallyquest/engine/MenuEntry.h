// The browser context-menu entry "check books": a script page in the program folder that starts Tallyquest
// with the selected text, and the per-user menu key pointing at it. No browser on this system reads the key;
// both are kept so that the entry stays as the suite has always written it.
#pragma once

#include <QString>

QString MenuScriptPagePath(); // "Tallyquest.htm" in the program folder
QString MenuScriptPageText();

// Writes the page only when it is missing, through a temporary file renamed into place.
void WriteMenuScriptPage();

// Where the key lives in the per-user settings store, and its two values.
inline constexpr char MenuExtensionStore[] = "Internet Explorer";
inline constexpr char MenuExtensionSection[] = "MenuExt\\check books";
inline constexpr char MenuDefaultValue[] = "@";
inline constexpr char MenuContextsValue[] = "contexts";

bool IeMenuEntryNeedsUpdate();
void RegisterIeMenuEntry();
