#include "quillery/corrector/SelectionTextFormat.h"

#include "platform/web/CaretUnits.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/RangeEdit.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/corrector/TextCase.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/text/StringOperations.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace {

TextRange selAfterFormatRange;

QString KindOfCommand(const QString &command)
{
    static const QStringList same = {"bold", "italic", "upper case", "lower case", "proper case", "underline",
                                     "remove spaces"};
    if (same.contains(command))
        return command;
    if (command == QLatin1String("superscript"))
        return QStringLiteral("sup");
    if (command == QLatin1String("subscript"))
        return QStringLiteral("sub");
    return {};
}

void RemoveTags(QString &html, const QStringList &tags, Qt::CaseSensitivity cs)
{
    for (const QString &tag : tags)
        html.remove(tag, cs);
}

QStringList TagPair(const char *tag)
{
    return {QStringLiteral("<%1>").arg(QLatin1String(tag)), QStringLiteral("</%1>").arg(QLatin1String(tag))};
}

// An inline pair that a kind switches: on when none of `tests` is in the
// selection's HTML, otherwise every tag of `removals` goes; `cleared` goes
// first in either case (the other script).
struct InlineSwitch
{
    QStringList tests;
    QStringList removals;
    Qt::CaseSensitivity removalCase = Qt::CaseInsensitive;
    QStringList cleared;
    bool isNull() const { return tests.isEmpty(); }
};

InlineSwitch SwitchOfKind(const QString &kind)
{
    if (kind == QLatin1String("bold"))
        return {{"<B>", "<STRONG>"}, TagPair("B") + TagPair("STRONG"), Qt::CaseInsensitive, {}};
    if (kind == QLatin1String("italic"))
        return {{"<I>", "<EM>"}, TagPair("I") + TagPair("EM"), Qt::CaseSensitive, {}};
    if (kind == QLatin1String("sup"))
        return {{"<SUP>"}, TagPair("SUP"), Qt::CaseInsensitive, TagPair("SUB")};
    if (kind == QLatin1String("sub"))
        return {{"<SUB>"}, TagPair("SUB"), Qt::CaseInsensitive, TagPair("SUP")};
    if (kind == QLatin1String("underline"))
        return {{"<U>"}, TagPair("U"), Qt::CaseInsensitive, {}};
    return {};
}

bool SwitchesOn(const QString &html, const InlineSwitch &pair)
{
    for (const QString &test : pair.tests) {
        if (html.contains(test, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString CasedHtml(QString html, const QString &kind)
{
    ChangeTextCase(html, kind == QLatin1String("upper case")   ? TextCase::Upper
                         : kind == QLatin1String("lower case") ? TextCase::Lower
                                                               : TextCase::Proper);
    return html;
}

QString RebuiltSelectionHtml(QString html, const QString &kind)
{
    const InlineSwitch pair = SwitchOfKind(kind);
    if (pair.isNull())
        return CasedHtml(html, kind);
    const bool on = SwitchesOn(html, pair);
    RemoveTags(html, pair.cleared, Qt::CaseInsensitive);
    if (on)
        return WrappedSelectionHtml(html, pair.removals[0], pair.removals[1]);
    RemoveTags(html, pair.removals, pair.removalCase);
    return html;
}

// The element names of opening tags ("<B>" gives "B").
QStringList TagNames(const QStringList &tags)
{
    QStringList names;
    for (const QString &tag : tags) {
        if (!tag.startsWith(QLatin1String("</")))
            names << tag.mid(1, tag.size() - 2);
    }
    return names;
}

// The element names a switch changes.
QStringList SwitchedTags(const InlineSwitch &pair)
{
    return TagNames(pair.removals + pair.cleared);
}

// The outermost element of the switched tags whose whole text the range
// covers (a word made bold before): its tags belong to the selection, so that
// the same command switches the format off again.
HtmlElement CoveredFormatElement(const TextRange &range, const QStringList &tags)
{
    HtmlElement covered;
    for (HtmlElement e = range.parentElement(); e && tags.contains(e.tagName()); e = e.parentElement()) {
        TextRange whole = range.duplicate();
        whole.moveToElementText(e);
        if (!whole.isEqual(range))
            break;
        covered = e;
    }
    return covered;
}

// One line's HTML in the inline pair, after the line's indent.
QString WrappedLineHtml(QString html, const QString &openTag, const QString &closeTag)
{
    const QString blanks[] = {QStringLiteral("&nbsp;"), NbspMark, QStringLiteral(" ")};
    qsizetype at = 0;
    for (bool more = true; more;) {
        more = false;
        for (const QString &blank : blanks) {
            if (!blank.isEmpty() && QStringView(html).mid(at).startsWith(blank)) {
                at += blank.size();
                more = true;
            }
        }
    }
    return html.insert(at, openTag) + closeTag;
}

// The lines of [start, end): runs of caret positions between block
// boundaries and line breaks, each a range inside one text block.
std::vector<std::pair<int, int>> LinesBetween(CaretUnits &units, int start, int end)
{
    std::vector<std::pair<int, int>> lines;
    int from = start;
    for (int at = start; at < end; ++at) {
        if (units.isBreakUnit(at)) {
            lines.emplace_back(from, at);
            from = at + 1;
        }
    }
    lines.emplace_back(from, end);
    return lines;
}

// Whether a line holds text to format: an empty line's indent or a picture has none.
bool HoldsText(const TextRange &line)
{
    return !line.text().replace(QChar(0xA0), u' ').trimmed().isEmpty();
}

// A selection over several lines is formatted line by line, each inside its
// own block: pasting the whole selection's HTML back would put the partial
// blocks at its ends inside the first block, and the rest of the last one
// would be lost. Whether a switch goes on or off is decided once, over the
// whole selection. Gives the number of blanks removed.
int FormatLineByLine(const EditingContext &context, const TextRange &range, const QString &kind)
{
    HtmlDocument &document = context.document;
    CaretUnits &units = DocumentEditing::of(document).units();
    const InlineSwitch pair = SwitchOfKind(kind);
    const bool on = !pair.isNull() && SwitchesOn(range.htmlText(), pair);
    const auto lines = LinesBetween(units, range.startPosition(), range.endPosition());
    int removed = 0;
    // From the last line back, so that the positions of the lines before stay valid.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        TextRange part
            = TextRange::fromPoints(document, units.startPointAt(line->first), units.endPointAt(line->second));
        if (!HoldsText(part))
            continue;
        if (kind == QLatin1String("remove spaces")) {
            const QString text = part.text();
            removed += int(text.count(u' '));
            part.setText(QString(text).remove(u' '));
        } else if (pair.isNull()) {
            part.pasteHTML(CasedHtml(part.htmlText(), kind));
        } else {
            // The tags go in place, split where they run past the line's ends, so
            // that a word in bold only partly selected keeps the rest of its bold.
            for (const QString &tag : on ? TagNames(pair.cleared) : SwitchedTags(pair))
                RangeEdit::removeFormat(part.startPoint(), part.endPoint(), tag);
            if (on)
                part.pasteHTML(WrappedLineHtml(part.htmlText(), pair.removals[0], pair.removals[1]));
        }
    }
    return removed;
}

} // namespace

bool FormatSelectedText(const EditingContext &context, const QString &command)
{
    if (context.selection.type() != QLatin1String("Text"))
        return false;
    const QString kind = KindOfCommand(command);
    if (kind.isEmpty())
        return false;
    FormatSelectionText(context, kind);
    return true;
}

void FormatSelectionText(const EditingContext &context, const QString &kind)
{
    if (context.selection.type() == QLatin1String("None"))
        return;
    const CommandUndoGroup step(context.document);
    TextRange range = context.selection.createRange();
    const int start = range.startPosition();
    int end = range.endPosition(); // a format keeps the text's length
    CaretUnits &units = DocumentEditing::of(context.document).units();
    if (units.blockNumberAt(start) != units.blockNumberAt(end)) {
        end -= FormatLineByLine(context, range, kind);
    } else if (kind == QLatin1String("remove spaces")) {
        range.setText(range.text().remove(u' '));
        end = range.endPosition();
    } else if (HtmlElement covered = CoveredFormatElement(range, SwitchedTags(SwitchOfKind(kind)))) {
        covered.setOuterHTML(RebuiltSelectionHtml(covered.outerHTML(), kind));
    } else {
        const QString html = range.htmlText();
        context.selection.clear();
        range.pasteHTML(RebuiltSelectionHtml(html, kind));
    }
    // The rewritten text stays selected.
    SelectPositions(context, start, end);
    selAfterFormatRange = context.selection.createRange();
}

QString WrappedSelectionHtml(QString html, const QString &openTag, const QString &closeTag)
{
    if (!html.contains(u'<'))
        return openTag + html + closeTag;
    for (int i = 0; i < 4 && i < TitleOpenTags.size() && i < TitleCloseTags.size(); ++i) {
        const QString &open = TitleOpenTags[i];
        const QString &close = TitleCloseTags[i];
        const int opens = CountOccurrencesVar(html, open, true);
        if (opens > 0 && opens == CountOccurrencesVar(html, close, true)) {
            html.replace(open, open + openTag);
            html.replace(close, closeTag + close);
            break;
        }
    }
    return html;
}

void WrapSelectionHtml(TextRange &range, const QString &html, const QString &openTag, const QString &closeTag)
{
    range.pasteHTML(WrappedSelectionHtml(html, openTag, closeTag));
}

void ReselectAfterFormat(const EditingContext &context)
{
    if (context.selection.type() == QLatin1String("None") && !selAfterFormatRange.isNull())
        selAfterFormatRange.select();
    selAfterFormatRange = TextRange();
}
