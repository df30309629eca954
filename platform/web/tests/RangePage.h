// A body of markup loaded into a document, with ranges over it by element id
// or by caret positions: what the range and editing tests work on.
#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"

struct RangePage
{
    explicit RangePage(const QString &body) { doc.loadHtml("<HTML><BODY>" + body + "</BODY></HTML>"); }
    TextRange all() { return TextRange::create(doc); }
    HtmlElement el(const char *id) { return doc.getElementById(QString::fromUtf8(id)); }
    TextRange of(const char *id) { return TextRange::create(el(id)); }
    // A range over the caret positions [from, to) of the body.
    TextRange span(int from, int to)
    {
        TextRange r = all();
        r.collapse(true);
        r.moveEnd("character", to);
        r.moveStart("character", from);
        return r;
    }
    HtmlDocument doc;
};
