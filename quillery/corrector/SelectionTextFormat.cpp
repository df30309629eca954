#include "quillery/corrector/SelectionTextFormat.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/corrector/TextCase.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/text/StringOperations.h"

#include <QString>
#include <QStringList>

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

// Switches one inline pair for the whole selection: on when none of `tests`
// is there, otherwise every listed tag goes.
QString SwitchInlineTag(QString html, const QStringList &tests, const QStringList &removals,
                        Qt::CaseSensitivity removalCase)
{
    for (const QString &test : tests) {
        if (html.contains(test, Qt::CaseInsensitive)) {
            RemoveTags(html, removals, removalCase);
            return html;
        }
    }
    return WrappedSelectionHtml(html, removals[0], removals[1]);
}

QString RebuiltSelectionHtml(QString html, const QString &kind)
{
    if (kind == QLatin1String("bold"))
        return SwitchInlineTag(html, {"<B>", "<STRONG>"}, TagPair("B") + TagPair("STRONG"), Qt::CaseInsensitive);
    if (kind == QLatin1String("italic"))
        return SwitchInlineTag(html, {"<I>", "<EM>"}, TagPair("I") + TagPair("EM"), Qt::CaseSensitive);
    if (kind == QLatin1String("sup") || kind == QLatin1String("sub")) {
        const bool sup = kind == QLatin1String("sup");
        RemoveTags(html, TagPair(sup ? "SUB" : "SUP"), Qt::CaseInsensitive);
        const QStringList pair = TagPair(sup ? "SUP" : "SUB");
        return SwitchInlineTag(html, {pair[0]}, pair, Qt::CaseInsensitive);
    }
    if (kind == QLatin1String("underline"))
        return SwitchInlineTag(html, {"<U>"}, TagPair("U"), Qt::CaseInsensitive);
    ChangeTextCase(html, kind == QLatin1String("upper case")   ? TextCase::Upper
                         : kind == QLatin1String("lower case") ? TextCase::Lower
                                                               : TextCase::Proper);
    return html;
}

// The tags that the kind switches.
QStringList SwitchedTags(const QString &kind)
{
    if (kind == QLatin1String("bold"))
        return {"B", "STRONG"};
    if (kind == QLatin1String("italic"))
        return {"I", "EM"};
    if (kind == QLatin1String("sup") || kind == QLatin1String("sub"))
        return {"SUP", "SUB"};
    if (kind == QLatin1String("underline"))
        return {"U"};
    return {};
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
    if (kind == QLatin1String("remove spaces")) {
        range.setText(range.text().remove(u' '));
        end = range.endPosition();
    } else if (HtmlElement covered = CoveredFormatElement(range, SwitchedTags(kind))) {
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
