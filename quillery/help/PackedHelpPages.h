#pragma once

#include <QString>

// Empties `tmpFolder`, then, when `page` names a Leafwright book file (extension "html0" in any case),
// writes it as a plain page with its pictures into `tmpFolder` and points `page` at that page ("" when
// the book could not be unpacked). Returns whether a page was unpacked. Every viewer passes a folder of
// its own under this copy's Temp folder, so that viewers and copies never delete each other's pages.
bool UnpackHtml0HelpFile(QString &page, const QString &tmpFolder);

// Deletes a viewer's folder of unpacked pages.
void ClearUnpackedPages(const QString &tmpFolder);
