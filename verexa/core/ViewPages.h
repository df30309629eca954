// The view's own pages (empty and welcome) and its temporary files.
#pragma once

#include <QString>

namespace verexa {

QString EmptyPageText();
QString WelcomePageText();
// Deletes this copy's temporary folder with its pages; recreates the folder when asked.
void DeleteViewTempFiles(bool recreate);
// The next page file: Fb2SourceHtml.htm and Fb2SourceHtml1.htm in turn.
QString NextViewPagePath();

} // namespace verexa
