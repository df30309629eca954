#include "quillery/notes/NoteLinkEditing.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/NewNames.h"
#include "quillery/notes/AnchorChange.h"
#include "quillery/notes/NoteLinkLists.h"
#include "quillery/text/TextFunctions.h"

namespace {
constexpr int NameDigits = 6;

// The anchor gives way to its content once it is neither a note nor a link. The
// content stays as it was: a word selected with its blank keeps that blank.
void UnwrapWhenBare(const EditingContext &context, const HtmlElement &anchor)
{
    if (!TrimBlanks(anchor.getAttribute(QStringLiteral("name"), 2)).isEmpty()
        || !TrimBlanks(anchor.getAttribute(QStringLiteral("href"), 2)).isEmpty())
        return;
    UnwrapAnchor(context, anchor);
}

// The box shows a link's target, the part of its href after the last "#": only that
// part changes. A web address without "#" is its own target and is written as typed;
// an anchor without href becomes a link to the note named.
QString HrefWithTarget(const QString &href, const QString &target)
{
    if (href.isEmpty())
        return QLatin1Char('#') + target;
    const qsizetype hash = href.lastIndexOf(u'#');
    return hash < 0 ? target : href.left(hash + 1) + target;
}

int RemoveAttributes(const EditingContext &context, const std::vector<HtmlElement> &anchors, bool notes)
{
    std::vector<HtmlElement> live;
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it)
        if (*it && it->isConnected() && it->document() == &context.document)
            live.push_back(*it);
    if (live.empty())
        return 0;
    BookChange change(context.document);
    for (HtmlElement anchor : live) {
        if (notes) {
            anchor.removeAttribute(QStringLiteral("name"));
            anchor.removeAttribute(QStringLiteral("id"));
        } else {
            anchor.removeAttribute(QStringLiteral("href"));
        }
        UnwrapWhenBare(context, anchor);
    }
    change.Finish();
    return int(live.size());
}
} // namespace

NoteEditOutcome AddNote(const EditingContext &context, QString &name)
{
    return AddNamedAnchor(context, QStringLiteral("uBmk_"), name);
}

NoteEditOutcome AddNamedAnchor(const EditingContext &context, const QString &prefix, QString &name)
{
    name.clear();
    if (context.selection.type() == QLatin1String("None"))
        return NoteEditOutcome::NoSelection;
    TextRange range;
    const QString html = SelectedHtml(context, range);
    if (html.isEmpty())
        return NoteEditOutcome::NoText;
    name = MakeRandomAnchorName(prefix, QString(), NameDigits);
    if (name.isEmpty())
        return NoteEditOutcome::NoFreeName;
    BookChange change(context.document);
    if (HtmlElement note = PasteAnchor(context, range, html))
        note.setAttribute(QStringLiteral("name"), name);
    change.Finish();
    return NoteEditOutcome::Done;
}

NoteEditOutcome AddNoteLink(const EditingContext &context, const HtmlElement &note)
{
    if (!note || !note.isConnected())
        return NoteEditOutcome::NoNote;
    TextRange range;
    const QString html = SelectedHtml(context, range);
    if (html.isEmpty())
        return NoteEditOutcome::NoText;
    BookChange change(context.document);
    if (HtmlElement link = PasteAnchor(context, range, html))
        link.setAttribute(QStringLiteral("href"), QLatin1Char('#') + NoteName(note));
    change.Finish();
    return NoteEditOutcome::Done;
}

int RemoveNotes(const EditingContext &context, const std::vector<HtmlElement> &notes)
{
    return RemoveAttributes(context, notes, true);
}

int RemoveLinks(const EditingContext &context, const std::vector<HtmlElement> &links)
{
    return RemoveAttributes(context, links, false);
}

bool ChangeAnchorAttributes(const EditingContext &context, HtmlElement anchor, const QString &shownName,
                            const QString &shownTarget, const QString &newName, const QString &newTarget)
{
    if (newName.isEmpty() && newTarget.isEmpty())
        return false;
    if (newName == shownName && newTarget == shownTarget)
        return false;
    // Only while the entry still shows the anchor the boxes were filled from.
    if (!anchor || !anchor.isConnected() || NoteName(anchor) != shownName || LinkTarget(anchor) != shownTarget)
        return false;
    BookChange change(context.document);
    if (!newName.isEmpty())
        anchor.setAttribute(QStringLiteral("name"), newName);
    if (!newTarget.isEmpty())
        anchor.setAttribute(QStringLiteral("href"),
                            HrefWithTarget(anchor.getAttribute(QStringLiteral("href"), 2), newTarget));
    change.Finish();
    return true;
}
