#pragma once

// The look of the mode on view: fonts, line height, margins, colours and zoom,
// written into the body of the view's document. The editor and the reader each
// keep their own set; a reset copies the defaults into the current mode's set
// only. The writes are the view's look, not edits of the book. Also here: the
// book-size presets applied to the main window.

#include <QString>

class HtmlView;
class QWidget;

// The body's style texts of the current mode.
struct ReaderLookStyle
{
    QString face, size, weight;
    QString lineHeight;
    QString marginLeft, marginRight, marginTop, marginBottom;
    QString textColor, backColor;
    int zoom = 0;
    int pageTopMargin = 0;
};

// Half a page, halves to even: the body's bottom margin, so the last line can reach the top.
int HalfPageFor(double pageHeight);
// Resets the current mode's look when asked, then gives the texts it writes.
ReaderLookStyle ReaderLookForMode(bool reader, bool reset, int halfPage);
// The zoom steps are the view's levels.
void ApplyReaderZoom(HtmlView &view, int level);
// Measures the page, resets when asked and writes the current mode's look into the view.
void ApplyReaderPreferences(HtmlView &view, bool reset);
// Sizes the main window's client area to a preset, or maximises it for "full screen";
// a name that is no preset changes nothing.
void ApplyBookSizePreset(QWidget *window, const QString &name);
