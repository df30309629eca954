// The copy of an HTML page that the word processor reads: it reaches no file
// outside the page's own folder and nothing on the web. The word processor
// follows picture sources and style-sheet links (and addresses inside the
// sheets) while it opens a page, so everything it could follow is rewritten
// in the copy before it runs.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The pictures handed over with a copy: the original file of each copy, by the
// copy's file name.
using HandedOverPictures = QHash<QString, QString>;

// Rewrites `page` (byte text), the copy that will lie in `copyFolder`:
// - a picture found in `pageFolder` or below is copied into `copyFolder` under
//   a name of its own, and the page names that copy; any other picture (on the
//   web, outside the folder, missing) leaves no tag;
// - a style sheet linked from `pageFolder` or `sheetFolders` is copied into
//   `copyFolder` with every address inside it confined the same way;
// - every other address the word processor could follow (backgrounds, frames,
//   objects, addresses in style blocks and attributes) names its file in
//   `pageFolder` or below as a file address, or is removed; a base address
//   goes. Links between pages (A and AREA) stay as they are: they are not followed.
HandedOverPictures ConfineWordInputPage(QString &page, const QString &pageFolder, const QStringList &sheetFolders,
                                        const QString &copyFolder);

// In the word processor's page (UTF-8 byte text): every picture source that
// names a handed-over copy names its original again, relative to
// `pageFolder`.
void RestoreHandedOverPictures(QString &html, const HandedOverPictures &pictures, const QString &pageFolder);
