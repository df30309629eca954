/*
 * Writes one piece of page text as book XML of a given kind, appended to `output`.
 * HTML_FB2_WriteElement picks the writer: paragraphs and headings are written from the whole
 * piece, while epigraphs, cites, verse, annotations and text authors are split into lines. Escaped
 * tags between Fb2Mark::IdOpen and IdClose carry ids. When run.bookForLibrary is set, the first id
 * of a piece becomes the element's id and later ones are appended to run.redirections; otherwise
 * ids are ignored. Fb2Char style and break characters pass through, or are removed or replaced as
 * each writer needs.
 */
#include "quillery/fb2/Fb2ElementWriter.h"

#include "quillery/editor/Fb2TextAuthor.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Steps.h"
#include "quillery/fb2/Fb2XmlText.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

namespace {

const QString citeMarkClose = QString(Fb2Mark::IdClose);

// Turns the marks back into angle brackets, so the escaped tags become real tags that stripTags
// then removes.
void unescapeIdMarks(QString &text)
{
    text.replace(Fb2Mark::IdOpen, u'<');
    text.replace(Fb2Mark::IdClose, u'>');
}

void stripTags(QString &text)
{
    // Every tag becomes a blank before trimming, so words on both sides stay apart: "<b>a</b>b"
    // becomes "a b".
    text = TrimBlanks(RegExpReplace(text, QStringLiteral("<[^>]*>"), QStringLiteral(" "), true));
}

void collapseTrim(QString &text)
{
    Fb2CollapseBlanks(text);
    text = TrimBlanks(text);
}

bool isEmptyText(const QString &text)
{
    return IsEmptyTextUtf8(text, false, true);
}

QString withId(const QString &tag, const QString &id)
{
    // withId("p", "x") gives <p id="x">, and an empty id gives <p>. Passing "title><p" puts the id
    // on the inner paragraph: <title><p id="x">.
    return id.isEmpty() ? u'<' + tag + u'>' : u'<' + tag + QStringLiteral(" id=\"") + id + QStringLiteral("\">");
}

QString withoutStyleMarks(const QString &text)
{
    QString work = text;
    // Break characters are kept; only the bold and italic marks are removed.
    for (const QChar c : {Fb2Char::BoldOn, Fb2Char::BoldOff, Fb2Char::ItalicOn, Fb2Char::ItalicOff})
        work.remove(c);
    return work;
}

// Removes every id mark of a line that gave its id, with the line's tags.
void cleanMarkedLine(QString &line)
{
    QString out;
    bool inMark = false;
    // Each span from IdOpen to IdClose becomes one blank, and the characters inside it are
    // dropped.
    for (const QChar c : std::as_const(line)) {
        if (c == Fb2Mark::IdOpen)
            inMark = true;
        else if (c == Fb2Mark::IdClose) {
            inMark = false;
            out += u' ';
        } else if (!inMark)
            out += c;
    }
    line = out;
    stripTags(line);
    collapseTrim(line);
}

void writeParagraph(QString &text, QString &output, Fb2Run &run)
{
    // An id is taken only for library books. Only then are the marks unescaped, so that stripTags
    // clears them.
    const QString id = run.bookForLibrary ? Fb2TakeEscapedTagId(text, Fb2CiteMarkOpen(), citeMarkClose, true, run) : QString();
    if (!id.isEmpty())
        unescapeIdMarks(text);
    stripTags(text);
    if (text.isEmpty()) {
        // An empty paragraph becomes a bare Break, or an empty <p> that keeps its id so links to
        // it still resolve.
        text = id.isEmpty() ? QString(Fb2Char::Break) : withId(QStringLiteral("p"), id) + QStringLiteral("</p>");
        output += text;
        return;
    }
    // `work` is a copy without style marks, used for the emptiness tests. The written text keeps
    // its bold and italic marks.
    QString work = withoutStyleMarks(text);
    if (LineWithBrOnly(work)) {
        text = id.isEmpty() ? QString(Fb2Char::Break)
                            : withId(QStringLiteral("p"), id) + TrimBlanks(work.remove(Fb2Char::Break)) + QStringLiteral("</p>");
        output += text;
        return;
    }
    work.remove(Fb2Char::Break);
    // A paragraph that is empty apart from breaks and style marks writes nothing, and its id is
    // lost.
    if (isEmptyText(work))
        return;
    collapseTrim(text);
    text = withId(QStringLiteral("p"), id) + text + QStringLiteral("</p>");
    output += text;
}

void writeHeading(QString &text, QString &output, Fb2Run &run, bool title)
{
    QString id;
    if (run.bookForLibrary) {
        // Here the marks are unescaped even when no id was found, so stripTags removes the escaped
        // tags in both cases.
        id = Fb2TakeEscapedTagId(text, Fb2CiteMarkOpen(), citeMarkClose, true, run);
        unescapeIdMarks(text);
    }
    stripTags(text);
    // Bold marks become blanks, so no bold survives in a heading.
    text.replace(Fb2Char::BoldOn, u' ');
    text.replace(Fb2Char::BoldOff, u' ');
    if (LineWithBrOnly(text)) {
        // A heading of breaks only becomes a single Break, without its id.
        text = QString(Fb2Char::Break);
        output += text;
        return;
    }
    // A title becomes one line; a subtitle keeps its breaks.
    if (title)
        text.replace(Fb2Char::Break, u' ');
    if (isEmptyText(text))
        return;
    collapseTrim(text);
    // A subtitle that holds an escaped image tag is written as it is, without a subtitle element.
    if (!title && text.contains(QString(Fb2Mark::TagOpen) + QStringLiteral("image"))) {
        output += text;
        return;
    }
    RemoveEnclosingEmphasis(text);
    text = title ? withId(QStringLiteral("title><p"), id) + text + QStringLiteral("</p></title>")
                 : withId(QStringLiteral("subtitle"), id) + text + QStringLiteral("</subtitle>");
    output += text;
}

void writeLines(QString &text, QString &output, const QString &kind, Fb2Run &run)
{
    // annotation and txtaut keep lines of breaks only as a Break, and verse turns empty inner
    // lines into stanza breaks.
    const bool verse = kind == QLatin1String("verse");
    const bool ownLines = kind == QLatin1String("annotation") || kind == QLatin1String("txtaut");
    QString elementId;
    QString textAuthors;
    // Each line's id marks: the first id of a line names it, later ones are recorded as redirections.
    const Fb2CiteMarks marks{run.bookForLibrary,
                             [&run](const QString &line) {
                                 return Fb2TakeEscapedTagId(line, Fb2CiteMarkOpen(), citeMarkClose, true, run);
                             },
                             cleanMarkedLine};
    // Line ends become blanks first, so only "</p>" (and, for verse, each Break) splits the text
    // into lines.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1String("</p>"), QString(QChar(13)));
    if (verse)
        text.replace(Fb2Char::Break, QChar(13));
    const QStringList lines = text.split(QChar(13));
    text.clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line inside a text-author span of another kind is flagged, for Fb2MakeTextAuthor to
        // treat apart from the ordinary lines.
        const bool author = kind != QLatin1String("txtaut") && lines[i].contains(QLatin1String("<SPAN id=txtaut>"));
        QString piece = RegExpReplace(lines[i], QStringLiteral("<[^>]*>"), QStringLiteral(" "), false);
        if (kind == QLatin1String("epigraph") || kind == QLatin1String("cite"))
            piece.replace(Fb2Char::Break, u' ');
        collapseTrim(piece);
        if (ownLines && LineWithBrOnly(piece)) {
            text += Fb2Char::Break;
            continue;
        }
        // An empty first or last line does not start a new stanza.
        if (verse && piece.isEmpty() && i > 0 && i < lines.size() - 1) {
            text += QLatin1String("</stanza><stanza>");
            continue;
        }
        if (isEmptyText(piece))
            continue;
        QString lineId;
        // The line's tag is "v" for verse and "p" otherwise. text, elementId and textAuthors, as
        // this call leaves them, are what the wrapping below reads.
        Fb2MakeTextAuthor(piece, text, lineId, author, elementId, textAuthors,
                          verse ? QStringLiteral("v") : QStringLiteral("p"), marks);
    }
    if (verse)
        text.remove(QLatin1String("<stanza></stanza>"));
    if (text.isEmpty()) {
        // Text authors without lines to follow keep their words as paragraphs,
        // the first with the element's id.
        const QString authorOpen = QStringLiteral("<text-author>");
        if (textAuthors.startsWith(authorOpen))
            textAuthors.replace(0, authorOpen.size(), withId(QStringLiteral("p"), elementId));
        textAuthors.replace(authorOpen, QLatin1String("<p>"));
        textAuthors.replace(QLatin1String("</text-author>"), QLatin1String("</p>"));
        output += textAuthors;
        return;
    }
    // The text authors follow the lines inside the epigraph or cite. For a txtaut piece no branch
    // applies, and the lines are written unwrapped.
    if (kind == QLatin1String("epigraph") || kind == QLatin1String("cite")) {
        text = withId(kind, elementId) + text + textAuthors + QStringLiteral("</") + kind + u'>';
    } else if (verse) {
        CollapseRepeated(text, QStringLiteral("<v></v>"), QString(), true);
        text = QStringLiteral("<stanza>") + text + QStringLiteral("</stanza>");
        // Empty verse lines at the edges of a stanza are removed after runs of them have been
        // collapsed.
        text.replace(QLatin1String("<v></v></stanza>"), QLatin1String("</stanza>"));
        text.replace(QLatin1String("<stanza><v></v>"), QLatin1String("<stanza>"));
        text = withId(QStringLiteral("poem"), elementId) + text + textAuthors + QStringLiteral("</poem>");
    } else if (kind == QLatin1String("annotation")) {
        text = withId(kind, elementId) + text + QStringLiteral("</annotation>");
    }
    output += text;
}

} // namespace

// For example, id "n1" gives the pair IdOpen cite id="n1" IdClose IdOpen /cite IdClose: an escaped
// cite element that Fb2TakeEscapedTagId can read back.
QString Fb2IdMark(const QString &id)
{
    return Fb2Mark::IdOpen + QStringLiteral("cite id=\"") + id + u'"' + Fb2Mark::IdClose + Fb2Mark::IdOpen
           + QStringLiteral("/cite") + Fb2Mark::IdClose;
}

// The writers change `text` in place as well as appending to `output`. A kind that is not listed
// is appended unchanged.
void HTML_FB2_WriteElement(QString &text, QString &output, const QString &kind, Fb2Run &run)
{
    if (kind == QLatin1String("paragraph"))
        writeParagraph(text, output, run);
    else if (kind == QLatin1String("title"))
        writeHeading(text, output, run, true);
    else if (kind == QLatin1String("subtitle"))
        writeHeading(text, output, run, false);
    else if (kind == QLatin1String("epigraph") || kind == QLatin1String("cite") || kind == QLatin1String("verse")
             || kind == QLatin1String("annotation") || kind == QLatin1String("txtaut"))
        writeLines(text, output, kind, run);
    else
        output += text;
}

QString Fb2TakeEscapedTagId(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase,
                            Fb2Run &run)
{
    // For books not meant for a library, no id is read and nothing is recorded.
    if (!run.bookForLibrary)
        return {};
    const auto readId = [](QString tag) {
        unescapeIdMarks(tag);
        return RawAttributeValue(tag, QStringLiteral("id"));
    };
    // A later id that differs from the first is recorded as the pair "#later" and "#first", each
    // in quotes as in an href value.
    const auto redirect = [&run](const QString &laterId, const QString &firstId) {
        if (laterId != firstId)
            run.redirections.append({QStringLiteral("\"#") + laterId + u'"', QStringLiteral("\"#") + firstId + u'"'});
    };
    return Fb2ScanEscapedTagIds(text, openMark, closeMark, matchCase, readId, redirect);
}

QString MakeFb2ClosedTag(const QString &text, const QString &kind)
{
    const bool verse = kind == QLatin1String("verse");
    // Only verse and epigraph are handled; other kinds give "".
    if (!verse && kind != QLatin1String("epigraph"))
        return {};
    QString work = withoutStyleMarks(text);
    work.remove(QLatin1String("<p></p>"));
    const QString open = verse ? QStringLiteral("<stanza>") : QStringLiteral("<epigraph>");
    const QString close = verse ? QStringLiteral("</stanza>") : QStringLiteral("</epigraph>");
    // Without any "</p>", the whole text, with its tags removed, becomes one stanza or epigraph.
    if (!work.contains(QLatin1String("</p>")))
        return open + TrimBlanks(RegExpReplace(work, QStringLiteral("<[^>]*>"), QString(), true)) + close;
    QString lines;
    // For example, verse "<p>a</p><p>b</p>" splits into "<p>a", "<p>b" and "". The empty piece is
    // skipped, giving "<stanza><v>a</v><v>b</v></stanza>".
    for (const QString &line : work.split(QStringLiteral("</p>"))) {
        const QString piece = TrimBlanks(RegExpReplace(line, QStringLiteral("<[^>]*>"), QString(), true));
        if (IsEmptyTextUtf8(piece, false, true))
            continue;
        if (line.contains(QLatin1String("<SPAN id=txtaut>")))
            lines += QStringLiteral("<text-author>") + piece + QStringLiteral("</text-author>");
        else
            lines += verse ? QStringLiteral("<v>") + piece + QStringLiteral("</v>") : QStringLiteral("<p>") + piece + QStringLiteral("</p>");
    }
    return open + lines + close;
}

bool LineWithBrOnly(const QString &text)
{
    // A text with no Break is never a break-only line, even when it is empty.
    if (!text.contains(Fb2Char::Break))
        return false;
    return IsEmptyTextUtf8(QString(text).remove(Fb2Char::Break), false, true);
}

void RemoveEnclosingEmphasis(QString &text)
{
    const qsizetype first = text.indexOf(Fb2Char::ItalicOn);
    const qsizetype last = text.lastIndexOf(Fb2Char::ItalicOff);
    // The italic opening must be at index 0 or 1, and the last italic closing within the last
    // three characters. For example, italic-on, "abc", italic-off has length 5 with the closing at
    // 4 ≥ 2, so it qualifies. All italic marks of the line are then removed, not only the outer
    // pair.
    if (first < 0 || first > 1 || last < 0 || last < text.size() - 3)
        return;
    text.remove(Fb2Char::ItalicOn);
    text.remove(Fb2Char::ItalicOff);
    collapseTrim(text);
}
