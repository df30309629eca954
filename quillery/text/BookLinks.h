// Links, paths and pictures in book HTML: turning absolute file addresses
// ("file:///" + path, blanks as "%20") back into the book's relative names, and
// finding the file a picture or link reference means.
#pragma once

#include <QString>
#include <QStringList>

// Links into a file ("href=" + quote + "file...#anchor") become links to the
// anchor of the same page ("href=" + quote + "#anchor").
void StripFileFromHrefs(QString &page);
// Once a picture refers to the book's work folder by a file address, that
// address prefix is removed everywhere, leaving bare file names.
void StripFileUrlFromSrc(QString &page);
// The forms a written local address may name its file by, in the order to try
// them: first what comes before its query ("?") or fragment ("#"), as a browser
// reads it ("q.png?v=2" and "q.png#top" name "q.png"), then the address whole,
// for pages saved by programs that left a "?" or "#" of a file's name unescaped
// ("x&#62;.png" names that file when there is no file "x&"). None for an
// address of the page itself ("#top").
QStringList LocalAddressForms(const QString &address);
// A file address as a path ("%20" as blanks).
QString StripFileUrlPrefix(const QString &urlOrPath);
// A link holding a file address ("file:///" in any case) as a local path; any
// other link unchanged.
QString ResolveLocalPath(const QString &link);
// Whether an address (as written in an attribute, quotes and all) would run
// script when a link is followed or a picture loaded: "javascript:" and
// "vbscript:", and for a link also "data:", which carries a page of its own.
// Blanks and control characters do not count, as in a browser.
bool IsScriptAddress(const QString &address, bool isLink);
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

// The picture file a book's reference `src` names, taken only from inside
// `folders` (the book's own folder, then the folder its pictures were put in),
// so that a book from elsewhere never reaches the reader's other files. Tried
// in order, each in every folder: the reference as a path (a file address and
// "%20" read as such, "\" as "/", a relative path against the folder), the
// same without its "../" parts and a leading "./", then its bare name. "" when
// none of these is a file inside one of the folders.
QString ResolveBookPicture(const QString &src, const QStringList &folders);

// The picture of the first IMG tag when it stands before the first H2 heading
// and its file is found in the work folder or the page's folder
// (ResolveBookPicture): returns its path and puts the tag into `imgTag`; with
// `removeTag` the tag is taken out of the page. "" (and an empty tag) otherwise.
QString GetFirstImageFile(QString &page, QString &imgTag, bool removeTag);
// Removes `imgTag` from the page when its picture resolves (as above) to exactly `file`.
void RemoveImageTagOfFile(QString &page, const QString &file, const QString &imgTag);
