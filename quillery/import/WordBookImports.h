// The drivers of web pages, RTF and DOC books. Each follows the import mode of
// the two settings: keep the book's format (KeepBookFormat), re-format it as
// plain text (ReformatHtml), or neither: the page as it is (HTML) or the word
// processor's own HTML (RTF, DOC). Keep format wins when both are on, except
// for DOC, where re-formatting wins.
#pragma once

#include <QString>

// The working book (BookWorkFolder/<input name>.html0, or .htm with
// UnconvertedHtmlBook raised in the mode "as is"), or empty after the failure
// message with WordBookImportFailed raised. A path holding "LeafwrightBlank"
// (the program's own blank page) is taken over unconverted.
QString ImportHtmlFile(const QString &path);

// The working book BookWorkFolder/<CurrentBookName>.html0 (a file whose content
// is plain text: the book the text engine names after it), or empty after the
// failure message with WordBookImportFailed raised.
QString ImportRtfFile(const QString &path);

// As ImportRtfFile; when the format cannot be kept the user is asked whether
// to re-format the book completely ("no" ends without a further message).
// A failed conversion in the mode "as is" leaves the report to the caller.
QString ImportDocFile(const QString &path);
