#include "quillery/editor/FormattedPaste.h"

#include "platform/files/ProgramFolder.h"
#include "platform/image/ImageService.h"
#include "platform/web/DomEvents.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlParser.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/WebClipboard.h"
#include "quillery/book/BookPictureFiles.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/ElementWrapperTags.h"
#include "quillery/editor/IndentAndTextCopy.h"
#include "quillery/editor/NewNames.h"
#include "quillery/editor/PasteAnchors.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/ClipboardHtml.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

const QString NotLw = QStringLiteral("NotLw");
const QString PicturesStatus = QStringLiteral("...preparing images for paste...");
const QString FormattingStatus = QStringLiteral("...formatting clipboard data...");

// The hidden document the clipboard is pasted into to read it as HTML.
HtmlDocument &PasteBuffer()
{
    static HtmlDocument *buffer = [] {
        auto *document = new HtmlDocument;
        document->loadHtml(QStringLiteral("<HTML><BODY></BODY></HTML>"));
        document->setDesignMode(QStringLiteral("On"));
        return document;
    }();
    return *buffer;
}

// The clipboard as the paste buffer shows it, as HTML; the buffer is left empty.
QString ClipboardThroughPasteBuffer()
{
    HtmlDocument &buffer = PasteBuffer();
    HtmlElement body = buffer.body();
    body.setInnerHTML(QString());
    TextRange start = TextRange::create(buffer);
    start.collapse(true);
    start.select();
    WebClipboard::paste(buffer);
    const QString html = body.innerHTML();
    body.setInnerHTML(QString());
    return html;
}

// The picture copied into the work folder under the extension of its type
// (a gif converted); the new file's name, or empty.
QString CopyIntoBook(const QString &path, QString extension)
{
    const bool convert = extension == QLatin1String("gif");
    if (convert)
        extension = QStringLiteral("bmp");
    const QString name = MakeRandomPictureName(extension, true, QString());
    if (name.isEmpty())
        return QString();
    const QString target = BookWorkFolder + u'/' + name;
    const bool made = convert ? ConvertImageFile(extension, path, target, false) : QFile::copy(path, target);
    return made && FileExists(target) ? name : QString();
}

void Finish()
{
    ElementSelectedByClick = false;
    EndStatusMessage(QString());
}

void Changed()
{
    ShowSymNumStatus(QString());
    RefreshElementBrowserList();
    Finish();
}

// A cut paragraph's second half begins with the indent, as every paragraph does.
QString WithParagraphIndent(QString html)
{
    static const QRegularExpression leadingTags(QStringLiteral("^(?:<[^>]*>|\\s)*"));
    const qsizetype at = leadingTags.match(html).capturedLength();
    if (html.left(at).trimmed().endsWith(BookMarkup::ParagraphStart)
        && !QStringView(html).mid(at).startsWith(QLatin1String("&nbsp;")))
        html.insert(at, ParagraphIndent);
    return html;
}

// The blocks go between the halves of the element, cut at the selection's
// start: the element keeps what lies before the cut, and a copy of it takes
// the rest. Both halves are cut out of the element itself, so each keeps
// every wrapper between the element and the text (a text author cut inside
// an epigraph stays inside one on both sides), and the element stays in place.
void SplitAround(const EditingContext &context, const HtmlElement &first, const HtmlElement &last,
                 const TextRange &selected, const QString &data)
{
    Node *element = first.node();
    // The rest runs to the end of the last element when that lies inside the first.
    Node *end = first.contains(last) ? last.node() : element;
    const DomPoint cut = selected.startPoint();
    const QString headHtml = TextRange::fromPoints(context.document, {element->shared_from_this(), 0}, cut).htmlText();
    const QString tailHtml
        = TextRange::fromPoints(context.document, cut, {end->shared_from_this(), int(end->children.size())}).htmlText();
    const QString outer = first.outerHTML();
    QString startTag = outer.left(outer.indexOf(u'>') + 1);
    // A structure span's id names its kind; any other id (the last paragraph's) stays unique.
    static const QRegularExpression id(QStringLiteral(" id=(?:\"[^\"]*\"|[^ >]+)"));
    if (first.tagName() != QLatin1String("SPAN"))
        startTag.remove(id);
    const QString endTag = QStringLiteral("</") + first.tagName() + u'>';
    HtmlElement(first).setInnerHTML(headHtml);
    // A marker after the first half finds the place again once the second half stands after it.
    HtmlElement(first).insertAdjacentHTML(QStringLiteral("afterEnd"),
                                          QStringLiteral("<SPAN id=NewElem></SPAN>")
                                              + WithParagraphIndent(startTag + tailHtml + endTag));
    HtmlElement marker = context.document.getElementById(QStringLiteral("NewElem"));
    if (!marker)
        return;
    marker.insertAdjacentHTML(QStringLiteral("afterEnd"), data);
    marker.setOuterHTML(QString());
}

// Whether the selection still covers just the element a click selected: after
// a cut or a click elsewhere the stored index names some other element.
bool SelectionIsTheClickedElement(const EditingContext &context)
{
    int first = -1, last = -1;
    bool sameTop = false;
    TextRange range;
    return GetSelectedElementSpan(context, first, last, range, false, sameTop) == SpanWholeElement
        && first == CurrentElementIndex;
}

} // namespace

int GetLastLwImageNumber(const EditingContext &context)
{
    int highest = 0;
    const ElementCollection pictures = context.document.all().tags(QStringLiteral("IMG"));
    for (int i = 0; i < pictures.length(); ++i) {
        QString name = pictures.item(i).getAttribute(QStringLiteral("src"), 2).trimmed();
        if (!name.isEmpty())
            name = FileOperation(FoNameWithoutExtension, name).trimmed();
        if (!name.startsWith(QStringLiteral("LwIm")) || !name.contains(QStringLiteral("__")))
            continue;
        bool number = false;
        const int n = name.mid(name.lastIndexOf(QStringLiteral("__")) + 2).toInt(&number);
        if (number && n > highest)
            highest = n;
    }
    return highest;
}

namespace {

// The file a local page's picture address names: "q.png?v=2" is the file
// "q.png", as a browser reads it, or the address whole where only that file
// lies there.
QString LocalPictureFile(const QString &src)
{
    QString first;
    for (const QString &form : LocalAddressForms(src)) {
        const QString path = ResolveRelativePath(form, true, QString(), false);
        if (QFileInfo(path).isFile())
            return path;
        if (first.isEmpty())
            first = path;
    }
    return first;
}

// The pasted picture's tag, naming its copy in the book and keeping the
// attributes a pasted picture keeps (its size, alignment, border, title).
QString PastedPictureTag(const QString &tag, const QString &name)
{
    const std::vector<NodePtr> nodes = HtmlParser::parseFragment(tag, QStringLiteral("DIV"));
    NodePtr picture = nodes.size() == 1 && nodes.front()->is(u"IMG") ? nodes.front() : Node::createElement("IMG");
    std::erase_if(picture->attributes, [](const Attribute &attribute) {
        return attribute.name == QLatin1String("src") || !IsKeptPastedAttribute(attribute.name);
    });
    picture->attributes.insert(picture->attributes.begin(), Attribute {QStringLiteral("src"), name});
    return HtmlSerializer::outerHTML(*picture);
}

} // namespace

QStringList PreparePastedImages(QString &html)
{
    const QString imgStart = QStringLiteral("<IMG ");
    if (!html.contains(imgStart))
        return {};
    ShowStatusMessage(PicturesStatus, true, true);
    StripFileUrlFromSrc(html);
    int webPictures = 0;
    QStringList leftOut;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = html.indexOf(imgStart, from);
        const qsizetype end = start < 0 ? -1 : html.indexOf(u'>', start);
        if (end < 0)
            break;
        const QString tag = html.mid(start, end - start + 1);
        const QString src = GetAttributeValue(tag, QStringLiteral("src"), false);
        const bool web = FindArrayItemInText(src, UrlPrefixes, 0) >= 0;
        const QString path = web ? ResolveRelativePath(src, true, QString(), false) : LocalPictureFile(src);
        if (!path.isEmpty() && FileExists(path) && QFileInfo(path).isFile()) {
            // Only a picture the book takes enters it: any other file a src
            // names stays outside, and the user is told which.
            const QString type = BookPictureType(path);
            const QString name = type.isEmpty() ? QString() : CopyIntoBook(path, type);
            if (!type.isEmpty() && name.isEmpty()) {
                from = end;
                continue;
            }
            if (type.isEmpty())
                leftOut.append(QFileInfo(path).fileName());
            const QString newTag = type.isEmpty() ? QString() : PastedPictureTag(tag, name);
            html.replace(start, tag.size(), newTag);
            from = start + newTag.size();
            continue;
        }
        if (web)
            ++webPictures;
        from = end;
    }
    if (webPictures > 0) {
        // The engine may have resolved a web address that lost its double slash against the program folder.
        html.replace(ProgramFolder + QStringLiteral("/http:/"), QStringLiteral("http:/"));
        html.replace(ProgramFolder + QStringLiteral("/ftp:/"), QStringLiteral("ftp:/"));
    }
    ShowSymNumStatus(QString());
    EndStatusMessage(QString());
    return leftOut;
}

namespace {

struct PasteOutcome
{
    bool nothingToPaste = false; // the clipboard held nothing that makes book text
    QStringList leftOut; // the names of pictures left out
};

// The paste itself.
void PasteFormatted(const EditingContext &context, bool asText, bool dragged, PasteOutcome &outcome)
{
    ShowStatusMessage(FormattingStatus, true, true);
    CancelCurrentKeyEvent(context.document);
    const CommandUndoGroup step(context.document);
    QString kind;
    QString data = GetClipboardContent(context, kind).toString();
    outcome.nothingToPaste = TrimBlanks(data).isEmpty();
    if (outcome.nothingToPaste)
        return Finish();
    if (asText) {
        // The own format's text is the clipboard's text a copy writes beside it, else the own HTML's text.
        QString text = kind == NotLw ? data : DomWindow::of(context.document).getClipboardData(QStringLiteral("Text"));
        if (text.isEmpty())
            text = WebClipboard::textOf(data);
        TextRange range = context.selection.createRange();
        if (range.isNull() || !range.setText(text))
            return Finish();
        return Changed();
    }
    if (kind != NotLw) {
        outcome.leftOut = PreparePastedImages(data);
        RenameCollidingAnchorsForPaste(context, data);
    } else {
        ShowStatusMessage(FormattingStatus + QStringLiteral("checking...may take long time..."), true);
        data = ClipboardThroughPasteBuffer();
        ShowStatusMessage(FormattingStatus + QStringLiteral("converting to html0..."), true);
        FormatClipboardHtml(data);
        ShowStatusMessage(FormattingStatus + QStringLiteral("preparing links..."), true);
        outcome.leftOut = PreparePastedImages(data);
        RenameAnchorsForPaste(data);
        outcome.nothingToPaste = data.isEmpty();
        if (outcome.nothingToPaste)
            return Finish();
    }
    const bool isInline = !data.contains(QStringLiteral("<DIV")) && !data.contains(QStringLiteral("<H2"))
        && !data.contains(QStringLiteral("<T"));
    // A selection made by dragging is never a clicked element.
    if (dragged)
        ElementSelectedByClick = false;
    QString openTag, closeTag;
    if (ElementSelectedByClick && !SelectionIsTheClickedElement(context))
        ElementSelectedByClick = false;
    if (ElementSelectedByClick) {
        HtmlElement clicked = ElementAtIndex(context, CurrentElementIndex);
        if (!clicked)
            return Finish();
        if (isInline) {
            GetElementWrapperTags(clicked.outerHTML(), openTag, closeTag);
            data = openTag + data + closeTag;
        }
        clicked.insertAdjacentHTML(QStringLiteral("afterEnd"), data);
        clicked.setOuterHTML(QString());
        return Changed();
    }
    TextRange probe;
    const int firstIndex = GetBookElementAtSelection(context, ProbeFirst, false, false, probe);
    probe = TextRange();
    const int lastIndex = GetBookElementAtSelection(context, ProbeLast, false, false, probe);
    // No element at the selection's end: nothing is pasted and the book is untouched.
    if (lastIndex == -1 || firstIndex == -1)
        return Finish();
    const HtmlElement first = ElementAtIndex(context, firstIndex);
    HtmlElement last = ElementAtIndex(context, lastIndex);
    GetElementWrapperTags(first.outerHTML(), openTag, closeTag);
    TextRange selected = context.selection.createRange();
    TextRange before = selected.duplicate();
    before.moveToElementText(first);
    before.setEndPoint(QStringLiteral("EndToStart"), selected);
    TextRange after = selected.duplicate();
    after.moveToElementText(last);
    after.setEndPoint(QStringLiteral("StartToStart"), selected);
    const bool beforeEmpty = TrimBlanks(before.text()).isEmpty();
    const bool afterEmpty = TrimBlanks(after.text()).isEmpty();
    if (afterEmpty)
        last.insertAdjacentHTML(isInline ? QStringLiteral("beforeEnd") : QStringLiteral("afterEnd"), data);
    else if (beforeEmpty)
        last.insertAdjacentHTML(isInline ? QStringLiteral("afterBegin") : QStringLiteral("beforeBegin"), data);
    else if (isInline)
        selected.pasteHTML(data);
    else
        SplitAround(context, first, last, selected, data);
    Changed();
}

} // namespace

void PasteClipboardFormatted(const EditingContext &context, bool asText, bool dragged)
{
    if (!KeepBookFormat && !ReformatHtml)
        return;
    PasteOutcome outcome;
    PasteFormatted(context, asText, dragged, outcome);
    if (outcome.nothingToPaste)
        MyMsgBox(InterfaceText(u"В буфере обмена нет ничего для вставки", u"The clipboard holds nothing to paste"));
    else if (!outcome.leftOut.isEmpty())
        MyMsgBox(OtherTypePicturesLine(outcome.leftOut));
}
