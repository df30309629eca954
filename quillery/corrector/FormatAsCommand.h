#pragma once

// "Format as": the selection (or, with only a caret, the element at the last
// click) becomes one kind of book element.

class QPoint;
class QString;
struct EditingContext;

// `click` is the client point of the last click in the book view. `kind` as
// FormatSelectionAsElement takes it; the flags ask for an empty
// paragraph before, after or around the new element, and `keepStyles` keeps
// bold, italic and the scripts. True when a text selection was formatted (the
// export windows should then be refreshed); a picture or table selected as an
// object, or nothing found at the caret, changes nothing and shows nothing.
bool FormatSelectionAs(const EditingContext &context, const QPoint &click, const QString &kind, bool emptyBefore,
                       bool emptyAfter, bool emptyAround, bool keepStyles);
