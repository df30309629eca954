#include "quillery/editor/ElementConverters.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/text/TextFunctions.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The plain text of each line of `html`: block ends and line breaks end a
// line, tags and non-breaking spaces become blanks; empty lines are dropped.
QStringList PlainLines(const QString &html)
{
    static const QRegularExpression lineEnd(QStringLiteral("</(DIV|P|H2)>|<BR[^>]*>|\r\n"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList lines;
    for (QString line : QString(html).replace(lineEnd, QStringLiteral("\n")).split(u'\n')) {
        line.replace(tag, QStringLiteral(" ")).replace(QLatin1String("&nbsp;"), QLatin1String(" "));
        line = CollapseRepeated(line, QStringLiteral(" "), QString(), true).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString PlainText(const QString &html)
{
    return PlainLines(html).join(u' ');
}

QString Paragraphs(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += BookMarkup::Paragraph(line);
    return out;
}

} // namespace

void FormatAsBookAuthor(QString &html)
{
    html = BookMarkup::BookAuthorHeading(PlainText(html));
}

void FormatAsBookTitle(QString &html)
{
    html = BookMarkup::BookTitleHeading(PlainText(html));
}

void FormatAsTitle(QString &html)
{
    const QString text = PlainText(html);
    html = text.isEmpty() ? QString() : BookMarkup::Title(text);
}

void FormatAsSubtitle(QString &html)
{
    const QString text = PlainText(html);
    html = text.isEmpty() ? QString() : BookMarkup::Subtitle(text);
}

void FormatAsParagraph(QString &html)
{
    html = BookMarkup::Paragraph(PlainText(html));
}

void FormatAsParagraphKeepStyles(QString &html)
{
    FormatAsParagraph(html);
}

void FormatAsManyParagraphs(QString &html)
{
    html = Paragraphs(PlainLines(html));
}

void FormatAsEpigraph(QString &html, bool)
{
    html = BookMarkup::Epigraph(Paragraphs(PlainLines(html)));
}

void FormatAsEpigraphWithTextAuthor(QString &html, bool)
{
    QStringList lines = PlainLines(html);
    const QString author = lines.isEmpty() ? QString() : BookMarkup::TextAuthor(lines.takeLast());
    html = BookMarkup::Epigraph(Paragraphs(lines), author);
}

void FormatAsVerse(QString &html, bool)
{
    html = BookMarkup::Verse(Paragraphs(PlainLines(html)));
}

void FormatAsTextAuthor(QString &html, bool)
{
    html = BookMarkup::TextAuthor(PlainText(html));
}

void FormatAsAnnotation(QString &html, bool)
{
    html = BookMarkup::Annotation(Paragraphs(PlainLines(html)));
}

void FormatAsCite(QString &html, bool)
{
    html = BookMarkup::Cite(Paragraphs(PlainLines(html)));
}

void FormatAsAlignedDivision(QString &html, const QString &alignment, bool)
{
    static const QRegularExpression blockStart(QStringLiteral("<(DIV|H2|P)(\\s[^>]*)?>"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("</(DIV|H2|P)>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spanTag(QStringLiteral("</?SPAN[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QString start = alignment == QLatin1String("right")    ? QStringLiteral("<DIV align=right>")
                          : alignment == QLatin1String("center") ? QStringLiteral("<DIV align=center>")
                                                                 : QStringLiteral("<DIV>");
    html.remove(spanTag);
    if (!html.contains(blockStart)) {
        html = start + html + QStringLiteral("</DIV>");
        return;
    }
    html.replace(blockStart, start).replace(blockEnd, QStringLiteral("</DIV>"));
}

void ReapplyElementFormat(QString &html, const QString &elementOuterHtml)
{
    const auto has = [&](const char *text) { return elementOuterHtml.contains(QLatin1String(text)); };
    if (has("<H2") && has("id=BookAuthor"))
        FormatAsBookAuthor(html);
    else if (has("<H2"))
        FormatAsBookTitle(html);
    else if (has("<SPAN id=title"))
        FormatAsTitle(html);
    else if (has("<SPAN id=subtitle"))
        FormatAsSubtitle(html);
    else if (has("<SPAN id=epigraph"))
        FormatAsEpigraph(html, false);
    else if (has("<SPAN id=verse"))
        FormatAsVerse(html, false);
    else if (has("<SPAN id=txtaut"))
        FormatAsTextAuthor(html, false);
    else if (has("<SPAN id=cite"))
        FormatAsCite(html, false);
    else
        FormatAsParagraph(html);
}
