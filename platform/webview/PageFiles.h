// The local files a page names (its pictures, its style sheets) are read only
// from the page's own folder and below: a page never reaches another file of
// the reader's, however its reference is written.
#pragma once

#include <QString>

class HtmlDocument;

// The folder of the file the page came from; "" for a page made in memory.
QString PageFolder(const HtmlDocument &doc);

// The existing file that `reference` (a path relative to the page, an absolute
// path or a file: URL) names in the page's folder or below, the address read
// as a browser reads it ("my%20pic.png?v=2" names "my pic.png") or else as
// written; "" for anything else (a file elsewhere, a network address, a page
// without a folder).
QString PageFile(const HtmlDocument &doc, const QString &reference);
