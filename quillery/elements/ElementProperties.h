// What the element properties window shows of one element of the book: its
// tag, index, id and name, its place and size, the view's scroll position and
// size, the element count and its HTML. Read without a window.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

struct EditingContext;

struct ElementProperties
{
    HtmlElement element;
    QString tag, index, id, name;
    QString left, top, width, height, scroll; // empty for the whole page
    QString x, y;
    QString viewWidth, viewHeight, total;
    QString html; // outerHTML, or the too-big notice
    bool wholePage = false; // BODY, HTML or BASEFONT: the caller beeps
};

// The element at source index `index` when it is 0 or more, else the one at
// the client point (x, y). Elements taller than 1000 pixels, and the page
// itself, give the too-big notice in place of their HTML. An index with no
// element gives empty fields but the counts.
ElementProperties ReadElementProperties(const EditingContext &context, int x, int y, int index);
