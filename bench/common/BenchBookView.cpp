/*
 * Two helpers load a book into an offscreen 800 x 600 design-mode view and lay it out whole; the
 * shared view is built by them once, on first use.
 */
#include "bench/common/BenchBookView.h"

#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"

#include <QCoreApplication>

void ShowGeneratedEditorBook(HtmlView &view)
{
    ShowBookHtml(view, GeneratedEditorBook(false));
}

void ShowBookHtml(HtmlView &view, const QString &html)
{
    view.resize(800, 600);
    view.document().loadHtml(html);
    view.document().setDesignMode(QStringLiteral("On"));
    view.show();
    // Twenty rounds of events let the load and the first paint settle before the view is measured.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The view is asked for the document size so that the whole book is laid out before any timing
    // starts.
    view.layout().documentSize();
}

HtmlView &SharedGeneratedEditorBookView()
{
    static HtmlView *view = [] {
        auto *v = new HtmlView;
        ShowGeneratedEditorBook(*v);
        return v;
    }();
    return *view;
}
