/*
 * Helpers that turn a converted book's HTML into what a reader sees, and check it against the
 * words of the source. VisibleParagraphs moves the author and title headings into `head` and
 * passes both parts through Paragraphs. Paragraphs cuts the page to its body, turns block ends
 * into line breaks, strips tags and decodes references with DecodedReferences. FirstLostWord and
 * PreformattedLinesFault compare word lists from WordsOf against that visible book; each returns
 * an empty string when all is well, or a message naming the first problem. ParagraphCharacters and
 * PreformattedLines pull justified paragraphs and <pre> blocks straight out of the page with
 * regular expressions.
 */
#include "BookTextChecks.h"

#include <QRegularExpression>

namespace {

// The numeric references and the few named ones a book writes, as characters.
QString DecodedReferences(const QString &text)
{
    // Only decimal references match; hexadecimal ones stay as written.
    static const QRegularExpression numeric(QStringLiteral("&#(\\d+);"));
    QString decoded;
    qsizetype from = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += text.mid(from, m.capturedStart() - from);
        const char32_t code = m.captured(1).toUInt();
        decoded += QString::fromUcs4(&code, 1);
        from = m.capturedEnd();
    }
    decoded += text.mid(from);
    decoded.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    decoded.replace(QLatin1String("&lt;"), QLatin1String("<"));
    decoded.replace(QLatin1String("&gt;"), QLatin1String(">"));
    decoded.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // &amp; goes last so that a written "&amp;lt;" ends as the text "&lt;" and not "<". Numeric
    // references are done first for the same reason: "&amp;#65;" never matches and ends as
    // "&#65;".
    decoded.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return decoded;
}

QStringList Paragraphs(QString text)
{
    const qsizetype body = text.indexOf(QLatin1String("<BODY"));
    if (body >= 0)
        text = text.mid(text.indexOf(u'>', body) + 1);
    const qsizetype signature = text.indexOf(QLatin1String("<SPAN id=LWSIGN>"));
    // The signature span and everything after it are dropped.
    if (signature >= 0)
        text.truncate(signature);
    // The non-greedy match ends the contents block at its first </SPAN>.
    static const QRegularExpression contents(QStringLiteral("<SPAN id=BCONTENTS>.*?</SPAN>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    text.remove(contents);
    static const QRegularExpression blockEnd(QStringLiteral("</DIV>|<BR>|</H2>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Block ends become line breaks before the remaining tags are stripped; otherwise neighbouring
    // blocks would run together on one line.
    text.replace(blockEnd, QStringLiteral("\n"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    text.remove(tag);
    const QString decoded = DecodedReferences(text);
    QStringList paragraphs;
    // For example, "<DIV>a<BR>b</DIV><DIV></DIV>" becomes "a\nb\n\n", which gives ["a", "b"];
    // lines that are blank after collapsing are left out.
    for (const QString &line : decoded.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            paragraphs << simple;
    }
    return paragraphs;
}

} // namespace

QStringList ParagraphCharacters(const QByteArray &book)
{
    // Only DIVs whose attributes read exactly align=justify count. Up to four leading &nbsp; are
    // skipped as the paragraph's indent.
    static const QRegularExpression paragraph(QStringLiteral("<DIV align=justify>(?:&nbsp;){0,4}(.*?)</DIV>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList paragraphs;
    for (auto it = paragraph.globalMatch(QString::fromUtf8(book)); it.hasNext();)
        paragraphs << DecodedReferences(it.next().captured(1).remove(tag)).replace(QChar(0xA0), u' ');
    return paragraphs;
}

VisibleBook VisibleParagraphs(const QByteArray &book)
{
    QString text = QString::fromUtf8(book);
    // No DotMatchesEverything here, so a heading whose text spans a line break is not moved into
    // `head`.
    static const QRegularExpression heading(QStringLiteral("<H2 id=Book(Author|Title)[^>]*>.*?</H2>"));
    QString head;
    for (auto it = heading.globalMatch(text); it.hasNext();)
        head += it.next().captured(0) + QStringLiteral("\n");
    text.remove(heading);
    // Each heading ends in </H2>, which Paragraphs turns into a line end, so each heading becomes
    // one entry of `head`.
    return {Paragraphs(QStringLiteral("<BODY>") + head), Paragraphs(text)};
}

QStringList WordsOf(const QString &text)
{
    QStringList words;
    QString word;
    // Any other character ends a word, so "don't" gives "don" and "t".
    for (QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

QString FirstLostWord(const QStringList &input, const VisibleBook &book)
{
    // The author and title headings are lines of the text moved to the top.
    QStringList rest = input;
    // Each heading's words must appear as one consecutive run of the input; the first such run is
    // taken out before the body is compared.
    for (const QString &heading : book.head) {
        const QStringList words = WordsOf(heading);
        qsizetype at = -1;
        // A heading with no words matches at 0 and takes nothing out.
        for (qsizetype i = 0; at < 0 && i + words.size() <= rest.size(); ++i) {
            if (rest.mid(i, words.size()) == words)
                at = i;
        }
        if (at < 0)
            return heading + QStringLiteral(" (heading not in the text)");
        rest.remove(at, words.size());
    }
    const QStringList output = WordsOf(book.body.join(u' '));
    qsizetype at = 0;
    // Words are matched in order, each searched after the previous match. For input [a, b, c] and
    // output [a, x, c, b], a is found at 0 and b at 3, but c is not found after 4, so c is
    // reported lost.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const qsizetype found = output.indexOf(rest.at(i), at);
        if (found < 0)
            return rest.mid(qMax<qsizetype>(0, i - 3), 7).join(u' ') + QStringLiteral(" (lost: ") + rest.at(i)
                + QStringLiteral(")");
        at = found + 1;
    }
    return QString();
}

std::string Joined(const VisibleBook &book)
{
    return (book.head + book.body).join(QStringLiteral(" | ")).toStdString();
}

QStringList PreformattedLines(const QByteArray &page)
{
    // The expression is case-sensitive, so only lower-case <pre> blocks are read.
    static const QRegularExpression block(QStringLiteral("<pre[^>]*>(.*?)</pre>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList lines;
    for (auto it = block.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
        for (const QString &line : it.next().captured(1).split(u'\n')) {
            if (!line.simplified().isEmpty())
                lines << line.simplified();
        }
    }
    return lines;
}

QString PreformattedLinesFault(const QStringList &lines, const QByteArray &book)
{
    // Compared by their words, as the book's typography changes dashes and
    // dots; a line of no word ("{") as it stands.
    const auto words = [](const QString &text) {
        const QString joined = WordsOf(text).join(u' ');
        return joined.isEmpty() ? text.simplified() : joined;
    };
    const VisibleBook visible = VisibleParagraphs(book);
    static const QRegularExpression part(QStringLiteral("<SPAN id=(?:title|subtitle)>.*?</SPAN>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList headings = visible.head;
    // Each part title or subtitle span is reduced to its visible text and joined into one heading.
    for (auto it = part.globalMatch(QString::fromUtf8(book)); it.hasNext();)
        headings << VisibleParagraphs(it.next().captured(0).toUtf8()).body.join(u' ');
    for (const QString &heading : headings) {
        for (const QString &line : lines) {
            // Padding with blanks makes containment match whole words only: " ab " does not
            // contain " a ".
            const QString h = u' ' + words(heading) + u' ', l = u' ' + words(line) + u' ';
            if (h.contains(l) || l.contains(h))
                return QStringLiteral("a heading holds a preformatted line: ") + heading;
        }
    }
    QStringList paragraphs;
    for (const QString &paragraph : visible.body)
        paragraphs << words(paragraph);
    qsizetype at = 0;
    for (const QString &line : lines) {
        // A line must equal the words of a whole paragraph, found after the previous line's match.
        const qsizetype found = paragraphs.indexOf(words(line), at);
        if (found < 0)
            return QStringLiteral("not a paragraph of its own, or out of order: ") + line;
        at = found + 1;
    }
    return QString();
}
