// The book view's mouse handling over tables: the view never selects a table
// or a part of it as an object, and a double click on a table outside its
// cells selects the table's text.
#pragma once

#include <QString>

class HtmlElement;
struct EditingContext;

// False (cancel the object selection) when the node name begins with "T".
bool CancelTableControlSelect(const QString &nodeName);
// With the node name "TABLE" and nothing selected ("None"), selects the text
// of the clicked element and answers true; otherwise false.
bool SelectTableOnDoubleClick(const EditingContext &context, const QString &nodeName, const QString &selectionType,
                              const HtmlElement &clicked);
