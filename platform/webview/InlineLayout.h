#pragma once

// Inline content of one anonymous block: text with collapsed white space,
// line breaks, pictures and form controls, laid out in lines by QTextLayout.
// A replaced element is one character whose advance is stretched to the
// element's width, so the line breaker places it like a word.

#include "platform/webview/CssCascade.h"
#include "platform/webview/LayoutBox.h"

#include <QFont>
#include <limits>
#include <memory>
#include <vector>

class LayoutImages;

namespace InlineLayout {

// The character that stands for a replaced element in a run's string.
constexpr QChar ObjectChar = QChar(0x25A1);

QFont fontFor(const ComputedStyle &style, double zoom);

// Whether the nodes hold anything that shows (text other than collapsible
// blanks, a BR, a picture or control).
bool hasContent(const std::vector<Node *> &nodes, CssCascade &cascade);

std::unique_ptr<InlineRun> build(const std::vector<Node *> &nodes, const ComputedStyle &blockStyle, CssCascade &cascade,
                                 LayoutImages &images, double zoom);

// Breaks the run into lines of `width` and places them from y = 0.
// Returns the run's height. A long run of text may stop once its lines are
// `enough` high, with the line breaks a whole layout has (run.partLength > 0).
double layoutLines(InlineRun &run, double width, const ComputedStyle &blockStyle, double zoom,
                   double enough = std::numeric_limits<double>::infinity());

} // namespace InlineLayout
