// The pieces every anchor command of the notes windows is made of: one undo
// unit per command, the selection to wrap, an anchor pasted around it and an
// anchor unwrapped again.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

#include <memory>

class HtmlDocument;
class TextRange;
class UndoGroup;
struct EditingContext;

// One change of the book, undone as one unit (attribute changes alone would
// make none).
class BookChange
{
public:
    explicit BookChange(HtmlDocument &document);
    ~BookChange();
    // True when the book changed.
    bool Finish();

private:
    HtmlDocument &document;
    int start;
    std::unique_ptr<UndoGroup> group;
};

// The selection's HTML, with `range` set to it; empty when it holds nothing to
// wrap (only a caret, a picture selected as a control, no text).
QString SelectedHtml(const EditingContext &context, TextRange &range);

// Pastes an anchor around `html` that carries only a temporary id, so that no
// name or target text ever passes through the markup, and returns it without
// that id.
HtmlElement PasteAnchor(const EditingContext &context, TextRange &range, const QString &html);

// Replaces the anchor by its content, which stays as it was (nested links and
// the blanks at its edges included). False when the anchor is no longer in the book.
bool UnwrapAnchor(const EditingContext &context, HtmlElement anchor);
