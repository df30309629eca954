// Brings a listed anchor of the book into view and selects it, as the notes
// windows' double clicks do.
#pragma once

class HtmlElement;
class HtmlView;

// False when the anchor is no longer in the view's book.
bool GoToAnchor(HtmlView &view, const HtmlElement &anchor);
