// Giving lines of the source view their token colours again, after the user
// typed or changed tags as plain characters.
#pragma once

#include <QString>

namespace verexa {

// View mode (textMode false): repaints the selected lines in place and puts
// the caret back. Text mode: `text` (view text with "&lt;"/"&gt;" tags)
// receives the coloured text; the view is not touched.
void RePaintSelection(bool textMode, QString &text);

} // namespace verexa
