/*
 * Rebuilds a body's markup in one left-to-right pass. It first collects every id so links can be
 * judged, then keeps, drops or rewrites each tag against a stack of open elements. Unknown tags,
 * processing instructions and declarations vanish while their text stays. Block starts close
 * pending inline elements, and closes without a start are skipped. The stack is emptied at the
 * end, so every start that was written gets its close.
 */
#include "quillery/fb2/Fb2XmlRepair.h"

#include "quillery/fb2/Fb2Run.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>

namespace {

const QSet<QString> &inlineElements()
{
    static const QSet<QString> names{QStringLiteral("a"),   QStringLiteral("strong"), QStringLiteral("emphasis"),
                                     QStringLiteral("sup"), QStringLiteral("sub"),    QStringLiteral("strikethrough"),
                                     QStringLiteral("code"), QStringLiteral("style")};
    return names;
}

const QSet<QString> &blockElements()
{
    static const QSet<QString> names{
        QStringLiteral("body"),     QStringLiteral("section"),    QStringLiteral("title"),  QStringLiteral("subtitle"),
        QStringLiteral("p"),        QStringLiteral("v"),          QStringLiteral("stanza"), QStringLiteral("poem"),
        QStringLiteral("epigraph"), QStringLiteral("cite"),       QStringLiteral("text-author"),
        QStringLiteral("empty-line"), QStringLiteral("image"),    QStringLiteral("annotation"),
        QStringLiteral("date"),     QStringLiteral("table"),      QStringLiteral("tr"),     QStringLiteral("td"),
        QStringLiteral("th")};
    return names;
}

// One entry of the open-element stack. A dropped entry is an internal link whose target is
// missing. It stays on the stack so its close tag still pairs with it, but neither its start nor
// its close is written.
struct Open {
    QString name;
    QString tag; // as written, to reopen an inline element
    bool dropped = false;
};

// Reads the name after "<" or "</" up to a blank, ">" or "/". "<p id=\"x\">" gives "p",
// "</emphasis>" gives "emphasis", and "<empty-line/>" gives "empty-line".
QString tagName(const QString &tag, bool closing)
{
    qsizetype i = closing ? 2 : 1;
    const qsizetype start = i;
    while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>' && tag[i] != u'/')
        ++i;
    return tag.mid(start, i - start);
}

// Ids are taken from the input before any repair, so a link is judged against targets anywhere in
// the body, including ones after it. An id that later loses its attribute as a duplicate still
// counts here.
QSet<QString> collectIds(const QString &text)
{
    static const QRegularExpression id(QStringLiteral("<[^>]*\\sid=\"([^\"]*)\""));
    QSet<QString> ids;
    auto it = id.globalMatch(text);
    while (it.hasNext())
        ids.insert(it.next().captured(1));
    return ids;
}

// The part after "#" of an l:href; empty when the tag has none or links outward.
QString internalTarget(const QString &tag)
{
    static const QRegularExpression href(QStringLiteral("\\sl:href=\"#([^\"]*)\""));
    const auto m = href.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isWebLink(const QString &tag)
{
    return tag.contains(QLatin1String(" l:href=\"")) && !tag.contains(QLatin1String(" l:href=\"#"));
}

// Drops the id attribute of a tag whose id is taken already.
void keepIdUnique(QString &tag, QSet<QString> &used)
{
    static const QRegularExpression id(QStringLiteral("\\sid=\"([^\"]*)\""));
    if (!tag.contains(QLatin1String("id=\""))) // most tags: no match possible
        return;
    const auto m = id.match(tag);
    if (!m.hasMatch())
        return;
    if (used.contains(m.captured(1)) || m.captured(1).isEmpty())
        tag.remove(m.capturedStart(), m.capturedLength());
    else
        used.insert(m.captured(1));
}

} // namespace

void Fb2RepairBodyMarkup(QString &text)
{
    const QSet<QString> ids = collectIds(text);
    QSet<QString> used;
    QList<Open> stack;
    QString out;
    out.reserve(text.size() + text.size() / 32);
    // Pops the top entry and writes its close tag unless the entry was dropped.
    auto closeTop = [&] {
        const Open top = stack.takeLast();
        if (!top.dropped)
            out += QStringLiteral("</") + top.name + u'>';
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, lt - pos);
        const qsizetype gt = text.indexOf(u'>', lt);
        const qsizetype nextLt = text.indexOf(u'<', lt + 1);
        // A "<" with no ">" after it, or with another "<" before the next ">", is text. In "a < b
        // <p>" the first "<" becomes the text mark, and scanning resumes right after it.
        if (gt < 0 || (nextLt >= 0 && nextLt < gt)) {
            out += Fb2Mark::TextLt; // a "<" that opens no tag is text
            pos = lt + 1;
            continue;
        }
        QString tag = text.mid(lt, gt - lt + 1);
        pos = gt + 1;
        if (tag.startsWith(QLatin1String("<?")) || tag.startsWith(QLatin1String("<!"))) {
            continue;
        }
        const bool closing = tag.startsWith(QLatin1String("</"));
        const QString name = tagName(tag, closing);
        const bool isInline = inlineElements().contains(name);
        if (!isInline && !blockElements().contains(name))
            continue;
        // The made pictures link their binaries by "l:href"; any other picture
        // tag is one an imported book could not resolve, and would name an
        // undeclared prefix or no binary at all.
        if (name == QLatin1String("image") && internalTarget(tag).isEmpty())
            continue;
        if (closing) {
            // Searches the stack from the top for the nearest open element of the same name. If
            // none is found, the close is skipped.
            qsizetype at = stack.size() - 1;
            while (at >= 0 && stack[at].name != name)
                --at;
            if (at < 0)
                continue;
            // Elements above the match are closed first. When the close is itself inline, the
            // inline elements among them are remembered in order and reopened from their written
            // tags. For example, "<strong><emphasis>x</strong>y</emphasis>" becomes
            // "<strong><emphasis>x</emphasis></strong><emphasis>y</emphasis>". A block close
            // crossing inline elements closes them without reopening.
            QList<Open> reopen;
            while (stack.size() - 1 > at) {
                if (isInline && inlineElements().contains(stack.last().name))
                    reopen.prepend(stack.last());
                closeTop();
            }
            closeTop();
            for (const Open &element : reopen) {
                if (!element.dropped)
                    out += element.tag;
                stack.append(element);
            }
            continue;
        }
        const bool selfClosing = tag.endsWith(QLatin1String("/>"));
        // A block start closes every inline element on top of the stack, so no inline element
        // holds a block. The loop stops at the first block entry.
        if (!isInline) {
            while (!stack.isEmpty() && inlineElements().contains(stack.last().name))
                closeTop();
        }
        // Only start and self-closing tags reach here, so the first element with a given id keeps
        // it. Later ones, and any with an empty id, lose the attribute.
        keepIdUnique(tag, used);
        if (selfClosing) {
            out += tag;
            continue;
        }
        Open element{name, tag, false};
        // Web links are kept. An internal link with no "#" target, or with a target not among the
        // collected ids, is marked dropped, so only its text is written.
        if (name == QLatin1String("a") && !isWebLink(tag)) {
            const QString target = internalTarget(tag);
            element.dropped = target.isEmpty() || !ids.contains(target);
        }
        if (!element.dropped)
            out += tag;
        stack.append(element);
    }
    // Elements still open at the end of the text are closed innermost first.
    while (!stack.isEmpty())
        closeTop();
    text = out;
}
