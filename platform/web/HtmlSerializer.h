#pragma once

// Node tree -> HTML text in the form the string-level code of the editor
// searches for: upper-case tag names, lower-case attribute names in stored
// order, values unquoted where they need no quotes (URLs and style always in
// double quotes), "&nbsp;" for U+00A0, end tags for every non-void element,
// and CR LF before each block start tag but nowhere else.

#include "platform/web/DomNode.h"

#include <QString>

namespace HtmlSerializer {

QString outerHTML(const Node &node);
QString innerHTML(const Node &node);

// Appends the serialisation of `node` to `out`. `out` may hold text already;
// the position where this serialisation starts counts as the output's start
// (no CR LF there).
void appendOuterHTML(QString &out, const Node &node);
void appendInnerHTML(QString &out, const Node &node);

// One attribute as written inside a start tag, without the leading blank.
QString attributeText(const Attribute &attribute);

// How a no-break space is written in text content.
enum class NoBreakSpace { Entity, Character };

// Text content escaped for writing outside raw-text elements.
void appendEscapedText(QString &out, QStringView text, NoBreakSpace noBreakSpace = NoBreakSpace::Entity);

} // namespace HtmlSerializer
