#include "verexa/tools/TagInsertion.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/TagLists.h"
#include "verexa/core/ViewText.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/RePaint.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

namespace verexa {

namespace {

// The tag as the view shows it: markup characters as entities, then painted.
QString paintedTag(const QString &tag)
{
    QString text = tag;
    text.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
    RePaintSelection(true, text);
    return text;
}

// New view lines around a whole-line selection: the tag above the first line,
// its closing tag below the last; each insertion is one browser step.
void insertAroundLines(const TextRange &range, const QString &tag, const QString &closing)
{
    HtmlElement first = FileDoc().all().item(FindLineAtRangeStart(range));
    if (!first)
        return;
    first.insertAdjacentHTML(QStringLiteral("beforeBegin"), QStringLiteral("<DIV>") + tag + QStringLiteral("</DIV>"));
    MarkBookChanged(1);
    if (closing.isEmpty())
        return;
    // The range still covers the same text, so its last line is found again after the line above went in.
    HtmlElement last = FileDoc().all().item(FindLineAtRangeEnd(range));
    if (!last)
        return;
    last.insertAdjacentHTML(QStringLiteral("afterEnd"), QStringLiteral("<DIV>") + closing + QStringLiteral("</DIV>"));
    MarkBookChanged(2);
}

// The prefix the book binds to links, read from the view's first lines up to the end of the root's
// start tag; "l", the format's own, for a book that binds none (validation then names the missing
// declaration).
QString bookLinkPrefix()
{
    const QString formatPrefix = QStringLiteral("l");
    const HtmlElement body = FileDoc().body();
    if (!body.node())
        return formatPrefix;
    QStringList lines;
    for (const NodePtr &line : body.node()->children) {
        lines += HtmlSerializer::outerHTML(*line);
        if (const std::optional<QString> prefix = XLinkPrefixOfRoot(Fb2TextFromViewLines(lines)))
            return prefix->isEmpty() ? formatPrefix : *prefix;
    }
    return formatPrefix;
}

} // namespace

void InsertSelectedTag(const QString &entry, bool closeTags)
{
    if (!SourceView() || entry.isEmpty())
        return;
    const QString tag = WithLinkPrefix(NormaliseListTag(entry), bookLinkPrefix());
    const QString name = closeTags ? ClosingTagName(tag) : QString();
    const QString closing = name.isEmpty() ? QString()
                                           : QStringLiteral("<SPAN class=t>&lt;/") + name
                                                 + QStringLiteral("&gt;</SPAN>");
    TextRange range = SelectionRange();
    const QString selected = range.boundingWidth() > 0 ? range.htmlText() : QString();
    QString painted = paintedTag(tag);
    // What the view shows of the tag that goes in, in characters.
    int tagLength = int(tag.size());
    bool element = false; // a closing tag or a wrapped fragment follows the tag
    if (!IsInsertPointInsideTag() || !closing.isEmpty()) {
        if (WholeLineSelection) {
            insertAroundLines(range, painted, closing);
            return;
        }
        painted += selected + closing;
        element = !selected.isEmpty() || !closing.isEmpty();
    } else {
        // Only the name and the attribute template go into the tag being typed.
        painted.remove(QStringLiteral("&lt;")).remove(QStringLiteral("&gt;"));
        tagLength -= int(tag.count(u'<') + tag.count(u'>'));
    }
    const int from = range.startPosition();
    range.pasteHTML(painted);
    MarkBookChanged(1);
    // The range now stands just after what went in. Inside a new element the caret (or the wrapped
    // fragment) stays between its tags, so that the next key goes there; a lone tag is selected whole,
    // so that the user sees it.
    TextRange shown = range.duplicate();
    if (element) {
        shown.moveEnd(CharacterUnit, -(closing.isEmpty() ? 0 : int(name.size()) + 3));
        shown.moveStart(CharacterUnit, from + tagLength - shown.startPosition());
    } else {
        shown.moveStart(CharacterUnit, from - shown.startPosition());
    }
    shown.select();
}

} // namespace verexa
