/*
 * Builds the editor's listing from HTML code in one of three ways: code with no angle brackets is
 * only split at its CR LF pairs, the flat view normalises each line and splits the same way, and
 * the tree view walks the whole normalised code. The walk puts each tag at the start of a line,
 * indents it by the depth of the open tags and keeps those on a stack to match each closing tag
 * against. Empty code gives result -1 and no lines. Progress texts go to the optional callback.
 */
#include "quillery/fragment/SourceListing.h"

#include "quillery/fragment/SourceTags.h"

#include <QRegularExpression>

namespace {

// Only a CR LF pair breaks a listing line; a lone line feed stays inside its line.
const QString LineBreak = QStringLiteral("\r\n");

struct OpenTag
{
    QString name;
    QString text;
    // The listing line the tag begins, for marking it when it is left open.
    int line;
};

// The walk of the tag tree, line by line.
class TreeWalk
{
public:
    // `progress` is held by reference and must outlive the walk.
    TreeWalk(SourceListing &listing, int indentStep, const std::function<void(const QString &)> &progress)
        : listing(listing), step(indentStep), progress(progress)
    {
    }

    void Run(const QString &code)
    {
        int position = 0;
        int lastPercent = -1;
        while (true) {
            const int open = code.indexOf(QLatin1Char('<'), position);
            if (open < 0) {
                if (position < code.size())
                    TextLine(code.mid(position));
                break;
            }
            // Reported at each tenth of the code, once per value: in code of 1000 characters, a
            // tag starting at 300 reports 30%.
            const int percent = qRound(100.0 * open / code.size());
            if (percent % 10 == 0 && percent != lastPercent && progress) {
                progress(QStringLiteral("...making tree %1%...").arg(percent));
                lastPercent = percent;
            }
            if (open > position)
                TextLine(code.mid(position, open - position));
            const int close = code.indexOf(QLatin1Char('>'), open);
            // A "<" with no ">" after it ends the walk; a lone ">" stays in the text around it.
            if (close < 0) {
                Fault(QStringLiteral("bad tree: < bracket has no pair"), code.mid(open));
                return;
            }
            const QString tag = code.mid(open, close - open + 1);
            if (!Tag(tag)) {
                Report(QStringLiteral("...getting rest of document..."));
                Fault(Mismatch(tag), code.mid(open));
                return;
            }
            position = close + 1;
        }
        // For tags still open at the end, the message names them all, outermost first, and only
        // the outermost is marked.
        if (stack.isEmpty())
            return;
        QString tags;
        for (const OpenTag &tag : std::as_const(stack))
            tags += tag.text;
        listing.result = 2;
        listing.message = stack.size() == 1 ? QStringLiteral("bad tree: tag %1 has no pair").arg(tags)
                                            : QStringLiteral("bad tree: tags %1 have no pairs").arg(tags);
        Mark(stack.front());
    }

private:
    // False for a closing tag that closes no open tag or not the innermost one.
    bool Tag(const QString &tag)
    {
        const TagNameAndKind tagName = GetTagNameAndKind(tag);
        switch (tagName.kind) {
        case TagEmpty:
        case TagSelfClosed:
            TagLine(tag);
            return true;
        case TagOpening:
            // "<>" names no tag: it stays in the code and opens nothing.
            if (tagName.name.isEmpty()) {
                TagLine(tag);
                return true;
            }
            // The first opening tag after the tree empties stays at indent 0; each later one goes
            // a step deeper than the line before it. For "<P><B>x</B></P>" the lines are "<P>" at
            // 0, "<B>x" and "</B>" one step in, and "</P>" at 0.
            if (indentNextOpening)
                indent += step;
            indentNextOpening = true;
            stack.append({tagName.name, tag, TagLine(tag)});
            return true;
        case TagClosing:
            if (tagName.name.isEmpty()) {
                TagLine(tag);
                return true;
            }
            if (stack.isEmpty() || stack.back().name != tagName.name)
                return false;
            TagLine(tag);
            // A closing tag takes its opening tag's indent, and the depth falls back a step for
            // what follows.
            indent = std::max(0, indent - step);
            stack.removeLast();
            if (stack.isEmpty()) {
                indent = 0;
                indentNextOpening = false;
            }
            return true;
        }
        return true;
    }

    QString Mismatch(const QString &closing)
    {
        // A closing tag with nothing open marks no tag; the fault still marks the rest of the code
        // from it.
        if (stack.isEmpty())
            return QStringLiteral("bad tree: tag %1 has no pair").arg(closing);
        // Otherwise the innermost open tag's line is marked as well.
        Mark(stack.back());
        return QStringLiteral("bad tree: %1 does't match to %2").arg(stack.back().text, closing);
    }

    // The rest of the code, unchecked, on one marked line.
    void Fault(const QString &message, const QString &rest)
    {
        listing.result = 2;
        listing.message = message;
        Report(QStringLiteral("...writting rest of document..."));
        // The rest goes on at the indent reached, as one line marked from end to end.
        listing.lines.append({indent, rest});
        listing.marks.append({int(listing.lines.size()) - 1, 0, int(rest.size())});
        stack.clear();
    }

    // A tag always begins its line, so the mark runs from column 0 over the tag as written.
    void Mark(const OpenTag &tag) { listing.marks.append({tag.line, 0, int(tag.text.size())}); }

    // A tag begins a line; text after it continues that line.
    int TagLine(const QString &tag)
    {
        listing.lines.append({indent, tag});
        lineOpen = true;
        return int(listing.lines.size()) - 1;
    }

    void TextLine(const QString &text)
    {
        // Text joins the line of the tag before it; text at the start of the code starts a line of
        // its own.
        if (lineOpen)
            listing.lines.back().text += text;
        else
            listing.lines.append({indent, text});
        lineOpen = false;
    }

    void Report(const QString &text)
    {
        if (progress)
            progress(text);
    }

    SourceListing &listing;
    const int step;
    const std::function<void(const QString &)> &progress;
    QVector<OpenTag> stack;
    int indent = 0;
    bool indentNextOpening = false;
    bool lineOpen = false;
};

// A line wherever the code broke its lines.
void SplitAtLineBreaks(SourceListing &listing, const QString &code)
{
    // "a\r\nb\r\n" gives "a", "b" and an empty last line.
    for (const QString &line : code.split(LineBreak))
        listing.lines.append({0, line});
}

} // namespace

QString NormaliseSourceCode(const QString &code)
{
    // Whole tag names only: "<EMBED" stays.
    static const QRegularExpression strong(QStringLiteral("<STRONG(?=[ />])"));
    static const QRegularExpression em(QStringLiteral("<EM(?=[ />])"));
    // The matches are case-sensitive: only upper-case STRONG and EM are written B and I.
    QString normal = code;
    normal.remove(LineBreak);
    normal.replace(strong, QStringLiteral("<B"));
    normal.replace(QLatin1String("</STRONG>"), QLatin1String("</B>"));
    normal.replace(em, QStringLiteral("<I"));
    normal.replace(QLatin1String("</EM>"), QLatin1String("</I>"));
    normal.replace(QLatin1String("< "), QLatin1String("<"));
    normal.replace(QLatin1String(" >"), QLatin1String(">"));
    return normal;
}

SourceListing BuildColouredSourcePage(const QString &code, bool treeView, int indentStep,
                                      const std::function<void(const QString &)> &progress)
{
    SourceListing listing;
    // Empty code: result -1 and no lines.
    if (code.isEmpty())
        return listing;
    // With no bracket at all, the code is split as it stands, without normalising.
    if (!code.contains(QLatin1Char('<')) && !code.contains(QLatin1Char('>'))) {
        listing.result = 1;
        SplitAtLineBreaks(listing, code);
    } else if (!treeView) {
        listing.result = 0;
        // The normalisation without its removal of line breaks, which end the lines here.
        QStringList lines = code.split(LineBreak);
        for (QString &line : lines)
            line = NormaliseSourceCode(line);
        SplitAtLineBreaks(listing, lines.join(LineBreak));
    } else {
        listing.result = 0;
        // The tree gets the code with its CR LF pairs removed, so its lines break only at tags.
        TreeWalk(listing, indentStep, progress).Run(NormaliseSourceCode(code));
    }
    // Sent for any non-empty code, whatever the view or fault.
    if (progress)
        progress(QStringLiteral("tag tree calculation finished"));
    return listing;
}
