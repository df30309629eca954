#pragma once

#include <QString>

class QMimeData;

// The link a drop carries: the first address of its address list, else its plain text, trimmed. Empty when the
// text does not begin with "http" (case as written) or holds a line break or another control character.
QString DroppedLink(const QMimeData *data);
QString DroppedLink(const QString &text);

// The name a link's file is saved under: its base name and extension reduced to one plain name (separators
// and control characters dropped, the base name cut so that the name with a clash number fits 255 bytes).
// A name that comes out "", "." or ".." becomes the link's host name.
QString LinkFileName(const QString &link);

// Where a dropped link will be saved, and the question to ask when its first name was taken.
struct DownloadName
{
    QString fileName;
    QString outputPath;
    QString partialPath;
    QString question; // empty when the first name was free
};

// A name is taken when its output or partial file exists or another download of the list already names that
// partial or output path; taken names are numbered base(0).ext, base(1).ext, ... until one is free.
DownloadName ChooseDownloadName(const QString &link);
