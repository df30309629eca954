// Links, paths and pictures in book HTML: turning absolute file addresses
// ("file:///" + path, blanks as "%20") back into the book's relative names, and
// finding the file a picture or link reference means.
#pragma once

#include <QString>

// Links into a file ("href=" + quote + "file...#anchor") become links to the
// anchor of the same page ("href=" + quote + "#anchor").
void StripFileFromHrefs(QString &page);
// Once a picture refers to the book's work folder by a file address, that
// address prefix is removed everywhere, leaving bare file names.
void StripFileUrlFromSrc(QString &page);
// A file address as a path ("%20" as blanks).
QString StripFileUrlPrefix(const QString &urlOrPath);
// A link holding a file address ("file:///" in any case) as a local path; any
// other link unchanged.
QString ResolveLocalPath(const QString &link);
// Hands a file, web, mail or FTP address to the desktop's opener.
void OpenWithShell(const QString &target);

// The existing file that a picture or link reference means, or "" when none is
// found. Tried in order: the reference itself; with `relativeCleanup` the
// reference without "%20", file address, "../" and a leading "./"; with
// `fileUrl` the reference without its file address; then its name or path below
// the work folder, the folder of `referencePath`, anywhere in the work folder's
// tree, the page's folder, the input file's folder, the folder of the path the
// user opened, the parent folder named in the reference, the loaded file's
// folder and the program folder.
QString ResolveRelativePath(const QString &path, bool fileUrl, const QString &referencePath, bool relativeCleanup);

// The picture of the first IMG tag when it stands before the first H2 heading
// and its file exists: returns its path and puts the tag into `imgTag`; with
// `removeTag` the tag is taken out of the page. "" (and an empty tag) otherwise.
QString GetFirstImageFile(QString &page, QString &imgTag, bool removeTag);
// Removes `imgTag` from the page when its picture resolves to exactly `file`.
void RemoveImageTagOfFile(QString &page, const QString &file, const QString &imgTag);
