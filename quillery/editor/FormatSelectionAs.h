// "Format as": turns the selected text or the selected whole elements into one
// kind of book element, reports the kind in the status panel and selects the
// outcome.
#pragma once

#include <QString>

struct EditingContext;

// `kindName` is one of "book author", "book title", "title", "subtitle",
// "paragraph", "ManyParagraphs", "paragraphKeepStyles", "epigraph",
// "epigraph + txtaut", "verse", "txtaut", "annotation", "cite", "left",
// "center", "right"; any other name changes nothing. Only the first set of
// `emptyBefore`, `emptyAfter`, `emptyAround` counts: the empty paragraph before,
// after or around the new element. Whole elements are replaced as elements; a
// part of the text splits its paragraph into up to three pieces (before,
// new, after), and the element after the new content is selected.
void FormatSelectionAsElement(const EditingContext &context, const QString &kindName, bool emptyBefore,
                              bool emptyAfter, bool emptyAround, bool tidyInlineTags);

// For the block kinds (title, subtitle, epigraph, epigraph + txtaut, verse,
// annotation) and without `emptyAround`: an empty paragraph before `html` when
// the element before the selection holds text or is a special span, and the
// same after; a side whose own flag is set is left as it is.
void AddSeparatingEmptyParagraphs(const EditingContext &context, const QString &kindName, QString &html,
                                  bool emptyBefore, bool emptyAfter, bool emptyAround);

// The status panel, as ShowSymNumStatus.
void ShowSymNumStatus1(const QString &text);

// Kept for the "format as" commands, which call it before converting; it
// leaves the text as it is.
void RemoveNbspMarks(QString &text);
