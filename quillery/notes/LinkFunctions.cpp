/*
 * Finds note links under the pointer in the book, gathers the note text they point to, and follows
 * them on a click. CheckBookLinks runs on pointer moves: it finds the link at the point, looks up
 * the anchor named after its "#", fills the shared NotePopup state with the note's HTML or a
 * broken-link notice, and tells the caller whether to show or start closing the pop-up.
 * CollectNoteHtml takes the anchor's paragraph and, inside a note block, the paragraphs after it
 * up to the next anchor or span. FollowLinkUnderMouse selects the named target or opens a web
 * address.
 */
#include "quillery/notes/LinkFunctions.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/notes/NoteLinkEditing.h"
#include "quillery/notes/NoteLinkLists.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QString>
#include <QStringList>

namespace {
// While a selection wider than 30 pixels exists, no pop-up is offered.
constexpr int WideSelectionPx = 30;
// This bounds how many elements are walked when looking for the link around the pointer.
constexpr int LinkSearchSteps = 10;

bool IsBlockTag(const QString &tag)
{
    // Meeting any of these tags ends the search for an enclosing link with none found.
    static const QStringList tags = {"DIV", "SPAN", "H2", "IMG", "HR", "TABLE", "P", "BR"};
    return tags.contains(tag);
}

bool IsInlineTag(const QString &tag)
{
    static const QStringList tags = {"B", "STRONG", "I", "EM", "FONT", "A", "SUB", "SUP"};
    return tags.contains(tag);
}

bool IsParagraphTag(const QString &tag)
{
    // These tags mark paragraph boundaries when a note is collected.
    return tag == QLatin1String("DIV") || tag == QLatin1String("P") || tag == QLatin1String("H2");
}

bool HasText(const HtmlElement &element)
{
    QString text = element.innerText();
    // The nbsp marker, when set, is not counted as text, so an element holding only that marker is
    // empty.
    if (!NbspMark.isEmpty())
        text.remove(NbspMark);
    return !IsEmptyText(text);
}

bool IsNoteBlock(const HtmlElement &element)
{
    // A note block is a SPAN with id NoteBlock.
    return element.tagName() == QLatin1String("SPAN") && element.id() == QLatin1String("NoteBlock");
}

// The element directly in the body that holds `element`.
HtmlElement TopLevelOf(HtmlElement element)
{
    // The walk climbs until the parent is BODY. An element not inside a BODY, or the BODY itself,
    // gives a null element.
    while (element && element.parentElement() && element.parentElement().tagName() != QLatin1String("BODY"))
        element = element.parentElement();
    return element.parentElement() ? element : HtmlElement();
}

HtmlElement NextSibling(const HtmlElement &element)
{
    const HtmlElement parent = element.parentElement();
    if (!parent)
        return {};
    const ElementCollection siblings = parent.children();
    // The parent's children are scanned in order; the last child has no next sibling, so it gives
    // a null element.
    for (int i = 0; i + 1 < siblings.length(); ++i)
        if (siblings.item(i) == element)
            return siblings.item(i + 1);
    return {};
}

QString WithoutFontTags(const QString &html)
{
    // Opening FONT tags with their attributes and all closing FONT tags are dropped; the text
    // between them stays.
    return RegExpReplace(html, QStringLiteral("<FONT[^>]*>"), QString(), false).remove(QLatin1String("</FONT>"));
}

bool IsExcludedHref(const QString &href)
{
    // Description links, and hrefs in which an entry of UrlPrefixes is found, never get a pop-up.
    return IsDescriptionAnchor(href) || FindArrayItemInText(href, UrlPrefixes, 0) >= 0;
}
} // namespace

NotePopupState &NotePopup()
{
    // A single state shared by the link checker and the pop-up window: the shown href, the note's
    // HTML, whether the pop-up is shown, and whether the pointer moved over it.
    static NotePopupState state;
    return state;
}

QString BrokenLinkNotice(const QString &name)
{
    // The name is escaped once and used in both lines. The language follows RussianInterface.
    const QString shown = name.toHtmlEscaped();
    const bool russian = RussianInterface;
    return QStringLiteral("<BR><DIV align=center><FONT color=black><B>")
         + (russian ? QStringLiteral("<FONT color=red>пустой линк: </FONT>")
                    : QStringLiteral("<FONT color=red>empty link: </FONT>"))
         + QStringLiteral("href=\"#") + shown + QStringLiteral("\"<BR>")
         + (russian ? QStringLiteral("<FONT color=red>потерянная ссылка: </FONT>")
                    : QStringLiteral("<FONT color=red>note not found: </FONT>"))
         + QStringLiteral("name=") + shown + QStringLiteral("<BR><BR>")
         + (russian ? QStringLiteral("Рекомендуется правка при помощи \"Edit -> notes and links\"")
                    : QStringLiteral("It is recommended to fix this problem with \"Edit -> notes and links\""))
         + QStringLiteral("</B></FONT></DIV>");
}

QString CollectNoteHtml(const HtmlElement &anchor, int maxCount)
{
    // A null or detached anchor gives an empty note.
    if (!anchor || !anchor.isConnected())
        return {};
    // Every returned HTML passes through this: RemoveAnchorTags1, then the nbsp marker turned into
    // &nbsp;.
    const auto cleaned = [](QString html) {
        RemoveAnchorTags1(html);
        if (!NbspMark.isEmpty())
            html.replace(NbspMark, QStringLiteral("&nbsp;"));
        return html;
    };
    // For an anchor in <SPAN id=NoteBlock><P>..<A>..</A></P><P>more</P></SPAN>, current starts as
    // the first P. The second P is then appended, and collection stops at a sibling holding "<A"
    // or "<SPAN".
    const HtmlElement top = TopLevelOf(anchor);
    const bool inBlock = IsNoteBlock(top);
    // The innermost paragraph that holds the anchor, else its top-level element.
    HtmlElement current;
    // The walk climbs from the anchor to just below the top-level element and stops at the first,
    // innermost, DIV, P or H2.
    for (HtmlElement e = anchor; e && e != top && !current; e = e.parentElement())
        if (IsParagraphTag(e.tagName()))
            current = e;
    if (!current && inBlock) {
        // The anchor stands in the block outside its paragraphs: from the block's first paragraph,
        // or the whole block when it has none.
        current = top.children().item(0);
        if (!current)
            return HasText(top) ? cleaned(WithoutFontTags(top.outerHTML())) : QString();
    }
    if (!current)
        current = top;
    if (!current)
        return {};
    // The starting paragraph is kept only if it has text.
    QString html = HasText(current) ? current.outerHTML() : QString();
    bool lookFurther = !inBlock;
    if (inBlock) {
        // Paragraph by paragraph within the block, up to the next note.
        HtmlElement paragraph = current;
        // The walk climbs to the block's direct child, so the siblings that follow are the block's
        // paragraphs.
        while (paragraph.parentElement() && paragraph.parentElement() != top)
            paragraph = paragraph.parentElement();
        // At most maxCount+1 more paragraphs are taken. A sibling holding "<A" or "<SPAN" starts
        // the next note, so collection stops there and the search beyond the block may still run.
        for (int count = 0; count <= maxCount; ++count) {
            const HtmlElement next = NextSibling(paragraph);
            if (!next)
                break;
            paragraph = current = next;
            const QString outer = next.outerHTML();
            if (outer.contains(QLatin1String("<A")) || outer.contains(QLatin1String("<SPAN"))) {
                lookFurther = true;
                break;
            }
            if (HasText(next))
                html += outer;
        }
    }
    // The note counts as complete once it has text and its last element is a DIV or H2. Otherwise,
    // outside a block or when a block ran into the next note, one more top-level element with text
    // is added.
    const bool complete = !html.isEmpty()
                       && (current.tagName() == QLatin1String("DIV") || current.tagName() == QLatin1String("H2"));
    if (lookFurther && !complete) {
        // An empty anchor paragraph: the next top-level element that has text.
        HtmlElement next = TopLevelOf(current);
        // Up to maxCount+1 following siblings are tried, and only the first with text is added.
        for (int count = 0; next && count <= maxCount; ++count) {
            next = NextSibling(next);
            if (next && HasText(next)) {
                html += next.outerHTML();
                break;
            }
        }
    }
    return cleaned(html);
}

HtmlElement FindEnclosingLink(const HtmlElement &element)
{
    if (!element)
        return {};
    // The enclosing link must start at the same offsets as the element under the pointer, which
    // holds when that element begins the link.
    const int left = element.offsetLeft();
    const int top = element.offsetTop();
    HtmlDocument *document = element.document();
    HtmlElement e = element;
    // The search walks back in document order through at most 10 elements. A block tag, or any tag
    // that is not inline, ends it with no link found.
    for (int step = 0; e && step < LinkSearchSteps; ++step) {
        const QString tag = e.tagName();
        if (IsBlockTag(tag))
            return {};
        if (tag == QLatin1String("A") && e.hasAttribute(QStringLiteral("href")) && e.offsetLeft() == left
            && e.offsetTop() == top)
            return e;
        if (!IsInlineTag(tag) || !document)
            return {};
        e = document->all().item(e.sourceIndex() - 1);
    }
    return {};
}

LinkCheck CheckBookLinks(const EditingContext &context, int x, int y, const std::function<void()> &closePopup)
{
    NotePopupState &popup = NotePopup();
    // Every check clears mouseOver, so a timer that runs out after this closes an open pop-up.
    popup.mouseOver = false;
    if (!PopUpNotes)
        return {};
    if (context.selection.type() != QLatin1String("None")) {
        const TextRange range = context.selection.createRange();
        if (!range.isNull() && range.boundingWidth() > WideSelectionPx)
            return {};
    }
    // If no element is at the point, nothing happens. If no link encloses the element while a
    // pop-up is shown, the caller is told to start the closing wait.
    HtmlElement link = ElementFromPoint(context, x, y);
    if (!link)
        return {};
    if (!link.hasAttribute(QStringLiteral("href"))) {
        link = FindEnclosingLink(link);
        if (!link)
            return {popup.shown ? LinkCheckAction::StartWait : LinkCheckAction::Nothing, {}};
    }
    const QString href = link.getAttribute(QStringLiteral("href"), 2);
    // Nothing is done when the pointer is on the link whose pop-up is already shown.
    if (href == popup.href && popup.shown)
        return {};
    // Moving to another link closes the open pop-up through the caller's callback. If it is still
    // marked shown afterwards, nothing new is offered.
    if (popup.shown && closePopup)
        closePopup();
    if (IsExcludedHref(href) || popup.shown)
        return {};
    // Only the part after "#" names the note, and a link without "#" gives no pop-up. For example,
    // "book.htm#lwn__4" looks up the name "lwn__4".
    const qsizetype hash = href.indexOf(u'#');
    if (hash < 0)
        return {};
    const QString name = href.mid(hash + 1);
    const ElementCollection named = context.document.getElementsByName(name);
    // The first element with that name supplies the note, with a search limit of 20. When no
    // element has the name, the broken-link notice is shown instead.
    popup.html = named.length() > 0 ? CollectNoteHtml(named.item(0), 20) : BrokenLinkNotice(name);
    // An empty note shows nothing and leaves the state unchanged.
    if (popup.html.isEmpty())
        return {};
    // href and shown are recorded only when there is something to show, so the same link is
    // ignored while its pop-up is up.
    popup.href = href;
    popup.shown = true;
    return {LinkCheckAction::Show, link};
}

bool FollowLinkUnderMouse(const EditingContext &context, int x, int y, const LinkFollowing &following)
{
    HtmlElement element = ElementFromPoint(context, x, y);
    if (!element)
        return false;
    // The book description's link runs its callback instead of being followed.
    if (element.id() == QLatin1String("Duredir_Book_Description||link")) {
        if (following.showDescription)
            following.showDescription();
        return false;
    }
    // The link holds the clicked element: a link ending before it is not the one clicked.
    for (int step = 0; element && element.tagName() != QLatin1String("A"); ++step) {
        // At most 10 parents are climbed.
        if (step >= LinkSearchSteps)
            return false;
        element = element.parentElement();
    }
    if (!element)
        return false;
    const QString href = element.getAttribute(QStringLiteral("href"), 2);
    const qsizetype hash = href.indexOf(u'#');
    if (hash < 0)
        return false;
    const QString target = href.mid(hash + 1);
    // A target starting with "http:/" after the "#" is opened through the shell instead of being
    // selected.
    if (target.startsWith(QLatin1String("http:/"))) {
        OpenWithShell(target);
        return false;
    }
    const HtmlElement named = context.document.getElementsByName(target).item(0);
    // A missing target, or one whose source index is 0 or less, is not followed.
    if (!named || named.sourceIndex() <= 0)
        return false;
    // The target's text is selected and then the selection is emptied, before the caller's
    // goToName gets the name.
    TextRange range = TextRange::create(context.document);
    range.moveToElementText(named);
    range.select();
    context.selection.empty();
    if (following.goToName)
        following.goToName(target);
    return true;
}

bool AddReaderBookmark(const EditingContext &context)
{
    QString name;
    // Only NoSelection brings up the notice; every other outcome returns true.
    if (AddNamedAnchor(context, QStringLiteral("rBmk_"), name) == NoteEditOutcome::NoSelection) {
        MyMsgBox(RussianInterface ? QStringLiteral("Закладка не добавлена.") + CrLf
                                        + QStringLiteral("Для того, чтобы добавить новую закладку,") + CrLf
                                        + QStringLiteral("надо сначала выбрать в главном окне слово, на которое Вы "
                                                         "хотите поставить закладку.")
                                  : QStringLiteral("\"add bookmark\" operation failed: no word selected in the main "
                                                   "window.")
                                        + CrLf + QStringLiteral("In order to perform this operation") + CrLf
                                        + QStringLiteral("select first some word in the main window."));
        return false;
    }
    return true;
}
