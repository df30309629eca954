/*
 * Moves a document's selection to and from the system clipboard as two formats: an HTML page and
 * plain text. On the way out, selectionMimeData wraps the selection's HTML between the two
 * fragment markers in a minimal HTML/BODY page and adds its text. copy hands that data to the
 * clipboard, and cut copies and then clears the selection. On the way in, fragmentOf picks the
 * HTML to insert: the marked fragment, else a parsed page's body content, else the input
 * unchanged. paste inserts that into the live range inside one undo group. text returns the
 * clipboard's plain text, falling back to the text the HTML shows when the plain text is empty.
 */
#include "platform/web/WebClipboard.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlParser.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/RenderedText.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace WebClipboard {

namespace {

// Both markers are matched without regard to case when reading, and written exactly as spelled
// here.
const QString StartMarker = QStringLiteral("<!--StartFragment-->");
const QString EndMarker = QStringLiteral("<!--EndFragment-->");

// Searches depth first, parent before children, and returns the first BODY reached, or null when
// the tree has none.
const Node *findBody(const Node &n)
{
    if (n.is(u"BODY"))
        return &n;
    for (const auto &c : n.children) {
        if (const Node *found = findBody(*c))
            return found;
    }
    return nullptr;
}

} // namespace

QString fragmentOf(const QString &clipboardHtml)
{
    // Both searches start at 0, and the marker pair is used only when the end lies after the
    // start. For example, "<!--StartFragment-->x<!--EndFragment-->" gives start 0 and end 21, so
    // mid(20, 1) returns "x".
    qsizetype start = clipboardHtml.indexOf(StartMarker, 0, Qt::CaseInsensitive);
    qsizetype end = clipboardHtml.indexOf(EndMarker, 0, Qt::CaseInsensitive);
    if (start >= 0 && end > start)
        return clipboardHtml.mid(start + StartMarker.size(), end - start - StartMarker.size());
    // Input with no body tag is returned whole, with no parsing.
    if (clipboardHtml.contains(QStringLiteral("<body"), Qt::CaseInsensitive)) {
        // The parsed top-level nodes are re-parented under a temporary Document so that findBody
        // can search them as one tree. They are freed together with page when the function
        // returns.
        Node page(NodeType::Document);
        for (auto &n : HtmlParser::parseDocument(clipboardHtml)) {
            n->parent = &page;
            page.children.push_back(std::move(n));
        }
        if (const Node *body = findBody(page))
            return HtmlSerializer::innerHTML(*body);
    }
    return clipboardHtml;
}

QString textOf(const QString &fragment)
{
    // The fragment is parsed in BODY context into a detached BODY element, so RenderedText can
    // measure it the way a page body would show it.
    const NodePtr body = Node::createElement(QStringLiteral("BODY"));
    static_cast<void>(DomEdit::replaceChildren(*body, 0, 0, HtmlParser::parseFragment(fragment, QStringLiteral("BODY"))));
    return RenderedText::of(*body);
}

QString text(const QMimeData *data)
{
    if (!data) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        data = clipboard ? clipboard->mimeData() : nullptr;
    }
    if (!data)
        return QString();
    const QString plain = data->text();
    // Non-empty plain text always wins. The HTML is used only when there is no plain text.
    return plain.isEmpty() && data->hasHtml() ? textOf(fragmentOf(data->html())) : plain;
}

QMimeData *selectionMimeData(HtmlDocument &document)
{
    Selection &sel = selectionOf(document);
    QString html;
    QString text;
    // A control selection, such as a picture, copies the element's own markup and leaves the text
    // format empty.
    if (HtmlElement control = sel.controlElement()) {
        html = control.outerHTML();
    } else {
        TextRange range = sel.createRange();
        // Returning null here is what makes copy and cut fail when nothing is selected.
        if (range.isNull() || range.isCollapsed())
            return nullptr;
        html = range.htmlText();
        text = range.text();
    }
    // The caller owns the returned object. copy passes it to the clipboard, which takes ownership.
    auto *data = new QMimeData;
    // Put together in one buffer: a whole book's HTML is megabytes long.
    QString page;
    // The 64 extra characters exactly cover the wrapper: 12 for the opening tags, 20 and 18 for
    // the markers, and 14 for the closing tags.
    page.reserve(html.size() + 64);
    page.append(QLatin1String("<HTML><BODY>")).append(StartMarker).append(html).append(EndMarker);
    page.append(QLatin1String("</BODY></HTML>"));
    data->setHtml(page);
    data->setText(text);
    return data;
}

bool copy(HtmlDocument &document)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QMimeData *data = selectionMimeData(document);
    // When there is no clipboard, the data was never handed over, so it is deleted here. delete on
    // null does nothing.
    if (!clipboard || !data) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data);
    return true;
}

bool cut(HtmlDocument &document)
{
    if (!copy(document))
        return false;
    // A failed copy returns before anything is deleted. Otherwise the result is whatever clear
    // reports.
    return selectionOf(document).clear();
}

bool paste(HtmlDocument &document, const QMimeData *data)
{
    if (!data) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        data = clipboard ? clipboard->mimeData() : nullptr;
    }
    // Data holding neither HTML nor text, such as a picture alone, fails before the undo group
    // opens, so it leaves no undo step.
    if (!data || (!data->hasHtml() && !data->hasText()))
        return false;
    Selection &sel = selectionOf(document);
    // The group lives until return, so removing a selected control and inserting the new content
    // count as one undo unit.
    UndoGroup group(DocumentEditing::of(document).undoStack());
    // The control is removed first so that the insertion lands where the control was.
    if (sel.type() == u"Control")
        sel.clear();
    TextRange &range = sel.liveRange();
    // HTML is preferred over plain text when the data holds both.
    if (data->hasHtml())
        range.pasteHTML(fragmentOf(data->html()));
    else
        range.setText(data->text());
    emit DocumentEditing::of(document).selectionChanged();
    return true;
}

} // namespace WebClipboard
