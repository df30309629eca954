// String-level rewriters of HTML.
#pragma once

#include <QString>

// Removes, up to `maxCount` times, the first element from `startMarker` through
// its matching `endMarker` (each further start marker before an end marker
// skips one end marker, up to `maxDepth` levels). A missing end marker, a deeper
// nesting, or reaching `maxCount` without `noFallback`, ends with the plain
// removal of every stretch from a start marker through the next end marker.
void RemoveNestedElements(QString &text, const QString &startMarker, const QString &endMarker, bool matchCase,
                          int maxCount, int maxDepth, bool noFallback);
