// One HTML book from the pages taken out of a Rocket eBook container.
#pragma once

#include <QString>
#include <QStringList>

// Joins the entry files, in order, into "<html><body>...</body></html>" at
// `outputPath`: each HTML page gives its body only (from after its first
// "</head>", else from its "<body"), pages that are not HTML go through the
// plain-text engine as one book part for each run of them between HTML pages
// (a blank line between two pages), and every HTML page and every such part
// ends with "<br>". The entry files are deleted once read; a file that cannot
// be read joins as empty. The engine's work files live in this copy's Temp
// folder. `sourceExt` is the extension of the book's source.
void RbJoinEntriesToHtml(const QStringList &entryFiles, const QString &outputPath, const QString &sourceExt);
