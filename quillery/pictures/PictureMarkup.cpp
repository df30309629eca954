/*
 * Builds picture tags from the window's fields and writes them into the open book through the web
 * editing layer. Each new tag carries NewPictureMarker as its id, so after pasting,
 * FixNewPictureMarker finds the element, sets its src from the DOM and drops the id.
 * InsertNewHtmlPicture and ApplyPictureChanges each wrap their edits and that fix-up in one
 * UndoGroup, then select the result. ReadPictureAtSelection fills the PictureReadBack that
 * ApplyPictureChanges later consumes.
 */
#include "quillery/pictures/PictureMarkup.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/ElementAtSelectionEnd.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/RoundHalfEven.h"
#include "quillery/text/StringOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

// The marker is only ever looked up with getElementById, which returns a single element, so it
// must stay unique in the book for the fix-up to reach the new tag.
const QString NewPictureMarker = QStringLiteral("&$@&%@GH[[");

namespace {

const QString Img = QStringLiteral("IMG");
const QString CentredDiv = QStringLiteral("<DIV align=center>");

// The file name of a src as typed: after the last "/" or "\"; quotes and tag
// brackets would end the attribute or the tag early.
QString FileNamePart(const QString &src)
{
    // With neither separator, both lastIndexOf calls give -1 and the whole src is kept; "C:\pics\a
    // b.png" gives "a b.png".
    QString name = src.mid(qMax(src.lastIndexOf(u'/'), src.lastIndexOf(u'\\')) + 1);
    name.remove(u'"').remove(u'<').remove(u'>');
    return name;
}

// The marked picture gets its src from the document (a name with blanks stays
// whole) and loses the marker; the picture, or null when none is marked.
HtmlElement FixNewPictureMarker(HtmlDocument &document, const QString &file)
{
    HtmlElement picture = document.getElementById(NewPictureMarker);
    if (!picture)
        return {};
    // The src is set on the element rather than in the tag text, and trimmed, so " a.png " becomes
    // "a.png".
    picture.setAttribute(QStringLiteral("src"), file.trimmed());
    picture.removeAttribute(QStringLiteral("id"));
    return picture;
}

// A picture is selected as an object, its DIV by its text.
void SelectElement(const EditingContext &context, const HtmlElement &element)
{
    if (!element)
        return;
    if (element.tagName() == Img) {
        context.selection.selectControl(element);
        return;
    }
    TextRange range = TextRange::create(context.document);
    if (range.moveToElementText(element))
        range.select();
}

// The range the picture goes to: the selection's, or for a selected object a
// caret just before it.
TextRange SelectionRange(const EditingContext &context)
{
    TextRange range = context.selection.createRange();
    // A null range means the selection is an object, handled below.
    if (!range.isNull())
        return range;
    range = TextRange::create(context.document);
    if (const HtmlElement control = context.selection.controlElement()) {
        range.moveToElementText(control);
        range.collapse(true);
    }
    return range;
}

bool Blank(const TextRange &range)
{
    // Non-breaking spaces of a paragraph's indent count as blanks.
    return range.text().trimmed().isEmpty();
}

} // namespace

QString WholeNumberOrZero(const QString &text)
{
    // Up to five digits only: " 12 " gives "12", while "-3", "1.5" and "123456" all give "0".
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString value = text.trimmed();
    return digits.match(value).hasMatch() ? value : QStringLiteral("0");
}

QString BuildPictureTag(const PictureTagFields &fields)
{
    QString align = fields.align.toLower();
    // Letters only, so "Left " becomes "left"; an empty align writes "align=" with no value.
    align.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    // Only src is quoted, since a file name may hold blanks; the other values are reduced to
    // letters or digits and cannot end the tag. Sizes go into the style, rounded half to even:
    // 100.5 gives 100, 101.5 gives 102.
    return QStringLiteral("<IMG id=") + NewPictureMarker + QStringLiteral(" align=") + align
        + QStringLiteral(" border=") + WholeNumberOrZero(fields.border) + QStringLiteral(" hspace=")
        + WholeNumberOrZero(fields.hspace) + QStringLiteral(" src=\"") + FileNamePart(fields.src)
        + QStringLiteral("\" style=\"HEIGHT: ") + QString::number(RoundHalfEven(fields.height))
        + QStringLiteral("px; WIDTH: ") + QString::number(RoundHalfEven(fields.width))
        + QStringLiteral("px;\" vspace=") + WholeNumberOrZero(fields.vspace) + u'>';
}

bool InsertNewHtmlPicture(const EditingContext &context, const PictureTagFields &fields, bool inLine,
                          QString &picturePath)
{
    const QString file = FileNamePart(fields.src);
    // Checked before anything is copied, so a blank name leaves the disk and the book untouched.
    if (file.trimmed().isEmpty())
        return false;
    const QString waiting = PictureWindowFolder();
    if (picturePath.startsWith(waiting + u'/')) {
        const QString target = BookWorkFolder + u'/' + QFileInfo(picturePath).fileName();
        // Success is judged by the target existing afterwards, not by copy's result, so a
        // same-named file already in the work folder is used as it stands.
        QFile::copy(picturePath, target);
        if (!QFileInfo(target).isFile())
            return false;
        picturePath = target;
    }
    // Taken before any edit, so the positions below refer to the selection as the user left it.
    TextRange range = SelectionRange(context);
    const QString tag = BuildPictureTag(fields);
    bool pastedInLine = inLine;
    HtmlElement picture;
    {
        // Everything up to the closing brace, the marker fix-up included, is undone in one step;
        // an early return still ends the group.
        const UndoGroup oneUnit(DocumentEditing::of(context.document).undoStack());
        if (inLine) {
            // Selected text is kept; the picture goes at its start.
            range.collapse(true);
            range.pasteHTML(tag);
        } else {
            QString kind;
            const int first = GetBookElementAtSelectionEnd(context, QStringLiteral("first"), kind);
            const int last = GetBookElementAtSelectionEnd(context, QStringLiteral("last"), kind);
            // A negative index means no book element at that end of the selection, and nothing is
            // inserted.
            if (first < 0 || last < 0)
                return false;
            HtmlElement lastElement = ElementAtIndex(context, last);
            TextRange before = TextRange::create(context.document);
            before.moveToElementText(ElementAtIndex(context, first));
            // `before` runs from the start of the first element's text to the selection's start,
            // and `after` from the selection's start to the end of the last element.
            before.setEndPoint(QStringLiteral("EndToStart"), range);
            TextRange after = TextRange::create(context.document);
            after.moveToElementText(lastElement);
            after.setEndPoint(QStringLiteral("StartToStart"), range);
            const QString wrapped = CentredDiv + tag + QStringLiteral("</DIV>");
            // The `after` test comes first, so in an empty element both ranges are blank and the
            // picture goes after it.
            if (Blank(after)) {
                lastElement.insertAdjacentHTML(QStringLiteral("afterEnd"), wrapped);
            } else if (Blank(before)) {
                lastElement.insertAdjacentHTML(QStringLiteral("beforeBegin"), wrapped);
            } else {
                range.pasteHTML(tag);
                // Recorded so the picture itself is selected, since no DIV was created.
                pastedInLine = true;
            }
        }
        picture = FixNewPictureMarker(context.document, file);
    }
    if (!picture)
        return false;
    SelectElement(context, pastedInLine ? picture : picture.parentElement());
    // The floating tool window's element name is cleared, as the selection has changed.
    if (EditorHost *host = InstalledEditorHost(); host && ShowToolFloat)
        host->SetToolWindowElementName(QString());
    return true;
}

PictureReadBack ReadPictureAtSelection(const EditingContext &context)
{
    PictureReadBack picture;
    // A picture the user double-clicked is selected as an object: that one,
    // not the first picture of its paragraph.
    HtmlElement element = context.selection.controlElement();
    if (!element || element.tagName() != Img) {
        element = {};
        QString kind;
        const int first = GetBookElementAtSelectionEnd(context, QStringLiteral("first"), kind);
        // The search runs only when `first` is above 0, so index 0 or a missing element (-1) falls
        // through to the HTML search; for `first` 5, elements 5 to 25 are checked and the first
        // IMG wins.
        for (int i = first; first > 0 && i <= first + 20 && !element; ++i) {
            const HtmlElement candidate = ElementAtIndex(context, i);
            if (candidate && candidate.tagName() == Img)
                element = candidate;
        }
    }
    if (element) {
        picture.element = element;
        picture.tag = element.outerHTML().replace(QStringLiteral("%20"), QStringLiteral(" "));
    } else {
        const TextRange range = context.selection.createRange();
        // Joined so that a tag broken across lines in htmlText is read as one line.
        const QString html = range.isNull() ? QString() : range.htmlText().replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
        const int p = int(html.indexOf(QStringLiteral("<IMG"), 0, Qt::CaseInsensitive));
        if (p < 0)
            return picture;
        const int q = int(html.indexOf(u'>', p));
        // With no closing '>' after "<IMG", indexOf gives -1 and nothing is found.
        if (q <= p + 1)
            return picture;
        // Kept so that ApplyPictureChanges can paste the tag back with the HTML that stood around
        // it.
        picture.prefixHtml = html.left(p);
        picture.suffixHtml = html.mid(q + 1);
        picture.tag = html.mid(p, q - p + 1).replace(QStringLiteral("%20"), QStringLiteral(" "));
    }
    picture.found = true;
    picture.src = GetAttributeValue(picture.tag, QStringLiteral("src"), false);
    // Left empty for an empty src instead of resolving it.
    picture.path = picture.src.isEmpty() ? QString() : ResolveRelativePath(picture.src, true, QString(), true);
    // Each value is parsed from the tag text, not from the element.
    QString number = GetAttributeValue(picture.tag, QStringLiteral("width"), false);
    picture.width = TextToSingle(number);
    number = GetAttributeValue(picture.tag, QStringLiteral("height"), false);
    picture.height = TextToSingle(number);
    picture.align = GetAttributeValue(picture.tag, QStringLiteral("align"), false);
    number = GetAttributeValue(picture.tag, QStringLiteral("hspace"), false);
    picture.hspace = TextToInteger(number);
    number = GetAttributeValue(picture.tag, QStringLiteral("vspace"), false);
    picture.vspace = TextToInteger(number);
    number = GetAttributeValue(picture.tag, QStringLiteral("border"), false);
    picture.border = TextToInteger(number);
    return picture;
}

HtmlElement ApplyPictureChanges(const EditingContext &context, const PictureTagFields &typed, bool inLine,
                         const PictureReadBack &picture)
{
    PictureTagFields fields = typed;
    if (FileNamePart(fields.src).trimmed().isEmpty())
        fields.src = picture.src;
    const QString file = FileNamePart(fields.src);
    // In-line mode inserts a new picture even when none was read back; otherwise a found picture
    // is required.
    if (file.trimmed().isEmpty() || (!picture.found && !inLine))
        return {};
    const QString tag = BuildPictureTag(fields);
    HtmlElement placed;
    bool wrappedInDiv = false;
    {
        const UndoGroup oneUnit(DocumentEditing::of(context.document).undoStack());
        if (inLine) {
            TextRange range = SelectionRange(context);
            range.collapse(true);
            range.pasteHTML(tag);
        } else if (picture.element && picture.element.sourceIndex() >= 0) {
            HtmlElement(picture.element).setOuterHTML(tag);
        } else {
            TextRange range = SelectionRange(context);
            QString html = picture.prefixHtml + tag + picture.suffixHtml;
            // This is a case-insensitive substring test, so "<P" also matches any tag whose name
            // begins with P.
            if (!html.contains(QStringLiteral("<DIV"), Qt::CaseInsensitive)
                && !html.contains(QStringLiteral("<P"), Qt::CaseInsensitive)) {
                html = CentredDiv + html + QStringLiteral("</DIV>");
                wrappedInDiv = true;
            }
            range.pasteHTML(html);
        }
        // Done inside the undo group, so the src and id changes undo with the paste.
        placed = FixNewPictureMarker(context.document, file);
    }
    if (!placed)
        return {};
    SelectElement(context, wrappedInDiv ? placed.parentElement() : placed);
    return placed;
}
