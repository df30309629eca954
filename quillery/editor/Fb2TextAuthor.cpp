/*
 * Writes the lines of an epigraph, cite, poem or annotation as paragraph or text-author elements,
 * and in a book for a library moves an escaped cite marker's id onto the element.
 * Fb2ScanEscapedTagIds walks the text pair by pair of open and close marks and hands each written
 * tag to a reader. Fb2TakeEscapedTagId gives it a reader that rebuilds a real tag and reads its
 * "id". EscapedCiteMarks bundles that reader with CleanMarkedLine, and Fb2MakeTextAuthor uses such
 * a bundle to decide where an id goes and when a line is cleaned.
 */
#include "quillery/editor/Fb2TextAuthor.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

namespace {

// The cite markers ("&lt;cite ...&gt;" and "&lt;/cite&gt;") and the real tags
// of the line become blanks; other escapes, "&lt;" alone included, stay text.
void CleanMarkedLine(QString &line)
{
    // "[^&]*?" keeps the match inside one marker: it stops at the first "&", which here begins the
    // "&gt;". Markers go before real tags, and removing real tags cannot touch them because they
    // hold no "<".
    line = RegExpReplace(line, QStringLiteral("&lt;/?cite(?: [^&]*?)?&gt;"), QStringLiteral(" "), true);
    line = RegExpReplace(line, QStringLiteral("<[^>]*>"), QStringLiteral(" "), true);
    line = TrimBlanks(line);
}

QString Element(const QString &name, const QString &attributes, const QString &content)
{
    // `attributes` is pasted straight after the name, so a non-empty value must begin with a
    // blank, as " id=\"...\"" does.
    return u'<' + name + attributes + u'>' + content + QStringLiteral("</") + name + u'>';
}

} // namespace

QString Fb2ScanEscapedTagIds(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase,
                             const Fb2EscapedTagIdReader &readId, const Fb2LaterIdSink &laterIds)
{
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Caps the loop, so the scan ends even on text with very many marks.
    constexpr int MaxTags = 5000;
    QString first;
    qsizetype from = 0;
    for (int n = 0; n < MaxTags; ++n) {
        const qsizetype start = text.indexOf(openMark, from, cs);
        if (start < 0)
            break;
        // The close mark is looked for only after the open mark's own characters. An open mark
        // with no close mark after it ends the scan.
        const qsizetype end = text.indexOf(closeMark, start + openMark.size(), cs);
        if (end < 0)
            break;
        const QString id = readId(text.mid(start, end + closeMark.size() - start));
        // Tags that give no id are skipped, so `first` is the first non-empty id. Every later
        // non-empty id goes to `laterIds` together with it.
        if (!id.isEmpty() && first.isEmpty()) {
            first = id;
            if (!laterIds)
                break;
        } else if (!id.isEmpty()) {
            laterIds(id, first);
        }
        from = end + closeMark.size();
    }
    return first;
}

QString Fb2TakeEscapedTagId(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase)
{
    if (!SwitchOn(Fb2BookForLibrary) || openMark.isEmpty() || closeMark.isEmpty())
        return {};
    const auto readId = [&](const QString &written) {
        // The tag with its escaped brackets made real, so the attribute reader sees a tag.
        const QString tag = u'<' + written.mid(openMark.size() - 1, written.size() - openMark.size() - closeMark.size() + 1) + u'>';
        QString id = GetAttributeValue(tag, QStringLiteral("id"), false);
        // Only a value both opened and closed by a quote loses them; a lone '"' stays as it is.
        if (id.size() >= 2 && id.startsWith(u'"') && id.endsWith(u'"'))
            id = id.mid(1, id.size() - 2);
        return id;
    };
    return Fb2ScanEscapedTagIds(text, openMark, closeMark, matchCase, readId);
}

QString TakeCiteMarkerId(const QString &line)
{
    return Fb2TakeEscapedTagId(line, QStringLiteral("&lt;cite "), QStringLiteral("&gt;"), true);
}

Fb2CiteMarks EscapedCiteMarks()
{
    // The setting is read on each call, so a change to Fb2BookForLibrary counts from the next set
    // of marks made.
    return {SwitchOn(Fb2BookForLibrary), TakeCiteMarkerId, CleanMarkedLine};
}

void Fb2MakeTextAuthor(QString &line, QString &output, QString &citeId, bool isTextAuthor, QString &textAuthorCiteId,
                       QString &textAuthors, const QString &elementName, const Fb2CiteMarks &marks)
{
    if (isTextAuthor) {
        // Only the first text-author line that gives an id is cleaned; later lines keep their
        // markers as text, because `textAuthorCiteId` is no longer empty.
        if (marks.forLibrary && textAuthorCiteId.isEmpty()) {
            textAuthorCiteId = marks.takeId(line);
            if (!textAuthorCiteId.isEmpty())
                marks.cleanLine(line);
        }
        textAuthors += Element(QStringLiteral("text-author"), QString(), line);
        return;
    }
    if (marks.forLibrary) {
        // `citeId` is overwritten from each line and cleared once used, so no id carries over to
        // the next paragraph. A line without an id keeps its text untouched and is written plain
        // below.
        citeId = marks.takeId(line);
        if (!citeId.isEmpty()) {
            marks.cleanLine(line);
            output += Element(elementName, QStringLiteral(" id=\"") + citeId + u'"', line);
            citeId.clear();
            return;
        }
    }
    output += Element(elementName, QString(), line);
}
