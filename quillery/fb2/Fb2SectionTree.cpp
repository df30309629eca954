/*
 * Works out and writes the section marks of the section editor. CheckSectionTree turns the titles'
 * levels into marks before and after each title. ApplySectionTree swaps the document's marks for
 * those marks as one undo step, and SectionTitleList shows the titles indented by level.
 */
#include "quillery/fb2/Fb2SectionTree.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/text/TextFunctions.h"

#include <algorithm>

namespace {

const QString startMark = QStringLiteral("<SPAN id=FbSection></SPAN>");
const QString endMark = QStringLiteral("<SPAN id=FbSectionEnd></SPAN>");

} // namespace

Fb2SectionTree CheckSectionTree(const QList<int> &levels)
{
    Fb2SectionTree tree;
    const qsizetype count = levels.size();
    tree.starts = QStringList(count);
    tree.ends = QStringList(count);
    if (count == 0) {
        tree.ok = true;
        return tree;
    }
    // Levels below 1 count as 1; open[k] tells whether a section of level k is open.
    const int deepest = std::max(1, *std::max_element(levels.begin(), levels.end()));
    QList<bool> open(deepest + 1, false);
    int starts = 0;
    int ends = 0;
    auto closeLevel = [&](qsizetype title, int level) {
        if (open[level]) {
            tree.ends[title] += endMark;
            ++ends;
            open[level] = false;
        }
    };
    int current = 1;
    open[1] = true;
    tree.starts[0] = startMark;
    ++starts;
    for (qsizetype i = 1; i < count; ++i) {
        const int level = std::max(1, levels[i]);
        // A title no deeper than the current one closes each open level from the current down to
        // its own, after the previous title. Example, levels 1,2,2,1: the third title closes one
        // section after the second, the fourth closes two after the third, and the last closes
        // after the fourth.
        if (level <= current) {
            for (int k = current; k >= level; --k)
                closeLevel(i - 1, k);
        }
        tree.starts[i] = startMark;
        ++starts;
        open[level] = true;
        current = level;
    }
    for (int k = deepest; k >= 1; --k)
        closeLevel(count - 1, k);
    tree.ok = starts == ends;
    return tree;
}

bool RemoveSectionMarks(HtmlDocument &document)
{
    bool removed = false;
    for (const QString &id : {QStringLiteral("FbSection"), QStringLiteral("FbSectionEnd")}) {
        const ElementCollection marks = document.getElementsByName(id);
        for (int i = marks.length() - 1; i >= 0; --i) {
            marks.item(i).setOuterHTML(QString());
            removed = true;
        }
    }
    return removed;
}

QStringList SectionTitleList(const HtmlDocument &document, const QList<int> &levels)
{
    QStringList list;
    const ElementCollection titles = document.getElementsByName(QStringLiteral("title"));
    for (int i = 0; i < titles.length(); ++i) {
        QString text = titles.item(i).innerText();
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        const int level = i < levels.size() ? std::max(1, levels[i]) : 1;
        // Level 3 gives six leading blanks.
        list << QString(3 * (level - 1), u' ') + TrimBlanks(text);
    }
    return list;
}

int ApplySectionTree(HtmlDocument &document, const QList<int> &levels)
{
    const Fb2SectionTree tree = CheckSectionTree(levels);
    if (!tree.ok)
        return -1;
    // Removing the old marks and writing every new one is one step for undo.
    CommandUndoGroup command(document);
    RemoveSectionMarks(document);
    const ElementCollection titles = document.getElementsByName(QStringLiteral("title"));
    QList<HtmlElement> elements;
    // Only titles that have a level get marks.
    for (int i = 0; i < titles.length() && i < levels.size(); ++i)
        elements << titles.item(i);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        elements[i].insertAdjacentHTML(QStringLiteral("beforeBegin"), tree.starts[i]);
        // A title's ends go right before the next title, whose start is then inserted right before
        // it as well, so the marks read ends, then start.
        if (i + 1 < elements.size() && !tree.ends[i].isEmpty())
            elements[i + 1].insertAdjacentHTML(QStringLiteral("beforeBegin"), tree.ends[i]);
    }
    return int(elements.size());
}
