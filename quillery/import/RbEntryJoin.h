// One HTML book from the pages taken out of a Rocket eBook container.
#pragma once

#include <QString>
#include <QStringList>

// Joins the entry files, in order, into "<html><body>...</body></html>" at
// `outputPath`: each HTML page gives its body only (from after its first
// "</head>", else from its "<body"), a page that is not HTML goes through the
// plain-text engine as a book part, and every entry ends with "<br>". The
// entry files are deleted once read; a file that cannot be read joins as
// empty. The work files of a text page live in this copy's Temp folder.
void RbJoinEntriesToHtml(const QStringList &entryFiles, const QString &outputPath);
