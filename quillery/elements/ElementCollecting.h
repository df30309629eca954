// What the element browser lists for each kind: one entry per element, with
// the element's handle, so that going to an entry or re-formatting it reaches
// the element it was made for even after the book changed.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

#include <vector>

class HtmlDocument;

struct BrowserEntry
{
    QString text;
    HtmlElement element;
};

struct CollectionSettings
{
    int shortLength = 50; // "short paragraphs" have fewer characters
    QString goodEnds; // the user's paragraph ends, for "bad ends (user)"
    QString workFolder; // where the book's pictures lie
};

// The element an entry of `kind` acts on: for the picture kinds a picture
// alone in an otherwise empty DIV stands for that DIV.
HtmlElement EntryTarget(const HtmlElement &element, const QString &kind);

// The entries of `kind` (one of ElementBrowserKinds) in document order; an
// unknown kind lists nothing. "broken sentences" reads the layout.
std::vector<BrowserEntry> CollectBrowserElements(HtmlDocument &document, const QString &kind,
                                                 const CollectionSettings &settings);
