/*
 * Builds the book's "<description>" XML from the HTML blocks of the description page. Each block
 * is loaded into a BlockFields document and read by element id. A person group repeats the same
 * ids once per person, so people() pairs the n-th first, middle and last values into the n-th
 * person. Values pass through cleaned() before element() puts them on an indented line, and the
 * sections are joined. Line ends are then collapsed and re-added around the section tags to settle
 * the layout.
 */
#include "quillery/fb2/Fb2DescriptionHead.h"

#include "platform/web/HtmlDocument.h"
#include "quillery/fb2/Fb2DescriptionPage.h"
#include "quillery/import/PictureService.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/StringOperations.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Every line written ends in this CR LF pair, and the cleaning steps match only this pair, so a
// lone "\n" inside a value survives cleaned().
const QString HeadLineEnd = QStringLiteral("\r\n");


// The fields of one block, by id, in page order.
class BlockFields
{
public:
    explicit BlockFields(const QString &html)
    {
        document.loadHtml(QStringLiteral("<HTML><BODY>") + html + QStringLiteral("</BODY></HTML>"));
    }
    QStringList all(const QString &id) const
    {
        QStringList values;
        const ElementCollection found = document.getElementsByName(id);
        for (int i = 0; i < found.length(); ++i)
            values += found.item(i).value();
        return values;
    }
    QString first(const QString &id) const { return all(id).value(0); }

private:
    HtmlDocument document;
};

// Takes its argument by value, so the removals work on a copy; tabs, CR, LF, spaces and U+00A0
// count as blank, so " \t" plus a no-break space is empty while "a b" is not.
bool isEmptyValue(QString text)
{
    text.remove(u'\t').remove(u'\r').remove(u'\n').remove(u' ').remove(QChar(0xA0));
    return text.isEmpty();
}

// Runs of two or more spaces become one, so "a   b" gives "a b"; tabs stay.
void collapseBlanks(QString &text)
{
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    text.replace(blanks, QStringLiteral(" "));
}

// Two or more CR LF pairs in a row become one, so "x\r\n\r\n\r\ny" gives "x\r\ny" and no blank
// line is left.
void collapseLineEnds(QString &text)
{
    static const QRegularExpression lineEnds(QStringLiteral("(\r\n){2,}"));
    text.replace(lineEnds, HeadLineEnd);
}

// The comma-separated parts of the genre field that hold more than blanks.
QStringList genresOf(const BlockFields &title)
{
    // Splits on commas without trimming and drops blank parts: "sf, ,detective" gives "sf" and
    // "detective", while "sf, detective" keeps " detective", which cleaned() trims when written.
    QStringList genres = title.first(QStringLiteral("b_genre")).split(u',');
    genres.removeIf(isEmptyValue);
    return genres;
}

QString cleaned(QString value)
{
    value.replace(HeadLineEnd, QStringLiteral(" "));
    return Fb2EscapeXml(value.trimmed());
}

QString element(const QString &indent, const QString &name, const QString &value)
{
    return HeadLineEnd + indent + u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>';
}

// The lines of one person; `always` names the parts written even when empty.
QString person(const QString &wrapper, const QStringList &names, const QStringList &values, const QStringList &always)
{
    QString lines;
    // Names and values pair by index; a missing value reads as empty, so an empty values list
    // writes only the parts in `always`.
    for (int i = 0; i < names.size(); ++i) {
        const QString value = values.value(i);
        if (always.contains(names[i]) || !isEmptyValue(value))
            lines += element(QStringLiteral("    "), names[i], cleaned(value));
    }
    // A person with nothing to write gives no wrapper at all, not an empty element.
    if (lines.isEmpty())
        return {};
    return HeadLineEnd + QStringLiteral("  <") + wrapper + u'>' + lines + HeadLineEnd + QStringLiteral("  </") + wrapper + u'>';
}

// Reads one column per id (prefix plus part, as "t_first") and zips the columns by index, so the
// i-th value of each makes the i-th person. The first column's length sets how many people are
// tried, and a shorter later column reads as empty.
QString people(const BlockFields &block, const QString &prefix, const QStringList &parts, const QStringList &names,
               const QString &wrapper, const QStringList &always)
{
    QList<QStringList> columns;
    for (const QString &part : parts)
        columns += block.all(prefix + part);
    QString out;
    for (int i = 0; i < columns[0].size(); ++i) {
        QStringList values;
        for (const QStringList &column : columns)
            values += column.value(i);
        out += person(wrapper, names, values, always);
    }
    return out;
}

// The schema asks title-info and document-info for an author each: with none
// on the page, one is written with empty names.
QString authors(const BlockFields &block, const QString &prefix, const QStringList &parts, const QStringList &names)
{
    const QString wrapper = QStringLiteral("author");
    const QStringList always {QStringLiteral("first-name"), QStringLiteral("last-name")};
    const QString written = people(block, prefix, parts, names, wrapper, always);
    // With first-name and last-name always written, people() never drops a person, so `written` is
    // empty only when the first column has no values; then one author with empty names is written.
    return written.isEmpty() ? person(wrapper, names, {}, always) : written;
}

QString date(const QString &text, const QString &value)
{
    // A blank machine value gives plain "<date>text</date>"; otherwise it goes into the value
    // attribute.
    if (isEmptyValue(value))
        return HeadLineEnd + QStringLiteral("  <date>") + cleaned(text) + QStringLiteral("</date>");
    return HeadLineEnd + QStringLiteral("  <date value=\"") + cleaned(value) + QStringLiteral("\">") + cleaned(text)
           + QStringLiteral("</date>");
}

// Paragraph text of a text box: one "<p>" when the user typed none.
QString paragraphs(QString text, const QString &tagName)
{
    // Strips opening and closing tags whose name starts with tagName, then turns every line end
    // into a space and collapses and trims the blanks.
    text = RegExpReplace(text, u'<' + tagName + QStringLiteral("[^>]*>"), QString(), false);
    text = RegExpReplace(text, QStringLiteral("</") + tagName + QStringLiteral("[^>]*>"), QString(), false);
    text.replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
    text.replace(HeadLineEnd, QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    collapseBlanks(text);
    text = text.trimmed();
    // Text with no "<p" becomes one paragraph, with stray "</p>" turned into spaces first:
    // "one\r\ntwo</p>" gives "<p>one two</p>". Text that already holds paragraphs keeps them.
    if (!text.contains(QLatin1String("<p"))) {
        text.replace(QLatin1String("</p>"), QLatin1String(" "));
        collapseBlanks(text);
        text = QStringLiteral("<p>") + text.trimmed() + QStringLiteral("</p>");
    }
    TidyFb2InlineTags(text);
    return text;
}

// A bare "&" of typed markup becomes "&amp;"; references stay.
QString escapeBareAmpersands(const QString &text)
{
    // Matches an "&" that does not start a letter-or-digit reference with an optional "#": "a & b
    // &amp; &#160;" gives "a &amp; b &amp; &#160;".
    static const QRegularExpression bare(QStringLiteral("&(?!#?[A-Za-z0-9]+;)"));
    QString out = text;
    out.replace(bare, QStringLiteral("&amp;"));
    return out;
}

QString annotationXml(const QString &value)
{
    QString text = paragraphs(escapeBareAmpersands(value), QStringLiteral("annotation"));
    // Each paragraph goes on its own line with a one-space indent; collapseLineEnds removes the
    // doubled breaks where one paragraph's end meets the next one's start.
    text.replace(QLatin1String("<p"), HeadLineEnd + QStringLiteral(" <p"));
    text.replace(QLatin1String("</p>"), QStringLiteral("</p>") + HeadLineEnd);
    collapseLineEnds(text);
    return HeadLineEnd + QStringLiteral("  <annotation>") + HeadLineEnd + text.trimmed() + HeadLineEnd + QStringLiteral("  </annotation>");
}

QString historyXml(QString value)
{
    // Angle brackets are swapped for other characters before escaping, so the escaped text holds
    // no "<p". paragraphs() therefore always wraps the whole history in a single "<p>", and typed
    // markup shows as text.
    value.replace(u'<', QChar(0x2039)).replace(u'>', QChar(0x203A));
    QString text = paragraphs(Fb2EscapeXml(value), QStringLiteral("history"));
    text.replace(QLatin1String("<p"), HeadLineEnd + QStringLiteral(" <p"));
    text.replace(QLatin1String("</p>"), QStringLiteral(" </p>") + HeadLineEnd);
    collapseLineEnds(text);
    return HeadLineEnd + QStringLiteral("  <history>") + HeadLineEnd + QStringLiteral("  ") + text.trimmed() + HeadLineEnd
           + QStringLiteral("  </history>");
}

// An empty section is "<name></name>" with no line end. A filled one starts with its text, which
// begins with a line end from element(), and ends with the closing tag and a line end.
QString section(const QString &name, QString text)
{
    collapseLineEnds(text);
    if (text.isEmpty())
        return u'<' + name + QStringLiteral("></") + name + u'>';
    return u'<' + name + u'>' + text + HeadLineEnd + QStringLiteral("</") + name + u'>' + HeadLineEnd;
}

} // namespace

// "A&B's" gives "A&amp;B&apos;s"; every other character is copied as is.
QString Fb2EscapeXml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList Fb2DescriptionGenres(const Fb2DescriptionPieces &pieces)
{
    return genresOf(BlockFields(pieces.titleInfo));
}

// Title-info is written in a fixed order: genres, authors, book-title, annotation, keywords, date,
// cover, lang, src-lang, translators, then sequence.
QString Fb2MakeDescriptionXml(const Fb2DescriptionPieces &pieces, const QString &coverPictureFile)
{
    const QStringList nameParts{QStringLiteral("first"), QStringLiteral("middle"), QStringLiteral("last")};
    const QStringList nameElements{QStringLiteral("first-name"), QStringLiteral("middle-name"), QStringLiteral("last-name")};

    const BlockFields title(pieces.titleInfo);
    QString titleText;
    for (const QString &genre : genresOf(title))
        titleText += element(QStringLiteral("    "), QStringLiteral("genre"), cleaned(genre));
    titleText += authors(title, QStringLiteral("b_"), nameParts, nameElements);
    titleText += element(QStringLiteral("  "), QStringLiteral("book-title"), cleaned(title.first(QStringLiteral("b_title"))));
    const QString annotation = BlockFields(pieces.annotation).first(QStringLiteral("b_annot"));
    if (!isEmptyValue(annotation))
        titleText += annotationXml(annotation);
    const auto optional = [](const BlockFields &block, const char *id, const char *name) {
        const QString value = block.first(QLatin1String(id));
        return isEmptyValue(value) ? QString() : element(QStringLiteral("  "), QLatin1String(name), cleaned(value));
    };
    titleText += optional(title, "b_keywords", "keywords");
    // Written even when both date fields are blank, as "<date></date>".
    titleText += date(title.first(QStringLiteral("b_date")), title.first(QStringLiteral("b_date_val")));
    // The link only for a cover that is written as a binary: a file that does
    // not decode as a picture gets none, and no link may point at nothing.
    if (!coverPictureFile.isEmpty() && !MakeFb2CoverImage(coverPictureFile).isEmpty()) {
        // Only a "jpg" suffix, in any case, links cover.jpg; every other suffix links cover.png.
        const bool jpg = QFileInfo(coverPictureFile).suffix().toLower() == QLatin1String("jpg");
        titleText += HeadLineEnd + QStringLiteral("  <coverpage><image l:href=\"#") + (jpg ? "cover.jpg" : "cover.png")
                     + QStringLiteral("\"/></coverpage>");
    }
    titleText += optional(title, "b_lang", "lang");
    titleText += optional(title, "b_lang_orig", "src-lang");
    // Translators have no always-written parts, so a translator with all names blank writes
    // nothing, and having no translator is allowed.
    titleText += people(title, QStringLiteral("t_"), nameParts, nameElements, QStringLiteral("translator"), {});
    const QString sequenceName = title.first(QStringLiteral("b_seqname"));
    if (!isEmptyValue(sequenceName)) {
        // The sequence needs a name; the number attribute is added only when it is not blank
        // either.
        titleText += HeadLineEnd + QStringLiteral("  <sequence name=\"") + cleaned(sequenceName) + u'"';
        const QString number = title.first(QStringLiteral("b_seqnum"));
        if (!isEmptyValue(number))
            titleText += QStringLiteral(" number=\"") + cleaned(number) + u'"';
        titleText += QStringLiteral("/>");
    }

    const BlockFields document(pieces.documentInfo);
    QString documentText = authors(document, QStringLiteral("d_"),
                                   {QStringLiteral("first"), QStringLiteral("middle"), QStringLiteral("last"),
                                    QStringLiteral("nick"), QStringLiteral("e-mail")},
                                   {QStringLiteral("first-name"), QStringLiteral("middle-name"), QStringLiteral("last-name"),
                                    QStringLiteral("nickname"), QStringLiteral("email")});
    documentText += element(QStringLiteral("  "), QStringLiteral("program-used"), cleaned(document.first(QStringLiteral("d_program"))));
    documentText += date(document.first(QStringLiteral("d_date")), document.first(QStringLiteral("d_date_val")));
    documentText += element(QStringLiteral("  "), QStringLiteral("src-url"), cleaned(document.first(QStringLiteral("d_src-url"))));
    documentText += element(QStringLiteral("  "), QStringLiteral("src-ocr"), cleaned(document.first(QStringLiteral("d_src-ocr"))));
    // Escaped but not passed through cleaned(), so the id keeps its surrounding blanks and line
    // ends.
    documentText += element(QStringLiteral("  "), QStringLiteral("id"), Fb2EscapeXml(document.first(QStringLiteral("d_id"))));
    QString version = cleaned(document.first(QStringLiteral("d_version")));
    // cleaned() has already trimmed the version, so a version of only spaces also becomes "1.0".
    documentText += element(QStringLiteral("  "), QStringLiteral("version"), version.isEmpty() ? QStringLiteral("1.0") : version);
    const QString history = BlockFields(pieces.history).first(QStringLiteral("b_history"));
    if (!isEmptyValue(history))
        documentText += historyXml(history);

    const BlockFields publish(pieces.publishInfo);
    QString publishText = optional(publish, "p_book-name", "book-name") + optional(publish, "p_publisher", "publisher")
                          + optional(publish, "p_city", "city") + optional(publish, "p_year", "year")
                          + optional(publish, "p_isbn", "isbn");

    // Custom info ends as one line of plain text: references and tags become spaces, line ends
    // become spaces, and spaces collapse. "a&nbsp;<b>b</b>" gives "a  b " and then "a b" after
    // trimming.
    QString custom = BlockFields(pieces.customInfo).first(QStringLiteral("c_info"));
    custom = RegExpReplace(custom, QStringLiteral("&[^;]*;"), QStringLiteral(" "), true);
    custom = RegExpReplace(custom, QStringLiteral("<[^>]*>"), QStringLiteral(" "), true);
    custom.replace(HeadLineEnd, QStringLiteral(" "));
    collapseBlanks(custom);
    custom = Fb2EscapeXml(custom.trimmed());

    QString text = section(QStringLiteral("title-info"), titleText) + section(QStringLiteral("document-info"), documentText)
                   + section(QStringLiteral("publish-info"), publishText);
    if (!custom.isEmpty())
        text += QStringLiteral("<custom-info info-type=\"general\">") + custom + HeadLineEnd + QStringLiteral("</custom-info>") + HeadLineEnd;
    // Drops empty paragraphs left in the annotation or history.
    text.remove(QStringLiteral("<p></p>"));
    text = QStringLiteral("<description>") + HeadLineEnd + text + QStringLiteral("</description>") + HeadLineEnd;
    collapseLineEnds(text);
    // A line end is added after each section tag; the second collapse removes the doubles this
    // makes where a line end already followed, as after "<description>".
    for (const char *end : {"<description>", "</title-info>", "</document-info>", "</publish-info>", "</custom-info>"})
        text.replace(QLatin1String(end), QLatin1String(end) + HeadLineEnd);
    collapseLineEnds(text);
    return text;
}
