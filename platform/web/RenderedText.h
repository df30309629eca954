#pragma once

// The text of an element as it is shown (innerText): the content's text
// blocks joined by CR LF, a BR as CR LF, pictures and form controls as "",
// U+00A0 kept. A text block is a run of inline content inside one block box;
// a block box with no content at all (an empty DIV, an HR) is one empty
// text block, and one that holds only blocks forms none of its own.

#include "platform/web/DomNode.h"

#include <QString>
#include <vector>

namespace RenderedText {

QString of(const Node &root);

// CR LF, CR and LF in `text` become BR elements between text nodes.
std::vector<NodePtr> nodesForText(const QString &text);

} // namespace RenderedText
