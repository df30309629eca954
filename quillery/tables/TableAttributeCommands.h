// The table context menu's look commands on the table at the context point
// `at`, where the menu was opened.
// Each changes only the attribute or the caption it is about, as one undo
// unit, and nothing when that is already as asked.
#pragma once

#include <QString>

class QPoint;
struct EditingContext;

// Every row of the table gets the text alignment ("left", "center", "right").
void AlignTableText(const EditingContext &context, const QPoint &at, const QString &alignment);
// "center" centres the table; an empty alignment takes its alignment away.
void AlignTable(const EditingContext &context, const QPoint &at, const QString &alignment);
// The border width; a table without one reads as border 0.
void SetTableBorder(const EditingContext &context, const QPoint &at, int border);
// A centred bold "Table Caption" at the table's start, unless it has a caption.
void AddTableCaption(const EditingContext &context, const QPoint &at);
void RemoveTableCaption(const EditingContext &context, const QPoint &at);
