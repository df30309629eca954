/*
 * Reduces the annotation's outer HTML to indented plain text through a fixed chain of
 * replacements. Blanks and entities go first, then the annotation wrapper is unwrapped and
 * unwanted blocks are dropped. Paragraph ends become CR LF, and every other tag is stripped.
 */
#include "quillery/book/LwAbstract.h"

#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

QString CreateLwAbstract(const QString &annotationOuterHtml)
{
    QString s = annotationOuterHtml;
    if (s.isEmpty())
        return QString();
    const QString crLf = QStringLiteral("\r\n");
    // Bytes 03 and 04 are the field delimiters of the book-file header.
    s.remove(QChar(3)).remove(QChar(4));
    s.replace(crLf, QStringLiteral(" "));
    s.replace(QChar(0xA0), u' ');
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    CollapseRepeated(s, QStringLiteral(" "), QString(), true);
    s = RegExpReplace(s, QStringLiteral("&[^;]{0,10};"), QString(), false);
    s.remove(QLatin1String("<DIV align=justify> </DIV>"));
    s.remove(QLatin1String("<DIV align=justify></DIV>"));
    // The wrapper span is unwrapped to its content before every remaining SPAN is dropped below;
    // in the other order the whole annotation would vanish.
    s = RegExpReplace(s, QStringLiteral("<SPAN id=annotation>((?:.*?|\\n)*)<\\/SPAN>"), QStringLiteral("$1"), true);
    ReplaceEnclosedText(s, QStringLiteral("<DIV align=center>"), QStringLiteral("</DIV>"), QString(), true);
    ReplaceEnclosedText(s, QStringLiteral("<SPAN"), QStringLiteral("</SPAN>"), QString(), true);
    ReplaceEnclosedText(s, QStringLiteral("<H2"), QStringLiteral("</H2>"), QString(), true);
    s.replace(QLatin1String("</DIV>"), crLf);
    s = RegExpReplace(s, QStringLiteral("<[^>]*>"), QString(), false);
    CollapseRepeated(s, crLf, QString(), true);
    CollapseRepeated(s, QStringLiteral(" "), QString(), true);
    s.replace(QStringLiteral(" ") + crLf, crLf);
    s.replace(crLf + QStringLiteral(" "), crLf); // every line gets the same indent below
    CollapseRepeated(s, crLf, QString(), true);
    // Example: "a\r\nb\r\n" becomes "a\r\n    b\r\n    ", and the trim plus the four leading
    // blanks give "    a\r\n    b".
    s.replace(crLf, crLf + QStringLiteral("    "));
    return QStringLiteral("    ") + s.trimmed();
}
