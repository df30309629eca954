// The program's visual marks in the live editor document: section marks shown
// with their nesting level, hidden or deleted; non-breaking spaces shown as a
// mark character; the highlights of find and replace; page breaks before
// titles. And small services of the editor's text ranges.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class HtmlDocument;
class HtmlElement;
class Selection;

// What the main window does around a long operation on the document.
struct LongOperationFrame
{
    // Puts a temporary anchor at the first visible character.
    std::function<void()> setTemporalBookmark;
    // Hourglass, page-number box disabled, the status text shown.
    std::function<void(const QString &status)> begin;
    // Pointer and page-number box back, status line cleared; with `bookmark`
    // the view scrolls back to the temporary anchor.
    std::function<void(bool bookmark)> end;
};

// The elements whose id or name is `name`, in document order, held while the document changes.
std::vector<HtmlElement> ElementsNamed(const HtmlDocument &document, const QString &name);

struct SectionMarkState
{
    bool present = false; // the book holds at least one section mark
    bool visible = false; // its marks are shown with their text
};
SectionMarkState CheckSectionMarks(const HtmlDocument &document);

// Nesting levels of section starts and ends from their positions in document
// order: a start before the next end opens a deeper level; an end closes the
// current one. Ends without a start go below 0.
void ComputeSectionLevels(const std::vector<int> &startPositions, const std::vector<int> &endPositions,
                          std::vector<int> &startLevels, std::vector<int> &endLevels);

// "hide" empties the marks, "remove" deletes them, any other action shows them
// with their level.
void ShowSectionMarks(HtmlDocument &document, const QString &action, const LongOperationFrame &frame);

// "show" writes every non-breaking space (with `innerOnly` all but those that
// indent a justified paragraph) as NbspMark; any other action writes them back.
// Sets NbspVisible, NbspEntity, ParagraphIndent and EmptyParagraphHtml; with
// `globalsOnly` the document is not touched. Showing and hiding is no edit of
// the book: no undo step, and the saved state stays as it was.
void ShowNbspMarks(HtmlDocument *document, const QString &action, bool innerOnly, bool globalsOnly,
                   const LongOperationFrame &frame);
// Writes the non-breaking spaces of the body as the last show or hide left them.
// An undo or redo puts back text as it was when it was changed, with the marks
// of that moment; this brings it in line with what is shown now, again no edit.
void MatchNbspMarksToDisplay(HtmlDocument &document);

inline const QString HighlightColour = QStringLiteral("#ffb848");
// Clears the highlight colour find and replace gave replaced text.
void RemoveAllMarks(HtmlDocument &document);

// A page break before every title, as one undo step with `removePageBreaks`,
// which runs first: an empty division right before a title is replaced.
void InsertRulesBeforeTitles(HtmlDocument &document, const std::function<void()> &removePageBreaks,
                             const LongOperationFrame &frame);

// Shows the selection again without moving the view (while the find window is open).
void ReselectCurrentRange(HtmlDocument &document, Selection &selection);

// Whether a picture dropped at `dropPoint` (the view's coordinates) can be
// inserted there: not above or left of the view; otherwise beeps and says so.
bool InsertDroppedPicture(const QPoint &dropPoint);
