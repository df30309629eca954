// The drivers of web pages, RTF and DOC books. Each follows the import mode of
// the two settings: keep the book's format (KeepBookFormat), re-format it as
// plain text (ReformatHtml), or neither: the page as it is (HTML) or the word
// processor's own HTML (RTF, DOC). Keep format wins when both are on, except
// for DOC, where re-formatting wins.
#pragma once

#include "quillery/import/ImportContract.h"

// The working book (<the request's work folder>/<input name>.html0, or .htm taken as it
// is in the mode "as is"), or a failure the user has been told about. A path holding "LeafwrightBlank"
// (the program's own blank page) is taken over unconverted.
ImportResult ImportHtmlFile(const ImportRequest &request);

// The working book <the request's work folder>/<book name>.html0 (a file whose content is
// plain text: the book the text engine names after it), or a failure the user
// has been told about.
ImportResult ImportRtfFile(const ImportRequest &request);

// As ImportRtfFile; when the format cannot be kept the user is asked whether
// to re-format the book completely ("no" ends without a further message).
// A failed conversion in the mode "as is" leaves the report to the caller.
ImportResult ImportDocFile(const ImportRequest &request);
