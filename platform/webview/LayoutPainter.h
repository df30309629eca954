#pragma once

// Paints the laid-out document: backgrounds, text, pictures (or a
// placeholder), form controls, rules, table borders, list markers, and the
// selection highlight.

#include "platform/webview/LayoutEngine.h"

#include <QPainter>

struct PaintSelection
{
    LayoutLocation from;
    LayoutLocation to;
    Node *control = nullptr; // a picture or table selected whole
    // The form field being edited, with its caret and selection anchor (text positions).
    Node *field = nullptr;
    int fieldCaret = 0;
    int fieldAnchor = 0;
    bool fieldCaretShown = false;
};

namespace LayoutPainter {

// Paints the document part under `clientRect` (client coordinates of the view).
void paint(QPainter &painter, LayoutEngine &engine, const QRect &clientRect, const PaintSelection &selection);

} // namespace LayoutPainter
