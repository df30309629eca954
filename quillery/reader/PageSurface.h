#pragma once

// What the paging needs of the book view: its scroll position and heights,
// scrolling, and the text lines of the page. Coordinates are client pixels of
// the view (0 is the top of its visible area) unless a name says otherwise.
// The book's view implements it (ViewPageSurface); tests use line tables.

#include <QString>

// One line of the page as the paging sees it: a line of text, an empty
// paragraph, a rule, or a table row taken whole.
struct LineBand
{
    int top = 0;
    int bottom = 0;
    bool pictureOrTable = false; // the line holds a picture, or it is a table row
    bool found = false;
    bool blank = false; // nothing to read on it: an empty paragraph, or blanks only
    int height() const { return bottom - top; }
};

class HtmlElement;

class PageSurface
{
public:
    virtual ~PageSurface() = default;

    virtual int scrollTop() = 0;
    // The document's height; an estimate while the view has not laid the whole book out.
    virtual int scrollHeight() = 0;
    // The height of the page: the body's client area.
    virtual int pageHeight() = 0;
    // The height of the view's control (taller than the page by a horizontal scroll bar).
    virtual int controlHeight() = 0;
    virtual void scrollTo(int y) = 0;
    void scrollBy(int dy) { scrollTo(scrollTop() + dy); }

    // The line that holds client y, else the first line below it; not found past the end.
    virtual LineBand lineAt(int y) = 0;
    // The first line that starts at or below the line's bottom.
    virtual LineBand lineAfter(const LineBand &line) = 0;
    // The last line that ends at or above the line's top.
    virtual LineBand lineBefore(const LineBand &line) = 0;

    // The document y of the element with that name or id, -1 when there is none.
    virtual int namedElementTop(const QString &name) = 0;

    // The page scroll bar follows the paging (units of the bar, see VScrollScale).
    virtual void setBarValue(int value) { (void)value; }

    // Selects the element's text (an element without text: the character after it) and
    // gives the selection's client top; -1 when it cannot.
    virtual int selectElementText(const HtmlElement &element) = 0;
    // Selects the text of the element at a source index.
    virtual void selectSourceIndex(int sourceIndex) = 0;
};
