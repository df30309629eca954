// Preparing the working book for output: the clean-up every saver runs on the
// book's byte text before writing it.
#pragma once

#include <QString>

// The older name of RemoveTemporalBookmarkAnchors (quillery/text), which
// removes the editor's empty temporary-bookmark anchors.
void ConvertAnchorIdsToNames(QString &page);

// Unless `quiet` shows "...preparing file..."; a blank before a line end loses
// the line end, temporary anchors go, an empty paragraph that starts within the
// first 400 characters goes, and with `removeRules` every "<HR>" goes.
void PrepareBookHtmlForOutput(QString &text, bool quiet, bool removeRules = false);

// Removes the annotation span ("<SPAN id=annotation>" through its own
// "</SPAN>", nested spans counted) when it starts at a position (from 1) up
// to `maxStart`.
void RemoveAnnotationSpan(QString &text, int maxStart);

// RemoveAnnotationSpan for the book's head annotation alone: the first
// annotation span goes only when no section mark, title span or chapter
// heading stands before it. One after them is a section's annotation and stays.
void RemoveHeadAnnotationSpan(QString &text, int maxStart);
