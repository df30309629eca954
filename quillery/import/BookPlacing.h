// A book made under a name of its own takes the place of the working book
// only once it is whole, so that a failed reload leaves the book on view.
#pragma once

#include <QString>

// Renames the book file `made` over `bookPath`; false when `made` is empty or
// missing, or cannot be renamed (it is deleted then).
[[nodiscard]] bool PlaceMadeBook(const QString &made, const QString &bookPath);
