/*
 * Implements TextRange over a shared RangeData that holds two DOM points and is registered with
 * the document's DocumentEditing through track(). Moving, comparing and searching turn those
 * points into caret positions through CaretUnits, work on the numbers, and turn the result back
 * into points with startPointAt or endPointAt. setText and pasteHTML wrap their deletion and
 * insertion in an UndoGroup. Geometry, hit-testing and scrolling go to the view's RangeGeometry
 * and give false or empty results when there is none.
 */
#include "platform/web/TextRange.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/RangeEdit.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"

#include <algorithm>

namespace {

enum class Unit { Character, Word, TextEdit, Unknown };

// Names are compared ignoring case, so "Word" and "WORD" both give Unit::Word; any other name
// gives Unknown, and moveBoundary and expand then change nothing.
Unit unitOf(const QString &name)
{
    if (name.compare(u"character", Qt::CaseInsensitive) == 0)
        return Unit::Character;
    if (name.compare(u"word", Qt::CaseInsensitive) == 0)
        return Unit::Word;
    if (name.compare(u"textedit", Qt::CaseInsensitive) == 0)
        return Unit::TextEdit;
    return Unit::Unknown;
}

// "StartToEnd" -> (this range's start, the other range's end). False when the name is unknown.
bool parseHow(const QString &how, bool &thisStart, bool &otherStart)
{
    // For "EndToStart", the lowered "endtostart" does not start with "start", so thisStart is
    // false (this range's end); it ends with "tostart", so otherStart is true.
    QString h = how.toLower();
    if (h == u"starttostart" || h == u"starttoend" || h == u"endtostart" || h == u"endtoend") {
        thisStart = h.startsWith(u"start");
        otherStart = h.endsWith(u"tostart");
        return true;
    }
    return false;
}

// These elements count as one object: moveToElementText spans them whole, from their parent,
// instead of spanning their children.
bool isObjectElement(const Node &e)
{
    return HtmlTags::isVoid(e.tag()) || e.is(u"TEXTAREA") || e.is(u"SELECT") || e.is(u"BUTTON") || e.is(u"OBJECT")
        || e.is(u"IFRAME");
}

} // namespace

TextRange::TextRange(std::shared_ptr<RangeData> data)
    : d(std::move(data))
{
}

// Registering the data with track() lets the document keep these points in step with its changes;
// the handle shares the data, so copies of it see the same range.
TextRange TextRange::fromPoints(HtmlDocument &document, const DomPoint &start, const DomPoint &end)
{
    auto data = std::make_shared<RangeData>();
    data->doc = &document;
    data->start = start;
    data->end = end;
    DocumentEditing::of(document).track(data);
    return TextRange(data);
}

// The range starts collapsed inside the element and is then widened by moveToElementText; an
// element with no document gives a null range.
TextRange TextRange::create(const HtmlElement &element)
{
    HtmlDocument *doc = element.document();
    if (!doc)
        return {};
    TextRange range = fromPoints(*doc, {element.nodePtr(), 0}, {element.nodePtr(), 0});
    range.moveToElementText(element);
    return range;
}

TextRange TextRange::create(HtmlDocument &document)
{
    if (HtmlElement body = document.body())
        return create(body);
    // With no body, the range is a caret at offset 0 of the document node.
    DomPoint top {document.documentNode().shared_from_this(), 0};
    return fromPoints(document, top, top);
}

bool TextRange::isNull() const
{
    return !d || !d->doc || !d->start.node || !d->end.node;
}

HtmlDocument *TextRange::document() const
{
    return d ? d->doc.data() : nullptr;
}

CaretUnits *TextRange::units() const
{
    return isNull() ? nullptr : &DocumentEditing::of(*d->doc).units();
}

DomPoint TextRange::startPoint() const
{
    return d ? d->start : DomPoint();
}

DomPoint TextRange::endPoint() const
{
    return d ? d->end : DomPoint();
}

void TextRange::setPoints(const DomPoint &start, const DomPoint &end)
{
    if (!d)
        return;
    d->start = start;
    d->end = end;
}

int TextRange::startPosition() const
{
    CaretUnits *u = units();
    return u ? u->positionOf(d->start) : 0;
}

int TextRange::endPosition() const
{
    CaretUnits *u = units();
    return u ? u->positionOf(d->end) : 0;
}

bool TextRange::isCollapsed() const
{
    // Because this compares caret positions, two different DOM points at the same position count
    // as collapsed.
    return startPosition() >= endPosition();
}

void TextRange::deleteContents(bool tidy)
{
    CaretUnits *u = units();
    int s = startPosition();
    int e = endPosition();
    // A null or empty range only collapses; collapse itself does nothing on a null range.
    if (!u || s >= e) {
        collapse(true);
        return;
    }
    // Across blocks the join works on the innermost points of the two lines.
    bool join = u->blockNumberAt(s) != u->blockNumberAt(e);
    if (join) {
        d->start = u->startPointAt(s);
        d->end = u->endPointAt(e);
    }
    RangeEdit::deleteContents(d->start, d->end, tidy, join);
    // After the deletion the range is a caret at the old start.
    d->end = d->start;
}

TextRange TextRange::duplicate() const
{
    if (isNull())
        return {};
    // Unlike copying the handle, this makes new RangeData, so moving the duplicate leaves this
    // range alone.
    return fromPoints(*d->doc, d->start, d->end);
}

void TextRange::collapse(bool toStart)
{
    if (isNull())
        return;
    if (toStart)
        d->end = d->start;
    else
        d->start = d->end;
}

// Returns the signed number of units actually moved. For "word" it stops at the first step that
// finds no new word start: asking for 3 with only 2 word starts ahead moves 2 and returns 2.
// "textedit" jumps to 0 or the length and counts 1 or -1 only if the position changed.
int TextRange::moveBoundary(bool start, const QString &unitName, int count)
{
    CaretUnits *u = units();
    if (!u || count == 0)
        return 0;
    int from = start ? startPosition() : endPosition();
    int to = from;
    int moved = 0;
    switch (unitOf(unitName)) {
    case Unit::Character:
        to = u->stepCharacters(from, count);
        moved = to - from;
        break;
    case Unit::Word:
        for (int i = 0; i < std::abs(count); ++i) {
            int next = count > 0 ? u->nextWordStart(to) : u->previousWordStart(to);
            if (next == to)
                break;
            to = next;
            moved += count > 0 ? 1 : -1;
        }
        break;
    case Unit::TextEdit:
        to = count > 0 ? u->length() : 0;
        moved = to == from ? 0 : (count > 0 ? 1 : -1);
        break;
    case Unit::Unknown:
        return 0;
    }
    // When nothing moved, both points stay exactly as they were.
    if (moved == 0)
        return 0;
    // A boundary that crosses the other one drags it along: for a range at 5..8,
    // moveStart("character", 4) takes the start to 9, past the end, so both points end up at 9.
    if (start) {
        int end = endPosition();
        d->start = u->startPointAt(to);
        if (to > end)
            d->end = d->start;
    } else {
        int begin = startPosition();
        d->end = u->endPointAt(to);
        if (to < begin)
            d->start = d->end;
    }
    return moved;
}

int TextRange::move(const QString &unit, int count)
{
    if (isNull())
        return 0;
    // Collapsing before and after moving the start makes the result a caret in every case.
    collapse(true);
    int moved = moveBoundary(true, unit, count);
    d->end = d->start;
    return moved;
}

int TextRange::moveStart(const QString &unit, int count)
{
    return moveBoundary(true, unit, count);
}

int TextRange::moveEnd(const QString &unit, int count)
{
    return moveBoundary(false, unit, count);
}

bool TextRange::expand(const QString &unitName)
{
    CaretUnits *u = units();
    if (!u)
        return false;
    int s = startPosition();
    int e = endPosition();
    int ns = s;
    int ne = e;
    switch (unitOf(unitName)) {
    // A "character" expansion only grows a collapsed range, by one position; a range that already
    // has content stays as it is.
    case Unit::Character:
        if (s == e)
            ne = u->stepCharacters(s, 1);
        break;
    case Unit::Word:
        // A caret inside a word snaps back to the word's start, and its end, since e equals s,
        // goes forward to the next word start.
        ns = u->isWordStart(s) ? s : u->previousWordStart(s);
        ne = (e > s && u->isWordStart(e)) ? e : u->nextWordStart(e);
        break;
    case Unit::TextEdit:
        ns = 0;
        ne = u->length();
        break;
    case Unit::Unknown:
        return false;
    }
    // Returns false when nothing changed, as for "textedit" on a range that already covers 0 to
    // the length.
    if (ns == s && ne == e)
        return false;
    d->start = u->startPointAt(ns);
    d->end = u->endPointAt(ne);
    return true;
}

bool TextRange::moveToElementText(const HtmlElement &element)
{
    if (isNull() || !element || element.document() != d->doc)
        return false;
    Node *n = element.node();
    // An object with a parent is spanned as parent offsets index to index + 1; any other element
    // is spanned from its first to its last child.
    if (isObjectElement(*n) && n->parent) {
        NodePtr parent = n->parent->shared_from_this();
        int index = n->indexInParent();
        d->start = {parent, index};
        d->end = {parent, index + 1};
        return true;
    }
    d->start = {element.nodePtr(), 0};
    d->end = {element.nodePtr(), int(n->children.size())};
    return true;
}

bool TextRange::moveToPoint(int x, int y)
{
    CaretUnits *u = units();
    RangeGeometry *g = u ? DocumentEditing::of(*d->doc).rangeGeometry() : nullptr;
    int position = g ? g->positionAtPoint(QPoint(x, y)) : -1;
    // A missing view, missing geometry or a point that hits no text all give a negative position,
    // and the range is left untouched.
    if (position < 0)
        return false;
    d->start = u->startPointAt(position);
    d->end = d->start;
    return true;
}

bool TextRange::setEndPoint(const QString &how, const TextRange &other)
{
    bool thisStart = true;
    bool otherStart = true;
    // A null range on either side, a range from another document or an unknown name returns false
    // with no change.
    if (isNull() || other.isNull() || other.d->doc != d->doc || !parseHow(how, thisStart, otherStart))
        return false;
    DomPoint point = otherStart ? other.d->start : other.d->end;
    // If the moved boundary crosses the other one, the range collapses onto it: with this at 2..4,
    // "StartToEnd" against a range at 6..9 sets the start to 9 and then the end to 9.
    if (thisStart) {
        d->start = point;
        if (startPosition() > endPosition())
            d->end = d->start;
    } else {
        d->end = point;
        if (endPosition() < startPosition())
            d->start = d->end;
    }
    return true;
}

int TextRange::compareEndPoints(const QString &how, const TextRange &other) const
{
    bool thisStart = true;
    bool otherStart = true;
    // The failure result 0 reads the same as equal boundaries.
    if (isNull() || other.isNull() || other.d->doc != d->doc || !parseHow(how, thisStart, otherStart))
        return 0;
    int a = thisStart ? startPosition() : endPosition();
    int b = otherStart ? other.startPosition() : other.endPosition();
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool TextRange::isEqual(const TextRange &other) const
{
    // Ranges are equal when their caret positions are, even if their DOM points differ.
    return !isNull() && !other.isNull() && other.d->doc == d->doc && startPosition() == other.startPosition()
        && endPosition() == other.endPosition();
}

HtmlElement TextRange::parentElement() const
{
    if (isNull())
        return {};
    // Collects every ancestor of the start node, then walks up from the end node to the first of
    // them and from there up to an element; it gives a null element when none is found.
    Node *a = d->start.node.get();
    Node *b = d->end.node.get();
    std::vector<Node *> chain;
    for (Node *n = a; n; n = n->parent)
        chain.push_back(n);
    for (Node *n = b; n; n = n->parent) {
        if (std::find(chain.begin(), chain.end(), n) == chain.end())
            continue;
        while (n && !n->isElement())
            n = n->parent;
        return HtmlElement(n);
    }
    return {};
}

QString TextRange::text() const
{
    CaretUnits *u = units();
    return u ? u->text(startPosition(), endPosition()) : QString();
}

bool TextRange::setText(const QString &value)
{
    if (isNull())
        return false;
    DocumentEditing &editing = DocumentEditing::of(*d->doc);
    // The group makes the deletion and the insertion a single undo unit; an empty value asks for a
    // tidy deletion.
    UndoGroup group(editing.undoStack());
    deleteContents(value.isEmpty());
    DomPoint after = RangeEdit::insertText(d->start, value);
    d->start = d->end = after;
    return true;
}

QString TextRange::htmlText() const
{
    if (isNull() || startPosition() >= endPosition())
        return QString();
    return RangeEdit::serialise(RangeEdit::cloneContents(d->start, d->end));
}

bool TextRange::pasteHTML(const QString &html)
{
    if (isNull())
        return false;
    DocumentEditing &editing = DocumentEditing::of(*d->doc);
    UndoGroup group(editing.undoStack());
    // An empty string only deletes the content.
    deleteContents(html.isEmpty());
    if (html.isEmpty())
        return true;
    DomPoint after = RangeEdit::insertHtml(d->start, html);
    d->start = d->end = after;
    return true;
}

bool TextRange::findText(const QString &needle, int count, int flags)
{
    CaretUnits *u = units();
    // Flag 2 asks for whole words and flag 4 for matching case; a needle with CR or LF is never
    // found.
    if (!u || needle.isEmpty() || needle.contains(u'\r') || needle.contains(u'\n'))
        return false;
    bool matchCase = flags & 4;
    bool wholeWord = flags & 2;
    int s = startPosition();
    int e = endPosition();
    int total = u->length();
    int len = int(needle.size());
    auto isWordChar = [&](int i) { return i >= 0 && i < total && u->unitAt(i).isLetterOrNumber(); };
    // In "concat cat", a whole-word search for "cat" rejects the match at 3, where 'n' comes
    // before it, and accepts the one at 7.
    auto acceptable = [&](int at) { return !wholeWord || (!isWordChar(at - 1) && !isWordChar(at + len)); };
    int found = -1;
    if (count >= 0) {
        // Forward, a match must end inside the range, or anywhere up to the document's end when
        // the range is collapsed.
        int limit = s == e ? total : e;
        for (int at = u->indexOf(needle, s, matchCase); at >= 0 && at + len <= limit;
             at = u->indexOf(needle, at + 1, matchCase)) {
            if (acceptable(at)) {
                found = at;
                break;
            }
        }
    } else {
        // Backward, the search starts at the last place a match could begin before the range's end
        // and goes down to the range's start, or to 0 when collapsed.
        int limit = s == e ? 0 : s;
        if (e - len >= limit) {
            for (int at = u->lastIndexOf(needle, e - len, matchCase); at >= limit;
                 at = u->lastIndexOf(needle, at - 1, matchCase)) {
                if (acceptable(at)) {
                    found = at;
                    break;
                }
                // Stops at 0 so that no search is ever started from -1.
                if (at == 0)
                    break;
            }
        }
    }
    if (found < 0)
        return false;
    d->start = u->startPointAt(found);
    d->end = u->endPointAt(found + len);
    return true;
}

bool TextRange::select()
{
    if (isNull())
        return false;
    DocumentEditing &editing = DocumentEditing::of(*d->doc);
    editing.selection().selectRange(*this);
    // With no geometry the selection is still set, and the call still returns true.
    if (RangeGeometry *g = editing.rangeGeometry())
        g->ensureVisible(startPosition(), endPosition());
    return true;
}

bool TextRange::scrollIntoView(bool alignTop)
{
    if (isNull())
        return false;
    RangeGeometry *g = DocumentEditing::of(*d->doc).rangeGeometry();
    if (!g)
        return false;
    g->scrollIntoView(startPosition(), endPosition(), alignTop);
    return true;
}

bool TextRange::execCommand(const QString &command, bool, const QString &value)
{
    return EditCommands::execOnRange(*this, command, value);
}

std::vector<QRect> TextRange::getClientRects() const
{
    if (isNull())
        return {};
    RangeGeometry *g = DocumentEditing::of(*d->doc).rangeGeometry();
    return g ? g->clientRects(startPosition(), endPosition()) : std::vector<QRect>();
}

QRect TextRange::getBoundingClientRect() const
{
    // No rectangles give an empty QRect, so every bounding and offset getter then reads 0.
    std::vector<QRect> rects = getClientRects();
    if (rects.empty())
        return {};
    QRect box = rects.front();
    for (const QRect &r : rects) {
        box.setLeft(std::min(box.left(), r.left()));
        box.setTop(std::min(box.top(), r.top()));
        box.setRight(std::max(box.right(), r.right()));
        box.setBottom(std::max(box.bottom(), r.bottom()));
    }
    return box;
}

// A CR LF pair counts as one unit: in "a\r\nb", offset 4 gives 3, and offset 2, between the CR and
// the LF, gives 2; offsets past the text are clamped to its size.
int unitsFromTextOffset(const QString &text, int textOffset)
{
    int units = 0;
    int end = std::min(textOffset, int(text.size()));
    for (int i = 0; i < end; ++i) {
        if (text[i] == u'\r' && i + 1 < int(text.size()) && text[i + 1] == u'\n')
            ++i;
        ++units;
    }
    return units;
}
