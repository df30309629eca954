// The working ".html0" form of a book as the main window saves it: the page
// the browser saved, stripped of what the browser added, under the head of the
// editor view's presentation.
#pragma once

#include <QString>

// Cleans `savedPage` (byte text of the browser's save) and puts `head` (the
// "<HTML>" line, the meta line and the BODY tag) in front. With `withSignature`
// the program's signature block is renewed at the end of the body.
QString MakeWorkingBookText(QString savedPage, const QString &head, bool withSignature);
