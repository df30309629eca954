// Preparing the working book for output: the clean-up every saver runs on the
// book's byte text before writing it.
#pragma once

#include <QString>

// Removes the editor's empty temporary anchors (placeholder id or name).
void ConvertAnchorIdsToNames(QString &page);
// Unless `quiet` shows "...preparing file..."; a blank before a line end loses
// the line end, temporary anchors go, an empty paragraph at the start goes,
// and with `removeRules` every "<HR>" goes.
void PrepareBookHtmlForOutput(QString &text, bool quiet, bool removeRules);
