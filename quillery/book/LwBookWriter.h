// Making a Leafwright book file from the working document on disk.
#pragma once

#include "quillery/book/LwBookFile.h"

#include <QString>

struct LwBookOptions
{
    bool compress = true;
    bool keepPictureSizes = false;
    QString paragraphIndent; // the indent box's text: a number 0 to 6 is kept in LwParagraphIndent
};

// Appends the book's description block when the description file of the
// loaded book exists in BookWorkFolder; sets DescriptionHtml0File to that file.
void AppendFb2DescriptionSpan(QString &text);

// Writes CurrentHtml0File, with the description, its pictures and the header
// of `fields`, as LwOutputFolder/<outputName without folder and extension>.html0,
// plain or compressed. The file is written whole to a temporary name, flushed
// to disk and only then renamed over an existing file. On success plays the save sound
// and returns the written path; on failure (no working document, no usable
// name, a failed write) shows "cannot create Leafwright file" and returns "".
QString MakeLwBookFile(const LwHeaderFields &fields, const LwBookOptions &options, const QString &outputName);
