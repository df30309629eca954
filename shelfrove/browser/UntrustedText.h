#pragma once

#include <QString>
#include <optional>

// Page titles and addresses come from the pages themselves; before they enter a list file or the settings
// file they are made to fit its two-lines-an-entry form.

// The title with every line break and other control character turned into a blank; every other character
// is kept.
QString CleanPageTitle(const QString &title);

// The address as it is stored: percent-encoded, so that it is plain ASCII. None when the address holds a
// control character (a line break could split an entry in two).
std::optional<QString> StoredPageUrl(const QString &url);
