// The status panel "SymNum": the editing commands' short reports and the code
// of the character after the caret.
#pragma once

#include <QString>

struct EditingContext;

// Writes the panel and the floating tool window's element-name label.
void ShowSymNumStatus(const QString &text);

// The code of the character after the caret in the panel (editor mode only):
// with `shortForm` "uni: " and the code; otherwise in `format` "uni", "utf-16",
// "utf-8", "1251", "1252" or "1250", with `copyToClipboard` also on the
// clipboard. A selection, or no character, clears the panel. Codes from 32768
// are shown as the signed 16-bit number.
void ShowSelectionCharCodes(const EditingContext &context, const QString &format, bool copyToClipboard,
                            bool shortForm);

// The bytes of `character` in a code page as decimal numbers joined by
// blanks (1200: UTF-16, low byte first); empty when the character is empty or
// the conversion fails.
QString CharCodeBytesText(const QString &character, int codePage);
