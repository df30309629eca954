// A small book in an offscreen 800 x 600 view, wholly laid out, for the
// routines that read or change the live document.
#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookChanges.h"

#include <QCoreApplication>

class LiveBook
{
public:
    explicit LiveBook(const QString &body)
    {
        view.resize(800, 600);
        view.document().loadHtml(QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>"));
        view.document().setDesignMode(QStringLiteral("On"));
        // As in the main window: the book is changed by its document's changes.
        MarkBookChangedByEdits(view.document(), &view);
        view.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        view.layout().documentSize();
    }
    HtmlDocument &doc() { return view.document(); }
    Selection &selection() { return selectionOf(view.document()); }
    // The body without line ends.
    QString body() { return doc().body().innerHTML().remove(QStringLiteral("\r\n")); }

    HtmlView view;
};
