// Replacements right after an opening tag that carries an id.
#pragma once

#include <QString>
#include <QStringView>

// Wherever an opening tag that starts with `opening` (for instance "<p id=")
// is directly followed by `after`, that `after` becomes `by`. Matches what the
// pattern "(opening[^>]*>)after" replaced by "$1by" does, in one scan.
void Fb2ReplaceAfterIdOpening(QString &text, QStringView opening, QStringView after, QStringView by);
