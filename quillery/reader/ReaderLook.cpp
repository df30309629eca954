#include "quillery/reader/ReaderLook.h"

#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/ReaderFonts.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ViewPageSurface.h"
#include "quillery/core/BookSizePresets.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/view/HtmlView.h"

#include <QWidget>
#include <cmath>

namespace {

QString Px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

} // namespace

int HalfPageFor(double pageHeight)
{
    return static_cast<int>(std::nearbyint(pageHeight / 2));
}

ReaderLookStyle ReaderLookForMode(bool reader, bool reset, int halfPage)
{
    ReaderLookStyle style;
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
    style.lineHeight = ReaderLineHeight == DefaultReaderLineHeight ? QStringLiteral("normal")
                                                                   : QString::number(ReaderLineHeight) + u'%';
    style.face = ReaderFontFace;
    style.size = ReaderFontSize;
    style.weight = ReaderFontWeight;
    style.marginLeft = Px(ReaderLeftMargin);
    style.marginRight = Px(ReaderRightMargin + 1);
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
    PageTopMargin = look.pageTopMargin;
    HtmlDocument &doc = view.document();
    if (doc.body().isNull())
        return;
    // A mode without a chosen face or size keeps the book's own.
    if (!look.face.isEmpty())
        SetReaderFontFace(doc, look.face);
    if (!look.size.isEmpty())
        SetReaderFontSize(doc, look.size);
    {
        const UnrecordedEdit viewLook(doc);
        HtmlStyle style = doc.body().style();
        style.setLineHeight(look.lineHeight);
        style.setFontWeight(look.weight);
        style.setMarginLeft(look.marginLeft);
        style.setMarginRight(look.marginRight);
        style.setMarginTop(look.marginTop);
        style.setMarginBottom(look.marginBottom);
        doc.setFgColor(look.textColor);
        doc.setBgColor(look.backColor);
    }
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
    if (window->isMaximized())
        window->showNormal();
    window->move(0, 0);
    window->resize(BookSizeWidthsPx[index], BookSizeHeightsPx[index]);
}
