/*
 * Builds the HTML of the description page from saved values. Each block is a string of rows, and
 * each row is a read-only label INPUT followed by its field. The field ids (b_, t_, d_ and p_
 * ones) are the ids Fb2DescriptionHead reads back when it writes the XML. Person groups repeat
 * their ids once per person, so the reader pairs values by position. Fb2PageGeometryFor sizes the
 * fields, Fb2BuildDescriptionPieces fills the blocks, and Fb2DescriptionPageHtml joins headers and
 * blocks into the page.
 */
#include "quillery/fb2/Fb2DescriptionPage.h"

#include "quillery/fb2/Fb2DescriptionHead.h"
#include "quillery/fb2/Fb2DescriptionTools.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <cmath>

namespace {

// Label INPUTs have class t for top-level rows and s for sub rows; label() writes its text
// unescaped into the single-quoted VALUE.
const QString TopLabel = QStringLiteral("<INPUT class=t READONLY true VALUE='");
const QString SubLabel = QStringLiteral("<INPUT class=s READONLY true VALUE='");

QString label(const QString &prefix, const QString &text)
{
    return prefix + text + QStringLiteral("'>");
}

// Fb2EscapeXml also turns "'" into "&apos;", so "O'Neil" cannot end the single-quoted VALUE early.
QString valueField(const QString &id, const QString &value)
{
    return QStringLiteral("<INPUT id=") + id + QStringLiteral(" class=v VALUE='") + Fb2EscapeXml(value)
           + QStringLiteral("'>");
}

QString row(const QString &labelHtml, const QString &field)
{
    return QStringLiteral("<DIV>") + labelHtml + field + QStringLiteral("</DIV>");
}

QString fieldRow(const QString &labelText, const QString &id, const QString &value, bool sub = false)
{
    return row(label(sub ? SubLabel : TopLabel, labelText), valueField(id, value));
}

// Sub blocks such as annotation and history get an extra 5px left margin.
QString iconMarkup(const QString &id, bool subBlock)
{
    return QStringLiteral("<IMG id=") + id + QStringLiteral(" src=minus.gif align=left STYLE=\"cursor:hand")
           + (subBlock ? QStringLiteral("; margin-left: 5px\">") : QStringLiteral("\">"));
}

QString groupButtons(const QString &addId, const QString &removeId)
{
    return QStringLiteral("<BUTTON id=") + addId
           + QStringLiteral(" style=\"font: 7pt Small Fonts; width:30px; height:20px\">add</BUTTON><BUTTON id=") + removeId
           + QStringLiteral(" style=\"font: 7pt Small Fonts; width:45px; height:20px\">remove</BUTTON>");
}

// One kind of person group: the anchor id wrapping each group, the input id prefix, and the name
// parts that follow it, with a label for each part paired by index.
struct GroupKind {
    QString anchor;
    QString prefix;
    QStringList parts;
    QStringList labels;
};

// Any kind other than "translator" or "docauthor", "author" included, gives the book-author group.
// Its prefixes and parts match the ids Fb2MakeDescriptionXml reads: three name parts for b_ and
// t_, plus nick and e-mail for d_.
GroupKind groupKind(const QString &kind)
{
    if (kind == QLatin1String("translator"))
        return {QStringLiteral("transauthor"), QStringLiteral("t_"), {"first", "middle", "last"},
                {"first name", "middle name", "last name"}};
    if (kind == QLatin1String("docauthor"))
        return {QStringLiteral("docauthor"), QStringLiteral("d_"), {"first", "middle", "last", "nick", "e-mail"},
                {"first name", "middle name", "last name", "nickname", "e-mail"}};
    return {QStringLiteral("bookauthor"), QStringLiteral("b_"), {"first", "middle", "last"},
            {"first name", "middle name", "last name"}};
}

// Each group is an "<A>" with the kind's anchor id around one row per part, with input ids like
// "t_middle". Missing values read as empty, so an empty list gives a blank group;
// fieldClassAndWidth goes in raw after the id.
QString group(const GroupKind &kind, const QStringList &values, const QString &fieldClassAndWidth)
{
    QString html = QStringLiteral("<A id=") + kind.anchor + u'>';
    for (int i = 0; i < kind.parts.size(); ++i)
        html += row(label(SubLabel, kind.labels[i]), QStringLiteral("<INPUT id=") + kind.prefix + kind.parts[i]
                                                         + fieldClassAndWidth + QStringLiteral(" VALUE='")
                                                         + Fb2EscapeXml(values.value(i)) + QStringLiteral("'>"));
    return html + QStringLiteral("</A>");
}

} // namespace

// usable is (headerWidthTw - scrollBarWidthTw) / twipsPerPixelX; with 9000, 300 and 15 that is 580
// px. That gives pageWidth 570 and inputWidth 570 minus the geometry's default labelWidth, both
// rounded to the nearest integer.
Fb2PageGeometry Fb2PageGeometryFor(double headerWidthTw, double scrollBarWidthTw, double twipsPerPixelX)
{
    Fb2PageGeometry geometry;
    const double usable = (headerWidthTw - scrollBarWidthTw) / twipsPerPixelX;
    geometry.pageWidth = int(std::nearbyint(usable - 10));
    geometry.inputWidth = int(std::nearbyint(usable - geometry.labelWidth - 10));
    return geometry;
}

// A template group, or kind "author", gives one empty group. Otherwise there is one group per row,
// and no rows give an empty string; inputs get class a and the given pixel width.
QString MakeAuthorInputsHtml(const QString &kind, bool templateGroup, const QList<QStringList> &rows, int inputWidth)
{
    const GroupKind k = groupKind(kind);
    const QString width = QStringLiteral(" class=a STYLE=\"WIDTH:") + QString::number(inputWidth) + u'"';
    if (templateGroup || kind == QLatin1String("author"))
        return group(k, {}, width);
    QString html;
    for (const QStringList &values : rows)
        html += group(k, values, width);
    return html;
}

// Preconditions: v.fields holds at least 21 entries, read by fixed index from 0 (genre) to 20
// (isbn), and v.texts at least 3. The annotation with its header is also embedded inside
// titleInfo, and the history with its header inside documentInfo.
Fb2DescriptionPieces Fb2BuildDescriptionPieces(const Fb2PageValues &v, const Fb2PageGeometry &geometry,
                                               const QString &genreDropIcon)
{
    const QStringList &f = v.fields;
    Fb2DescriptionPieces p;
    p.annotationHeader = iconMarkup(QStringLiteral("title_ann"), true) + QStringLiteral("<DIV id=ann_inf>")
                         + label(TopLabel, QStringLiteral("annotation")) + QStringLiteral("</DIV><A id=InsAnnCont></A>");
    // Textarea contents are escaped, so typed markup is kept in the page as text.
    p.annotation = QStringLiteral("<DIV id=ann_cont><TEXTAREA id=b_annot class=ta>") + Fb2EscapeXml(v.texts[0])
                   + QStringLiteral("</TEXTAREA></DIV>");
    p.historyHeader = iconMarkup(QStringLiteral("doc_his"), true) + QStringLiteral("<DIV id=his_inf>")
                      + label(TopLabel, QStringLiteral("document history")) + QStringLiteral("</DIV><A id=InsHisCont></A>");
    p.history = QStringLiteral("<DIV id=his_cont><TEXTAREA id=b_history class=ta>") + Fb2EscapeXml(v.texts[1])
                + QStringLiteral("</TEXTAREA></DIV>");
    p.customInfo = QStringLiteral("<DIV id=cus_inf><TEXTAREA id=c_info class=ta>") + Fb2EscapeXml(v.texts[2])
                   + QStringLiteral("</TEXTAREA></DIV>");

    // Book authors get class v with no width, unlike translators and document authors; there is
    // one group per saved author and none for an empty list.
    const GroupKind bookKind = groupKind(QStringLiteral("author"));
    QString bookAuthors;
    for (const QStringList &author : v.bookAuthors)
        bookAuthors += group(bookKind, author, QStringLiteral(" class=v"));

    // Sized by the geometry, with genreDropIcon as its background, and placed in the same row
    // right after the b_genre input.
    const QString genreButton = QStringLiteral("<BUTTON id=ShowGenreList style=\"width:")
                                + QString::number(geometry.genreButtonWidth)
                                + QStringLiteral("px; height:21px; position:absolute; background-image:url(")
                                + genreDropIcon + QStringLiteral(")\"></BUTTON>");
    // Rows in page order: genre, book authors, title, annotation, keywords, date and its value,
    // languages, sequence name and number, then translators.
    p.titleInfo = QStringLiteral("<DIV id=title_inf>")
                  + row(label(TopLabel, QStringLiteral("genre")),
                        QStringLiteral("<INPUT id=b_genre class=g VALUE='") + Fb2EscapeXml(f[0])
                            + QStringLiteral("'>") + genreButton)
                  + row(label(TopLabel, QStringLiteral("book author")),
                        groupButtons(QStringLiteral("AddBookAuthor"), QStringLiteral("RemoveBookAuthor")))
                  + bookAuthors + QStringLiteral("<DIV id=btitle>") + fieldRow(QStringLiteral("book title"), QStringLiteral("b_title"), f[1])
                  + QStringLiteral("</DIV>") + p.annotationHeader + p.annotation
                  + fieldRow(QStringLiteral("keywords"), QStringLiteral("b_keywords"), f[2])
                  + fieldRow(QStringLiteral("date"), QStringLiteral("b_date"), f[3])
                  + fieldRow(QStringLiteral("value"), QStringLiteral("b_date_val"), f[4], true)
                  + fieldRow(QStringLiteral("language"), QStringLiteral("b_lang"), f[5])
                  + fieldRow(QStringLiteral("scr language"), QStringLiteral("b_lang_orig"), f[6])
                  + row(label(TopLabel, QStringLiteral("sequence")), QString())
                  + fieldRow(QStringLiteral("name"), QStringLiteral("b_seqname"), f[7], true)
                  + fieldRow(QStringLiteral("number"), QStringLiteral("b_seqnum"), f[8], true)
                  + row(label(TopLabel, QStringLiteral("translator")),
                        groupButtons(QStringLiteral("AddTransAuthor"), QStringLiteral("RemoveTransAuthor")))
                  + MakeAuthorInputsHtml(QStringLiteral("translator"), false, v.translators, geometry.inputWidth)
                  + QStringLiteral("<A id=AddTransAuthorBefore></A></DIV>");
    // Document authors first, then program, date, sources, id and version, then the history header
    // and box.
    p.documentInfo = QStringLiteral("<DIV id=doc_inf>")
                     + row(label(TopLabel, QStringLiteral("document author")),
                           groupButtons(QStringLiteral("AddDocAuthor"), QStringLiteral("RemoveDocAuthor")))
                     + MakeAuthorInputsHtml(QStringLiteral("docauthor"), false, v.documentAuthors, geometry.inputWidth)
                     + QStringLiteral("<A id=AddDocAuthorBefore></A>")
                     + fieldRow(QStringLiteral("program used"), QStringLiteral("d_program"), f[9])
                     + fieldRow(QStringLiteral("date"), QStringLiteral("d_date"), f[10])
                     + fieldRow(QStringLiteral("value"), QStringLiteral("d_date_val"), f[11], true)
                     + fieldRow(QStringLiteral("src url"), QStringLiteral("d_src-url"), f[12])
                     + fieldRow(QStringLiteral("src ocr"), QStringLiteral("d_src-ocr"), f[13])
                     + fieldRow(QStringLiteral("id"), QStringLiteral("d_id"), f[14])
                     + fieldRow(QStringLiteral("version"), QStringLiteral("d_version"), f[15]) + p.historyHeader + p.history
                     + QStringLiteral("</DIV>");
    p.publishInfo = QStringLiteral("<DIV id=pub_inf>")
                    + fieldRow(QStringLiteral("book name"), QStringLiteral("p_book-name"), f[16])
                    + fieldRow(QStringLiteral("publisher"), QStringLiteral("p_publisher"), f[17])
                    + fieldRow(QStringLiteral("city"), QStringLiteral("p_city"), f[18])
                    + fieldRow(QStringLiteral("year"), QStringLiteral("p_year"), f[19])
                    + fieldRow(QStringLiteral("isbn"), QStringLiteral("p_isbn"), f[20]) + QStringLiteral("</DIV>");
    // Each top-level header pairs an icon without the sub-block margin with a heading of class ht
    // and an empty anchor.
    p.titleInfoHeader = iconMarkup(QStringLiteral("title_tit"), false)
                        + QStringLiteral("<DIV class=ht>Title Info</DIV><A id=InsInfCont></A>");
    p.documentInfoHeader = iconMarkup(QStringLiteral("title_doc"), false)
                           + QStringLiteral("<DIV class=ht>Document Info<A id=InsDocInfCont></A>");
    p.publishInfoHeader = iconMarkup(QStringLiteral("title_pub"), false)
                          + QStringLiteral("<DIV class=ht>Publish Info<A id=InsPubInfCont></A>");
    p.customInfoHeader = iconMarkup(QStringLiteral("title_cus"), false)
                         + QStringLiteral("<DIV class=ht>Custom Info<A id=InsCusInfCont></A>");
    return p;
}

// The charset tag and the style header built from the geometry come first. The body then has each
// block after its header, in the order title, document, publish, custom.
QString Fb2DescriptionPageHtml(const Fb2DescriptionPieces &p, const Fb2PageGeometry &geometry)
{
    const QString head = Fb2MakeDescriptionHtmlHeader(geometry.labelWidth, 20, 10, QStringLiteral("blue"),
                                                      QStringLiteral("Verdana"), QStringLiteral("8pt"),
                                                      QStringLiteral("normal"), geometry.inputWidth,
                                                      geometry.genreButtonWidth, QStringLiteral("dimgray"),
                                                      geometry.pageWidth);
    return QStringLiteral("<HTML>") + MakeMetaCharsetTag(false, true) + head
           + QStringLiteral("<BODY STYLE=\"font-family:Verdana; font-size:8pt; font-weight:normal; margin-top:2px; "
                            "margin-left:2px; margin-right:2px; margin-bottom:300px; zoom:1;\" text=\"#000000\" "
                            "bgColor=\"#F8F8FF\">\r\n")
           + p.titleInfoHeader + p.titleInfo + p.documentInfoHeader + p.documentInfo + p.publishInfoHeader
           + p.publishInfo + p.customInfoHeader + p.customInfo + QStringLiteral("</BODY></HTML>");
}
