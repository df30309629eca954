/*
 * Builds the text of a node as it is shown. A Walker visits the tree depth first and gathers
 * inline text into a run. The run becomes a new entry in `blocks` whenever a block box starts or
 * ends, and of() joins the blocks with CR LF. A text node gives back its data unchanged.
 * nodesForText goes the other way and turns lines into text nodes with BR elements between them.
 */
#include "platform/web/RenderedText.h"
#include <QStringList>

namespace RenderedText {

namespace {

class Walker
{
public:
    QStringList blocks;

    // Depth first with an explicit stack: pages may nest deeply.
    void walkChildren(const Node &root, bool inPre)
    {
        struct Frame
        {
            const Node *node;
            size_t next;
            int preDepth;
            // The root frame gets -1, so the root itself never adds an empty block.
            qsizetype blocksBefore; // for blocks: the block count on entry, else -1
        };
        std::vector<Frame> stack;
        stack.push_back({&root, 0, inPre ? 1 : 0, -1});
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next >= top.node->children.size()) {
                if (top.blocksBefore >= 0) {
                    closeRun();
                    // No block was added since this block was entered, so it had no content and
                    // counts as one empty block. For `<div></div>` the blocks become [""]. A block
                    // that holds only blocks has already added theirs, so it adds none.
                    if (blocks.size() == top.blocksBefore)
                        blocks.append(QString());
                }
                stack.pop_back();
                continue;
            }
            const Node &n = *top.node->children[top.next++];
            // preDepth counts the PRE, XMP and LISTING elements open above this node; above zero,
            // the text keeps its line breaks as typed.
            int preDepth = top.preDepth;
            if (n.isText()) {
                appendText(n.data(), preDepth > 0);
                continue;
            }
            if (!n.isElement() || HtmlTags::isUnrendered(n.tag()))
                continue;
            if (n.is(u"BR")) {
                // Outside preformatted text, a blank just before a BR trails on its line and is
                // dropped, unless a picture or control protects it through `kept`.
                if (preDepth == 0 && run.size() > kept && run.endsWith(u' '))
                    run.chop(1);
                run.append(u"\r\n");
                runOpen = true;
                continue;
            }
            if (HtmlTags::isReplaced(n.tag())) {
                runOpen = true;
                kept = run.size();
                continue;
            }
            int pre = preDepth + (n.is(u"PRE") || n.is(u"XMP") || n.is(u"LISTING") ? 1 : 0);
            qsizetype blocksBefore = -1;
            if (HtmlTags::isBlock(n.tag())) {
                closeRun();
                blocksBefore = blocks.size();
            }
            stack.push_back({&n, 0, pre, blocksBefore});
        }
    }

    void finish() { closeRun(); }

private:
    void appendText(const QString &text, bool pre)
    {
        if (text.isEmpty())
            return;
        runOpen = true;
        if (pre) {
            QString t = text;
            // The CR LF pairs become LF first, then lone CRs, then every LF becomes CR LF. Doing
            // the last step first would turn "\r\n" into "\r\r\n".
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            t.replace(u'\r', u'\n');
            t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            run.append(t);
            return;
        }
        qsizetype from = 0;
        // A blank at a line start is not shown.
        if (text[0] == u' ' && (run.isEmpty() || run.endsWith(u' ') || run.endsWith(u'\n')))
            from = 1;
        run.append(QStringView(text).mid(from));
    }

    void closeRun()
    {
        if (!runOpen)
            return;
        // Trailing blanks are chopped back only as far as `kept`, the end of the text before the
        // last picture or control.
        while (run.size() > kept && run.endsWith(u' '))
            run.chop(1);
        blocks.append(run);
        run.clear();
        kept = 0;
        runOpen = false;
    }

    QString run;
    // A picture or control ends the line's text here: the blanks before it
    // are not trailing (it has no text of its own, so run cannot show it).
    qsizetype kept = 0;
    bool runOpen = false;
};

} // namespace

QString of(const Node &root)
{
    if (root.isText())
        return root.data();
    Walker walker;
    walker.walkChildren(root, root.is(u"PRE"));
    walker.finish();
    // For example, the blocks ["a", ""] give "a\r\n".
    return walker.blocks.join(QStringLiteral("\r\n"));
}

std::vector<NodePtr> nodesForText(const QString &text)
{
    std::vector<NodePtr> nodes;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    // The split keeps empty lines. "a\n\nb" gives a, BR, BR, b, and "\n" gives ["", ""], which is
    // a single BR with no text nodes.
    const QStringList lines = normalised.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            nodes.push_back(Node::createElement(QStringLiteral("BR")));
        if (!lines[i].isEmpty())
            nodes.push_back(Node::createText(lines[i]));
    }
    return nodes;
}

} // namespace RenderedText
