/*
 * Display and structure commands on the live book document. Section marks can be shown with
 * nesting levels, hidden or removed, and non-breaking spaces swapped for visible marks. Highlights
 * are cleared, page breaks put before titles and the selection restored. Marks and titles are
 * rewritten in one pass through RewriteElementsInBody, with per-element setOuterHTML when that
 * pass refuses. The non-breaking-space display lives in globals plus nbspMarksInnerOnly, set by
 * ShowNbspMarks and reapplied by MatchNbspMarksToDisplay. Longer commands report through optional
 * LongOperationFrame callbacks.
 */
#include "quillery/book/FileDocFunctions.h"

#include "platform/sound/Sound.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "quillery/book/BodyRewrite.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/windows/MsgForm.h"

#include <QString>

namespace {

const QString Nbsp = QStringLiteral("&nbsp;");
const QString JustifiedStart = QStringLiteral("<DIV align=justify>");

// The document-order index of each element, used to order section marks and work out their
// nesting.
std::vector<int> positionsOf(const std::vector<HtmlElement> &elements)
{
    std::vector<int> positions;
    positions.reserve(elements.size());
    for (const HtmlElement &element : elements)
        positions.push_back(element.sourceIndex());
    return positions;
}

// Whether the marks on show leave a justified paragraph's indent as it is.
bool nbspMarksInnerOnly = false;

// Blank-only text counts as none: a hidden mark is an empty span.
bool hasText(const HtmlElement &element)
{
    return !element.innerText().trimmed().isEmpty();
}

// The indent is four marks or four "&nbsp;" entities, and the empty paragraph is rebuilt from it,
// so both follow the display state.
void setNbspGlobals(bool visible)
{
    NbspVisible = visible;
    NbspEntity = visible ? NbspMark : Nbsp;
    ParagraphIndent = visible ? NbspMark.repeated(4) : Nbsp.repeated(4);
    EmptyParagraphHtml = JustifiedStart + ParagraphIndent + QStringLiteral("</DIV>");
}

// The text that opens a paragraph written as the book writes it, whose leading
// non-breaking spaces are its indent.
bool OpensJustifiedParagraph(const Node &text)
{
    // Only a DIV whose single attribute is align=justify and whose first child is this text
    // counts; any further attribute rules it out.
    const Node *parent = text.parent;
    return parent && parent->is(u"DIV") && parent->children.front().get() == &text && parent->attributes.size() == 1
        && parent->attributes.front().name == QLatin1String("align")
        && parent->attributes.front().value == QLatin1String("justify");
}

// Shows the non-breaking spaces of the body's text as marks (with `innerOnly`
// all but a justified paragraph's leading ones), or writes the marks back.
// The marks are for the eye only: the text nodes keep their places, and the
// change is no edit, so it leaves no undo step and the book's saved state alone.
void SwapNbspMarksInText(HtmlDocument &document, bool show, bool innerOnly)
{
    // When NbspMark is empty, character 127 serves as the mark.
    const QChar nbsp(0xA0);
    const QChar mark = NbspMark.isEmpty() ? QChar(127) : NbspMark.front();
    const QChar from = show ? nbsp : mark, to = show ? mark : nbsp;
    const UnrecordedEdit display(document);
    std::vector<Node *> pending;
    if (Node *body = document.body().node())
        pending.push_back(body);
    // Children are pushed in reverse, so they pop and are visited in document order.
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back(child->get());
        if (!node->isText())
            continue;
        QString text = node->data();
        // A text with marks but no nbsp is still visited for inner-only showing, since a mark
        // inside a paragraph's indent must turn back.
        if (!text.contains(from) && !(show && innerOnly && text.contains(mark)))
            continue;
        qsizetype kept = 0;
        // Inner-only first turns every mark back to nbsp, then skips the leading run: for a
        // justified paragraph's first text of four nbsp, "Hi", nbsp, "there", kept is 4 and only
        // the nbsp between the words becomes a mark.
        if (show && innerOnly) {
            text.replace(mark, nbsp);
            if (OpensJustifiedParagraph(*node)) {
                while (kept < text.size() && text[kept] == nbsp)
                    ++kept;
            }
        }
        for (qsizetype i = kept; i < text.size(); ++i) {
            if (text[i] == from)
                text[i] = to;
        }
        if (text != node->data())
            DomEdit::setCharacterData(*node, text);
    }
}

// Writes every section mark anew in one rewrite of the body. False (nothing
// changed) when the body's text does not hold exactly the marks the document has.
bool rewriteMarksInBody(HtmlDocument &document, const std::vector<HtmlElement> &starts,
                        const std::vector<HtmlElement> &ends, const std::vector<QString> &startHtml,
                        const std::vector<QString> &endHtml)
{
    // Both kinds in document order, each with its new markup.
    const std::vector<int> startAt = positionsOf(starts);
    const std::vector<int> endAt = positionsOf(ends);
    std::vector<HtmlElement> marks;
    std::vector<const QString *> markHtml;
    // Merges by position, taking a start when it comes first: starts at 5 and 40 with ends at 30
    // and 50 give start, end, start, end.
    for (size_t i = 0, j = 0; i < starts.size() || j < ends.size();) {
        const bool start = j == ends.size() || (i < starts.size() && startAt[i] < endAt[j]);
        marks.push_back(start ? starts[i] : ends[j]);
        markHtml.push_back(start ? &startHtml[i++] : &endHtml[j++]);
    }
    // Each mark's new HTML replaces it whole; an empty string, as for "remove", drops the mark.
    return RewriteElementsInBody(document, marks, QStringLiteral("<SPAN id=FbSection"),
                                 [&](size_t index, QStringView, QString &written) {
                                     written += *markHtml[index];
                                     return true;
                                 });
}

} // namespace

std::vector<HtmlElement> ElementsNamed(const HtmlDocument &document, const QString &name)
{
    const ElementCollection found = document.getElementsByName(name);
    std::vector<HtmlElement> elements;
    elements.reserve(size_t(found.length()));
    for (int i = 0; i < found.length(); ++i)
        elements.push_back(found.item(i));
    return elements;
}

SectionMarkState CheckSectionMarks(const HtmlDocument &document)
{
    SectionMarkState state;
    const ElementCollection starts = document.getElementsByName(BookMarkup::SectionStartId);
    const ElementCollection ends = document.getElementsByName(BookMarkup::SectionEndId);
    // Visible when the first start mark or the first end mark holds non-blank text.
    state.present = starts.length() + ends.length() > 0;
    state.visible = (starts.length() > 0 && hasText(starts.item(0))) || (ends.length() > 0 && hasText(ends.item(0)));
    return state;
}

// Each start gets a nesting level and each end the level of the start it closes. A start whose
// next end lies past both it and the following start opens a deeper level. Example: with starts at
// 0 and 10 and ends at 20 and 30, start 0 gets 0 and raises the level to 1. Start 10 gets 1, and
// the ends left after the loop get 1 and 0.
void ComputeSectionLevels(const std::vector<int> &startPositions, const std::vector<int> &endPositions,
                          std::vector<int> &startLevels, std::vector<int> &endLevels)
{
    const int starts = int(startPositions.size());
    const int ends = int(endPositions.size());
    startLevels.assign(size_t(starts), 0);
    endLevels.assign(size_t(ends), 0);
    int next = 0; // the next end mark to give a level
    int level = 0;
    bool exhausted = false;
    // Gives every end mark before start `i` its level: the current one, each further a level less.
    const auto closeBefore = [&](int i) {
        if (exhausted)
            return;
        // The first end closed takes the current level and each further one a level less; level
        // follows the last one given.
        for (int k = next, m = level; k < ends && endPositions[size_t(k)] < startPositions[size_t(i)]; ++k, --m) {
            endLevels[size_t(k)] = m;
            level = m;
            next = k + 1;
        }
    };
    // This value stands for no further end mark once every end has been used.
    int nextEnd = 1000000000;
    for (int i = 0; i < starts; ++i) {
        if (i == starts - 1) {
            closeBefore(i);
            startLevels[size_t(i)] = level;
            break;
        }
        const int here = startPositions[size_t(i)];
        const int following = startPositions[size_t(i + 1)];
        for (;;) {
            if (!exhausted) {
                if (next < ends) {
                    nextEnd = endPositions[size_t(next)];
                } else {
                    nextEnd = 1000000000;
                    exhausted = true;
                }
            }
            // The next end lies past both this start and the following one, so the following start
            // nests inside and the level rises after this one.
            if (here < nextEnd && following < nextEnd) {
                startLevels[size_t(i)] = level++;
                break;
            }
            // The next end falls between this start and the following one: this section closes
            // before the next opens, so the level stays.
            if (nextEnd >= here) {
                startLevels[size_t(i)] = level;
                break;
            }
            // An end lies before this start and closes earlier sections, so those ends get their
            // levels first and the test repeats.
            closeBefore(i);
        }
    }
    // Ends after the last start close outward, each a level lower than the one before.
    if (!exhausted)
        for (int j = next; j < ends; ++j)
            endLevels[size_t(j)] = level--;
}

void ShowSectionMarks(HtmlDocument &document, const QString &action, const LongOperationFrame &frame)
{
    std::vector<HtmlElement> starts = ElementsNamed(document, BookMarkup::SectionStartId);
    std::vector<HtmlElement> ends = ElementsNamed(document, BookMarkup::SectionEndId);
    if (starts.empty() && ends.empty())
        return;
    if (frame.setTemporalBookmark)
        frame.setTemporalBookmark();
    if (frame.begin)
        frame.begin(QStringLiteral("...looking for sections...wait, please..."));

    // "hide" writes empty spans, "remove" empty strings, and any other action visible marks with
    // their levels.
    const bool hide = action == QLatin1String("hide");
    std::vector<QString> startHtml(starts.size());
    std::vector<QString> endHtml(ends.size());
    if (hide || action == QLatin1String("remove")) {
        startHtml.assign(starts.size(), hide ? QStringLiteral("<SPAN id=FbSection></SPAN>") : QString());
        endHtml.assign(ends.size(), hide ? QStringLiteral("<SPAN id=FbSectionEnd></SPAN>") : QString());
    } else {
        std::vector<int> startLevels;
        std::vector<int> endLevels;
        ComputeSectionLevels(positionsOf(starts), positionsOf(ends), startLevels, endLevels);
        for (size_t i = 0; i < starts.size(); ++i)
            startHtml[i] = BookMarkup::VisibleSectionMark(startLevels[i], false);
        for (size_t j = 0; j < ends.size(); ++j)
            endHtml[j] = BookMarkup::VisibleSectionMark(endLevels[j], true);
    }
    // Fallback when the one-pass rewrite cannot match the marks to the body's text.
    if (!rewriteMarksInBody(document, starts, ends, startHtml, endHtml)) {
        // From the last to the first, so that the positions still to be written stay valid.
        for (size_t i = starts.size(); i-- > 0;)
            starts[i].setOuterHTML(startHtml[i]);
        for (size_t j = ends.size(); j-- > 0;)
            ends[j].setOuterHTML(endHtml[j]);
    }

    if (frame.end)
        frame.end(true);
}

void ShowNbspMarks(HtmlDocument *document, const QString &action, bool innerOnly, bool globalsOnly,
                   const LongOperationFrame &frame)
{
    const bool show = action == QLatin1String("show");
    // With globalsOnly or no document only the display state changes, and the frame is never
    // called.
    const bool touchDocument = !globalsOnly && document;
    if (touchDocument) {
        if (frame.setTemporalBookmark)
            frame.setTemporalBookmark();
        if (frame.begin)
            frame.begin(QStringLiteral("...looking for non-broken spaces...wait, please..."));
        SwapNbspMarksInText(*document, show, innerOnly);
    }
    setNbspGlobals(show);
    // Inner-only is kept only while marks are shown, so MatchNbspMarksToDisplay repeats exactly
    // the last display.
    nbspMarksInnerOnly = show && innerOnly;
    if (touchDocument && frame.end)
        frame.end(true);
}

void MatchNbspMarksToDisplay(HtmlDocument &document)
{
    SwapNbspMarksInText(document, NbspVisible, nbspMarksInnerOnly);
}

void RemoveAllMarks(HtmlDocument &document)
{
    // When the document background itself is HighlightColour, nothing is cleared.
    if (document.bgColor().compare(HighlightColour, Qt::CaseInsensitive) == 0)
        return;
    const ElementCollection fonts = document.getElementsByTagName(QStringLiteral("FONT"));
    // Only FONT backgrounds equal to HighlightColour, case ignored, are cleared; other colours
    // stay.
    for (int i = fonts.length() - 1; i >= 0; --i) {
        HtmlElement font = fonts.item(i);
        HtmlStyle style = font.style();
        if (style.backgroundColor().compare(HighlightColour, Qt::CaseInsensitive) == 0)
            style.setBackgroundColor(QString());
    }
}

void InsertRulesBeforeTitles(HtmlDocument &document, const std::function<void()> &removePageBreaks,
                             const LongOperationFrame &frame)
{
    // The whole command, page breaks removed included, is one step back for the user.
    const UndoGroup step(DocumentEditing::of(document).undoStack());
    if (removePageBreaks)
        removePageBreaks();
    const std::vector<HtmlElement> titles = ElementsNamed(document, BookMarkup::TitleId);
    if (titles.empty())
        return;
    if (frame.begin)
        frame.begin(QString());
    // Everything is read before the first change: a read after a change would
    // make the view take in the whole book again, once a title.
    const ElementCollection all = document.all();
    std::vector<HtmlElement> emptyBefore(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        // The element just before the title in document order; an empty DIV there that does not
        // contain the title is dropped and the rule takes its place.
        const HtmlElement before = all.item(titles[i].sourceIndex() - 1);
        if (!before.isNull() && before.tagName() == QLatin1String("DIV") && !before.contains(titles[i])
            && before.innerText().isEmpty())
            emptyBefore[i] = before;
    }
    {
        const bool rewritten = RewriteElementsInBody(
            document, titles, BookMarkup::TitleStart, [&](size_t i, QStringView title, QString &written) {
                // If the empty DIV is not at the end of what has been written so far, the callback
                // returns false.
                if (emptyBefore[i] && !CutTrailingMarkup(written, emptyBefore[i].outerHTML()))
                    return false;
                written += BookMarkup::PageBreak;
                written += title;
                return true;
            });
        // Fallback: for each title, drop the empty DIV before it and insert the rule before the
        // title.
        for (size_t i = 0; i < titles.size() && !rewritten; ++i) {
            if (emptyBefore[i])
                emptyBefore[i].setOuterHTML(QString());
            HtmlElement(titles[i]).insertAdjacentHTML(QStringLiteral("beforeBegin"), BookMarkup::PageBreak);
        }
    }
    if (frame.end)
        frame.end(false);
}

void ReselectCurrentRange(HtmlDocument &document, Selection &selection)
{
    HtmlElement body = document.body();
    const int top = body.scrollTop();
    TextRange range = selection.createRange();
    if (range.boundingWidth() <= 0)
        return;
    range.select();
    // Selecting may scroll the view, so the earlier scroll position is put back.
    if (body.scrollTop() != top)
        body.setScrollTop(top);
}

bool InsertDroppedPicture(const QPoint &dropPoint)
{
    // Any negative coordinate refuses the drop with a beep and a message; non-negative coordinates
    // only return true.
    if (dropPoint.x() >= 0 && dropPoint.y() >= 0)
        return true;
    Beep();
    MyMsgBox(RussianInterface
                 ? QStringLiteral("Вставка картинки невозможна") + CrLf
                       + QStringLiteral("Попробуйте перетащить файл в другую точку")
                 : QStringLiteral("Сannot insert the picture") + CrLf
                       + QStringLiteral("Try to drop the file to same other point"));
    return false;
}
