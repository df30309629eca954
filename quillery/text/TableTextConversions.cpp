/*
 * Rewrites HTML tables as paragraph markup by string passes. TableHtmlToParagraphs turns one
 * table's rows into the control characters 1 and 2, each cell start into one "&nbsp;" and other
 * tags into blanks, then collapses and trims and makes the marks an indented justified DIV.
 * TablesToTextHtml blanks kept breaks inside tables before it drops table, body and cell tags and
 * turns captions and rows into such DIVs.
 */
#include "quillery/text/TableTextConversions.h"

#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

namespace {

const QString Paragraph = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
const QString Nbsp = QStringLiteral("&nbsp;");
const QString Blank = QStringLiteral(" ");
const QString KeepBr = QStringLiteral("<BR id=KeepBr>");

void Collapse(QString &text, const QString &unit)
{
    CollapseRepeated(text, unit, QString(), true);
}

void CollapseAndTrim(QString &text, const QString &unit)
{
    Collapse(text, unit);
    // trimmed() drops white space characters only; a leading or trailing "&nbsp;" entity stays.
    text = text.trimmed();
}

// Blanks and "&nbsp;" at the row marks go.
void TrimRowEnds(QString &text, QChar rowStart, QChar rowEnd)
{
    text.replace(QString(rowStart) + Blank, QString(rowStart));
    text.replace(QString(rowStart) + Nbsp, QString(rowStart));
    // Each replacement is one pass, so with two blanks after a row mark one is left; it therefore
    // runs after collapsing.
    text.replace(Blank + rowEnd, QString(rowEnd));
}

// Kept line breaks between each "<TABLE" and its own "</TABLE>" become blanks.
void BlankKeptBreaksInTables(QString &html)
{
    static const QString open = QStringLiteral("<TABLE");
    static const QString close = QStringLiteral("</TABLE>");
    QString out;
    out.reserve(html.size());
    int depth = 0;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype next = html.indexOf(u'<', at);
        if (next < 0) {
            out += QStringView(html).mid(at);
            break;
        }
        out += QStringView(html).mid(at, next - at);
        const QStringView rest = QStringView(html).mid(next);
        if (rest.startsWith(open)) {
            ++depth;
        } else if (rest.startsWith(close)) {
            depth = std::max(0, depth - 1);
        } else if (depth > 0 && rest.startsWith(KeepBr)) {
            out += Blank;
            at = next + KeepBr.size();
            continue;
        }
        // Any other "<" is copied alone and the scan goes on after it, so the rest of that tag is
        // copied as text.
        out += u'<';
        at = next + 1;
    }
    html = out;
}

} // namespace

void TableHtmlToParagraphs(QString &html)
{
    const QChar rowStart(1), rowEnd(2);
    // A break after a blank gives no second blank; other breaks vanish and join their neighbours.
    html.replace(Blank + CrLf, Blank);
    html.remove(CrLf);
    html.replace(KeepBr, Blank);
    html.replace(Nbsp, Blank);
    html.replace(QChar(0xA0), QChar(u' '));
    CollapseAndTrim(html, Blank);
    html.remove(rowStart);
    html.remove(rowEnd);
    html = RegExpReplace(html, QStringLiteral("<TR[^>]*>"), QString(rowStart), true);
    html.replace(QStringLiteral("</TR>"), QString(rowEnd));
    // Each cell opens with one "&nbsp;", which joins cells: "<TR><TD>a</TD><TD>b</TD></TR>"
    // becomes row mark, "&nbsp;a &nbsp;b ", row end, and after the trims below only "a&nbsp;b"
    // lies between the marks.
    html = RegExpReplace(html, QStringLiteral("<TD[^>]*>"), Nbsp, true);
    html = RegExpReplace(html, QStringLiteral("<[^>]*>"), Blank, true);
    CollapseAndTrim(html, Nbsp);
    TrimRowEnds(html, rowStart, rowEnd);
    html.replace(Nbsp + Blank, Nbsp);
    html.replace(Blank + Nbsp, Nbsp);
    // Turning blanks into "&nbsp;" can make new runs and new entities at row edges, so collapse
    // and trim run again.
    CollapseAndTrim(html, Nbsp);
    TrimRowEnds(html, rowStart, rowEnd);
    html.replace(rowStart, Paragraph);
    html.replace(QString(rowEnd), QStringLiteral("</DIV>"));
    if (NbspVisible)
        html.replace(Nbsp, NbspMark);
}

void TablesToTextHtml(QString &html)
{
    // Must come before the tag removal, which takes away the "<TABLE" tags the depth count needs.
    BlankKeptBreaksInTables(html);
    for (const char *name : {"TABLE", "TBODY", "TD"}) {
        ReplaceTagsStartingWith(html, QLatin1String(QByteArray("<") + name), QString(), true);
        html.remove(QStringLiteral("</%1>").arg(QLatin1String(name)));
    }
    for (const char *name : {"CAPTION", "TR"}) {
        ReplaceTagsStartingWith(html, QLatin1String(QByteArray("<") + name), Paragraph, true);
        html.replace(QStringLiteral("</%1>").arg(QLatin1String(name)), QLatin1String("</DIV>"));
    }
}
