/*
 * Locates <pre> blocks in HTML text so callers can rewrite either the blocks themselves or only
 * the text between them. FindPreformattedBlocks yields the blocks in order, without nesting. Both
 * public functions take every position from the text as it stands before any change.
 */
#include "quillery/import/PreformattedBlocks.h"

#include "quillery/text/ReplaceEvery.h"

#include <QList>

namespace {

struct PreformattedBlock
{
    qsizetype start = 0; // the "<" of the start tag
    qsizetype tagEnd = 0; // the ">" of the start tag
    qsizetype endTag = 0; // the "<" of "</pre"
    qsizetype end = 0; // one past the ">" of the end tag
};

QList<PreformattedBlock> FindPreformattedBlocks(const QString &text)
{
    QList<PreformattedBlock> blocks;
    // The match ignores case, and "<pre" must be followed by ">" or white space. So "<prefix" is
    // passed over, and a "<pre" at the very end reads a null character and is passed over too.
    for (qsizetype at = 0; (at = text.indexOf(QLatin1String("<pre"), at, Qt::CaseInsensitive)) >= 0;) {
        const QChar after = at + 4 < text.size() ? text[at + 4] : QChar();
        if (after != u'>' && !after.isSpace()) {
            at += 4;
            continue;
        }
        const qsizetype tagEnd = text.indexOf(u'>', at);
        const qsizetype endTag = tagEnd < 0 ? -1 : text.indexOf(QLatin1String("</pre"), tagEnd, Qt::CaseInsensitive);
        const qsizetype endClose = endTag < 0 ? -1 : text.indexOf(u'>', endTag);
        // A start tag without a closing ">" or a following "</pre...>" ends the search, so neither
        // it nor any later block is found.
        if (endClose < 0)
            break;
        blocks.append({at, tagEnd, endTag, endClose + 1});
        // The search resumes after the end tag, so a "<pre" inside a block does not start a new
        // block.
        at = endClose + 1;
    }
    return blocks;
}

} // namespace

void RewritePreformattedBlocks(QString &text,
                               const std::function<QString(QStringView startTag, QStringView content)> &rewrite)
{
    QList<TextEdit> edits;
    const QStringView view(text);
    for (const PreformattedBlock &block : FindPreformattedBlocks(text)) {
        // The edit spans the whole block, end tag included, so the rewrite's result replaces both
        // tags and the content. The content is what lies between the start tag's ">" and "</pre".
        edits.append({block.start, block.end - block.start,
                      rewrite(view.sliced(block.start, block.tagEnd + 1 - block.start),
                              view.sliced(block.tagEnd + 1, block.endTag - block.tagEnd - 1))});
    }
    // All edits are built from views into the unchanged text before ApplyTextEdits changes it, so
    // the views stay valid while rewrite runs.
    ApplyTextEdits(text, edits);
}

void RewriteOutsidePreformattedBlocks(QString &text, const std::function<void(QString &stretch)> &rewrite)
{
    const QList<PreformattedBlock> blocks = FindPreformattedBlocks(text);
    // Without blocks, the rewrite sees the whole text once.
    if (blocks.isEmpty()) {
        rewrite(text);
        return;
    }
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    // Each stretch between blocks is rewritten on its own, so a rewrite never sees across a block,
    // and the blocks are copied as they are. With n blocks the rewrite runs n + 1 times, sometimes
    // on an empty stretch, as when the text starts with "<pre>".
    for (const PreformattedBlock &block : blocks) {
        QString stretch = text.mid(from, block.start - from);
        rewrite(stretch);
        result += stretch;
        result += QStringView(text).sliced(block.start, block.end - block.start);
        from = block.end;
    }
    QString stretch = text.mid(from);
    rewrite(stretch);
    result += stretch;
    text = result;
}
