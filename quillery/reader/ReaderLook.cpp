/*
 * Builds the body style of the mode in view and writes it into the view's document.
 * ReaderLookForMode can first copy the defaults into the mode's globals, then turns the globals
 * into style texts. ApplyReaderPreferences merges those texts into the body's existing
 * declarations and writes only values that differ. Fonts go to the BASEFONT when the book has one,
 * otherwise into the body style. ApplyBookSizePreset sizes the main window from the preset tables.
 */
#include "quillery/reader/ReaderLook.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/BookSizePresets.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/ReaderFonts.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ViewPageSurface.h"

#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

QString Px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

} // namespace

int HalfPageFor(double pageHeight)
{
    // With a page of 601 the half 300.5 becomes 300; with 603 the half 301.5 becomes 302.
    return static_cast<int>(std::nearbyint(pageHeight / 2));
}

ReaderLookStyle ReaderLookForMode(bool reader, bool reset, int halfPage)
{
    ReaderLookStyle style;
    // Both modes set the bottom margin. Only the reader branch fills the side and top margins, so
    // the editor's empty texts make put erase those declarations.
    style.marginBottom = Px(halfPage);
    if (!reader) {
        if (reset) {
            ViewFontFace = DefaultViewFontFace;
            ViewFontSize = DefaultViewFontSize;
            ViewFontWeight = DefaultViewFontWeight;
            ViewTextColor = DefaultViewTextColor;
            ViewBackColor = DefaultViewBackColor;
            ViewZoom = DefaultViewZoom;
        }
        style.lineHeight = QStringLiteral("normal");
        style.face = ViewFontFace;
        style.size = ViewFontSize;
        style.weight = ViewFontWeight;
        style.textColor = ViewTextColor;
        style.backColor = ViewBackColor;
        style.zoom = ViewZoom;
        return style; // the book's own side and top margins apply
    }
    if (reset) {
        ReaderFontFace = DefaultReaderFontFace;
        ReaderFontSize = DefaultReaderFontSize;
        ReaderFontWeight = DefaultReaderFontWeight;
        ReaderTextColor = DefaultReaderTextColor;
        ReaderBackColor = DefaultReaderBackColor;
        ReaderTopMargin = DefaultReaderTopMargin;
        ReaderLeftMargin = DefaultReaderLeftMargin;
        ReaderRightMargin = DefaultReaderRightMargin;
        ReaderZoom = DefaultReaderZoom;
        ReaderLineHeight = DefaultReaderLineHeight;
    }
    style.pageTopMargin = ReaderTopMargin;
    // The default is written as "normal"; any other value is a percentage, so 120 gives "120%".
    style.lineHeight = ReaderLineHeight == DefaultReaderLineHeight ? QStringLiteral("normal")
                                                                   : QString::number(ReaderLineHeight) + u'%';
    style.face = ReaderFontFace;
    style.size = ReaderFontSize;
    style.weight = ReaderFontWeight;
    style.marginLeft = Px(ReaderLeftMargin);
    // The right margin is one pixel more than the setting: a setting of 20 writes "21px".
    style.marginRight = Px(ReaderRightMargin + 1);
    // The body's CSS top margin is a fixed 30 px; ReaderTopMargin goes to pageTopMargin instead.
    style.marginTop = Px(30);
    style.textColor = ReaderTextColor;
    style.backColor = ReaderBackColor;
    style.zoom = ReaderZoom;
    return style;
}

void ApplyReaderZoom(HtmlView &view, int level)
{
    view.ExecWB(HtmlView::ZoomCommand, 0, level);
}

void ApplyReaderPreferences(HtmlView &view, bool reset)
{
    ViewPageSurface surface(view);
    MeasureViewHeight(surface);
    HalfPageHeight = HalfPageFor(VScrollPageSize);
    const ReaderLookStyle look = ReaderLookForMode(ReaderMode, reset, HalfPageHeight);
    // HalfPageHeight and PageTopMargin are updated even when the document has no body and the
    // function returns below.
    PageTopMargin = look.pageTopMargin;
    HtmlDocument &doc = view.document();
    HtmlElement body = doc.body();
    if (body.isNull())
        return;
    // Every change of the body re-flows the whole book: the look goes in as one style text,
    // and only what differs is written.
    const bool baseFont = !doc.getElementsByTagName(QStringLiteral("BASEFONT")).item(0).isNull();
    if (baseFont && !look.face.isEmpty())
        SetReaderFontFace(doc, look.face);
    if (baseFont && !look.size.isEmpty())
        SetReaderFontSize(doc, look.size);
    // Starting from the body's current declarations keeps the properties the look does not name,
    // for example a padding from the book.
    std::vector<StyleDeclaration> declarations = ParseStyleDeclarations(body.style().cssText());
    // put replaces the first declaration of that name in place or appends a new one at the end. An
    // empty value erases it, and erasing an absent name does nothing.
    const auto put = [&](const char *name, const QString &value) {
        const QString key = QLatin1String(name);
        const auto it = std::find_if(declarations.begin(), declarations.end(),
                                     [&](const StyleDeclaration &d) { return d.name == key; });
        if (value.isEmpty()) {
            if (it != declarations.end())
                declarations.erase(it);
        } else if (it != declarations.end()) {
            it->value = value;
        } else {
            declarations.push_back({key, value});
        }
    };
    // With a BASEFONT, the body's font-family and font-size are left as they are rather than
    // removed.
    if (!baseFont && !look.face.isEmpty())
        put("font-family", look.face);
    if (!baseFont && !look.size.isEmpty())
        put("font-size", look.size);
    put("line-height", look.lineHeight);
    put("font-weight", look.weight);
    put("margin-left", look.marginLeft);
    put("margin-right", look.marginRight);
    put("margin-top", look.marginTop);
    put("margin-bottom", look.marginBottom);
    const QString cssText = JoinStyleDeclarations(declarations);
    const UnrecordedEdit viewLook(doc);
    if (cssText != body.style().cssText())
        body.style().setCssText(cssText);
    // Colours are compared without case, so "White" against "white" writes nothing.
    if (doc.fgColor().compare(look.textColor, Qt::CaseInsensitive) != 0)
        doc.setFgColor(look.textColor);
    if (doc.bgColor().compare(look.backColor, Qt::CaseInsensitive) != 0)
        doc.setBgColor(look.backColor);
    // The zoom is sent every time, whether or not it changed.
    ApplyReaderZoom(view, look.zoom);
}

void ApplyBookSizePreset(QWidget *window, const QString &name)
{
    InitBookSizePresets(); // the tables follow the current screen and metrics
    const int index = BookSizePresetIndex(name);
    if (index < 0 || !window)
        return;
    if (index == 0) {
        window->showMaximized();
        return;
    }
    // A maximised window is brought back to normal first, so that the move and the resize act on a
    // normal window.
    if (window->isMaximized())
        window->showNormal();
    window->move(0, 0);
    // The preset's index picks matching entries of the width and height tables, and the window
    // goes to the top-left corner.
    window->resize(BookSizeWidthsPx[index], BookSizeHeightsPx[index]);
}
