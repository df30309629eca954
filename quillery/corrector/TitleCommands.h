#pragma once

// Commands on all titles, subtitles or page breaks of the book at once, and the
// book's linked table of contents. Each is one undo step, however many
// elements it changes.

struct EditingContext;
class QString;

void ConvertSubtitlesToTitles(const EditingContext &context);
void ConvertTitlesToSubtitles(const EditingContext &context);
void ConvertTitlesAndSubtitlesToParagraphs(const EditingContext &context);
// Every page break becomes an empty paragraph.
void RemoveAllPageBreaks(const EditingContext &context);

// True when the book holds a table of contents.
bool ContentsExist(const EditingContext &context);
// Deletes the table of contents when there is one (the title anchors stay),
// else builds it. Returns whether the book has one afterwards.
bool ToggleContents(const EditingContext &context);
// Anchors every title and puts a table linking to them after the book's
// headings (before the first division without them).
void MakeNewContents(const EditingContext &context);
