// The table routines the main window's menus, keys and mouse handlers call,
// by the names of its entries.
#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

class HtmlElement;
struct EditingContext;

struct TableEntry
{
    QString name;
    // The answer the entry gives: for a command, that it ran.
    std::function<bool(const EditingContext &context, const QVariantList &args)> run;
};

// `clicked` gives the element under the view's current mouse event.
std::vector<TableEntry> TableEntries(std::function<HtmlElement()> clicked);
