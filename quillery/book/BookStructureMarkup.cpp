/*
 * Builds each element of the book's HTML dialect as an exact string from the shared ids and start
 * strings. Small private wrappers (a colour FONT, an id-carrying SPAN, a centred H2, a centred
 * bold DIV) make up the public builders. Each element therefore comes out in a single spelling
 * that string searches can match. Only attribute values are quoted; text arguments go in
 * unchanged.
 */
#include "quillery/book/BookStructureMarkup.h"

#include "quillery/core/SectionMarks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QString>
#include <QStringList>

namespace BookMarkup {

namespace {

// A colour wrapper around `content`.
QString Colored(const QString &color, const QString &content)
{
    return QStringLiteral("<FONT color=") + color + u'>' + content + QStringLiteral("</FONT>");
}

QString Span(const QString &id, const QString &content)
{
    return QStringLiteral("<SPAN id=") + id + u'>' + content + QStringLiteral("</SPAN>");
}

// An H2 with the given id, centred, its text inside the colour's FONT and, when bold, inside B:
// the form of the book's author and title headings.
QString Heading(const QString &id, const QString &color, const QString &text, bool bold)
{
    const QString inner = bold ? QStringLiteral("<B>") + text + QStringLiteral("</B>") : text;
    return QStringLiteral("<H2 id=") + id + QStringLiteral(" align=center>") + Colored(color, inner)
        + QStringLiteral("</H2>");
}

QString CenteredBold(const QString &color, const QString &text)
{
    return CenteredStart + Colored(color, QStringLiteral("<B>") + text + QStringLiteral("</B>"))
        + QStringLiteral("</DIV>");
}

// An attribute value as the browser writes it: bare when simple, else quoted.
QString AttributeValue(const QString &value)
{
    // Simple means non-empty and made only of letters, digits, "_", "-" and ".": a.png stays bare,
    // while pics/a b.png comes back in double quotes, and an empty value becomes a pair of quotes.
    bool simple = !value.isEmpty();
    for (const QChar c : value)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            simple = false;
    if (simple)
        return value;
    QString quoted = value;
    // "&" is escaped before the quote, so the "&" of "&quot;" is not escaped a second time.
    quoted.replace(u'&', QLatin1String("&amp;")).replace(u'"', QLatin1String("&quot;"));
    return u'"' + quoted + u'"';
}

} // namespace

QStringList CanonicalStartTags()
{
    return {ContentsStart,   BookAuthorStart, BookTitleStart, TitleStart, FormerTitleStart,
            SubtitleStart,   EpigraphStart,   CiteStart,      VerseStart, TextAuthorStart,
            AnnotationStart, NoteBlockStart,  SignatureStart};
}

QStringList ContainerIds()
{
    return {EpigraphId,  VerseId,    TextAuthorId,     AnnotationId, CiteId,
            SignatureId, ContentsId, Fb2DescriptionId, NoteBlockId};
}

QString Paragraph(const QString &text)
{
    // The indent is read from the global ParagraphIndent at the moment of the call.
    return ParagraphStart + ParagraphIndent + text + QStringLiteral("</DIV>");
}

QString DialogueParagraph(const QString &text)
{
    return Paragraph(QStringLiteral("-&nbsp;") + text);
}

QString CenteredLine(const QString &text)
{
    return CenteredStart + text + QStringLiteral("</DIV>");
}

QString PictureLine(const QString &picturePath)
{
    return CenteredLine(QStringLiteral("<IMG src=") + AttributeValue(picturePath) + u'>');
}

QString BookAuthorHeading(const QString &text, bool bold)
{
    return Heading(BookAuthorId, BookAuthorColor, text, bold);
}

QString BookTitleHeading(const QString &text, bool bold)
{
    return Heading(BookTitleId, BookTitleColor, text, bold);
}

QString Title(const QString &text)
{
    return Span(TitleId, CenteredBold(TitleColor, text));
}

QString FormerTitle(const QString &text)
{
    return Span(FormerTitleId, CenteredBold(TitleColor, text));
}

QString Subtitle(const QString &text)
{
    return Span(SubtitleId, CenteredBold(SubtitleColor, text));
}

QString Epigraph(const QString &paragraphs, const QString &textAuthor)
{
    return Span(EpigraphId,
                QStringLiteral("<I>") + Colored(EpigraphColor, paragraphs + textAuthor) + QStringLiteral("</I>"));
}

QString Verse(const QString &lines, const QString &textAuthor)
{
    return Span(VerseId, QStringLiteral("<I>") + Colored(VerseColor, lines + textAuthor) + QStringLiteral("</I>"));
}

QString Cite(const QString &paragraphs, const QString &textAuthor)
{
    return Span(CiteId, Colored(CiteColor, paragraphs + textAuthor));
}

QString TextAuthor(const QString &text)
{
    return Span(TextAuthorId, Colored(TextAuthorColor, Paragraph(text)));
}

QString Annotation(const QString &paragraphs)
{
    return Span(AnnotationId, Colored(AnnotationColor, paragraphs));
}

QString NoteBlock(const QString &notes)
{
    return EmptyLine + Span(NoteBlockId, Colored(ExtraElementColor, notes));
}

QString ContentsEntry(int number, const QString &caption)
{
    const QString n = QString::number(number);
    // The link id and the href share the number: for 3 the id is LinkIdPrefix plus 3 and the href
    // points at NoteIdPrefix plus 3, the name ChapterAnchor(3) writes.
    return ParagraphStart + QStringLiteral("<A id=") + LinkIdPrefix + n + QStringLiteral(" href=\"#") + NoteIdPrefix + n
        + QStringLiteral("\">") + caption + QStringLiteral("</A></DIV>");
}

QString Contents(const QString &heading, const QString &entries)
{
    // The heading is centred and bold, followed by an empty line and the entries; another empty
    // line follows the closing SPAN.
    return Span(ContentsId,
                CenteredStart + QStringLiteral("<B>") + heading + QStringLiteral("</B></DIV>") + EmptyLine + entries)
        + EmptyLine;
}

QString ChapterAnchor(int number)
{
    const QString n = QString::number(number);
    // Carries an id (BookmarkIdPrefix) and a name (NoteIdPrefix) with the same number; the name is
    // what ContentsEntry links to.
    return QStringLiteral("<A id=") + BookmarkIdPrefix + n + QStringLiteral(" name=") + NoteIdPrefix + n
        + QStringLiteral("></A>");
}

QString LastParagraph()
{
    return QStringLiteral("<DIV id=LastPar align=justify>") + ParagraphIndent + QStringLiteral("</DIV>");
}

QString FirstParagraph()
{
    return QStringLiteral("<DIV id=FirstPar align=justify>") + ParagraphIndent
        + QStringLiteral("Start to type here</DIV>");
}

QString VisibleSectionMark(int level, bool isEnd)
{
    QString color = QStringLiteral("#FF0000");
    int indent = 0;
    // A negative level keeps red and no indent; level 2 gives a 10-pixel indent and the colour at
    // index 2, and a level past SectionLevelColorsMax falls back to index 0.
    if (level >= 0) {
        indent = 5 * level;
        color = SectionLevelColors.value(level > SectionLevelColorsMax ? 0 : level);
    }
    // The word section between single angle quotation marks (U+2039, U+203A), with "/" before it
    // for an end mark, then the level.
    const QString text = QChar(0x2039) + (isEnd ? QStringLiteral("/section") : QStringLiteral("section"))
        + QChar(0x203A) + QStringLiteral(" level: ") + QString::number(level);
    return (isEnd ? SectionEndMarkOpenHtml : SectionMarkOpenHtml) + QString::number(indent) + SectionMarkColorPart
        + color + SectionMarkBackPart + text + SectionMarkCloseHtml;
}

QString Fb2Description(const QString &descriptionHtml)
{
    return Fb2DescriptionStart + descriptionHtml + QStringLiteral("</SPAN>");
}

} // namespace BookMarkup
