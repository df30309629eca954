// Changes to many elements of the live document made as one rewrite of the
// body's HTML. The view takes the book in again once, however many elements
// change, where a change an element would make it do so once each.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class HtmlDocument;
class HtmlElement;

// The nth element's markup is the nth `startTag` in the body's HTML. Each is
// handed to `rewrite` with the text written so far, to which it appends what
// takes the element's place (it may also shorten that text's end). The
// elements come in document order and none holds another. False, and nothing
// changed, unless the body's HTML has exactly one `startTag` for each element,
// beginning that element's markup, and every `rewrite` answered true.
bool RewriteElementsInBody(HtmlDocument &document, const std::vector<HtmlElement> &elements, const QString &startTag,
                           const std::function<bool(size_t index, QStringView markup, QString &written)> &rewrite);

// Cuts `markup` from the end of `written` when only end tags and blanks stand
// after it; false, nothing cut, otherwise.
bool CutTrailingMarkup(QString &written, const QString &markup);
