/*
 * Reads the tag around the caret into the Context* globals, decides which context-menu entries
 * apply to it, and carries out two of them over the whole view. PrepareContextEntries must run
 * first, because GoToLinkTarget and CheckIdIsUnique read the ContextHref and ContextElementId it
 * leaves behind. Both searches look for the exact, case-matched text ` id="..."`, so only an
 * attribute named id in double quotes after a blank is found.
 */
#include "verexa/editor/ContextTag.h"

#include "platform/web/TextRange.h"
#include "quillery/text/HtmlTextReaders.h"
#include "verexa/core/BinaryParts.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

#include <QRegularExpression>

namespace verexa {

namespace {

const QString WholeView = QStringLiteral("textedit");
constexpr int MatchCase = 4;

// An id attribute as it must stand: after a blank, in double quotes. XML ids are
// case-sensitive and "xid" is another attribute, so the search is exact.
QString idNeedle(const QString &id)
{
    return QStringLiteral(" id=\"") + id + u'"';
}

// A range over the whole view, starting from the selection's document.
TextRange wholeView()
{
    TextRange range = SelectionRange();
    range.expand(WholeView);
    return range;
}

} // namespace

// Only the tag text and href are cleared here. ContextElementId and ContextTagName keep their old
// values until ParseContextTag sets them.
void GetTagTextAtCaret()
{
    ContextTagText.clear();
    ContextHref.clear();
    TextRange tag;
    if (FindTagAround(SelectionRange(), false, &tag))
        ContextTagText = tag.text();
}

bool ParseContextTag(const QString &tagText)
{
    ContextHref = GetAttributeValue(tagText, QStringLiteral("href"), false);
    // The blank required before "id" keeps "xid" from matching, and an empty id captures "".
    static const QRegularExpression id(QStringLiteral("\\sid=\"([^\"]*)\""));
    ContextElementId = id.match(tagText).captured(1);
    QString name = tagText;
    // With the brackets removed, the name is whatever comes before the first blank. Thus `<a
    // :href="#x">` gives "a", and "</p>" gives "/p".
    name.remove(u'<').remove(u'>');
    ContextTagName = name.split(u' ').constFirst().trimmed();
    return !ContextHref.isEmpty() || !ContextElementId.isEmpty();
}

bool DocumentHoldsPicture(const QString &pictureId)
{
    return FindBinaryPartId(BinaryPartsText, pictureId) >= 0;
}

ContextMenuEntries PrepareContextEntries()
{
    ContextMenuEntries entries;
    GetTagTextAtCaret();
    if (ContextTagText.isEmpty() || !ParseContextTag(ContextTagText))
        return entries;
    // A tag whose name contains "image" offers show and remove when its picture is stored in the
    // document, and add otherwise.
    if (ContextTagName.contains(QLatin1String("image"))) {
        const bool held = DocumentHoldsPicture(ContextHref);
        entries.showImage = entries.removeImageResource = held;
        entries.addImageResource = !held;
    }
    // Following a link needs an href and a tag name starting with "a".
    entries.goToLink = !ContextHref.isEmpty() && ContextTagName.startsWith(u'a');
    entries.checkId = !ContextElementId.isEmpty();
    return entries;
}

BookOutcome GoToLinkTarget()
{
    const QString needle = idNeedle(ContextHref);
    const QString shown = needle.mid(1);
    TextRange range = wholeView();
    if (!range.findText(needle, 1, MatchCase))
        return {false, QStringLiteral("not found: ") + shown, QStringLiteral("ParseError.wav"), true, {}, {}};
    // Moving the start past the needle's leading blank makes the selection begin at "id=".
    range.moveStart(CharacterUnit, 1);
    range.select();
    return {true, QStringLiteral("found: ") + shown, QStringLiteral("noParseError.wav"), false, {}, {}};
}

BookOutcome CheckIdIsUnique()
{
    // A blank id gives the default outcome.
    if (ContextElementId.trimmed().isEmpty())
        return {};
    const QString needle = idNeedle(ContextElementId);
    const QString shown = needle.mid(1);
    TextRange range = wholeView();
    if (range.findText(needle, 1, MatchCase)) {
        // The second range runs from the end of the first match to the end of the view, so a
        // second find means the id occurs at least twice.
        TextRange rest = wholeView();
        rest.setEndPoint(QStringLiteral("StartToEnd"), range);
        if (rest.findText(needle, 1, MatchCase))
            return {false, QStringLiteral("id already exists: ") + shown, QStringLiteral("ParseError.wav"), true, {}, {}};
    }
    return {true, QStringLiteral("id is OK: ") + shown, QStringLiteral("NoParseError.wav"), false, {}, {}};
}

} // namespace verexa
