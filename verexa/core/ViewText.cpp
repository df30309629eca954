#include "verexa/core/ViewText.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlSerializer.h"
#include "quillery/text/StringOperations.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/ViewAmpersands.h"

#include <algorithm>

namespace verexa {

QStringList ViewLinesOfDocument(const HtmlDocument &document)
{
    QStringList lines;
    const HtmlElement body = document.body();
    if (!body.node())
        return lines;
    for (const NodePtr &child : body.node()->children)
        lines += HtmlSerializer::outerHTML(*child);
    return lines;
}

QString Fb2TextFromViewLines(const QStringList &lines)
{
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            kept += line;
    }
    QString text = kept.join(QLatin1String("\r\n"));
    text.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QChar(0x7F), QChar(0xA0));
    // The parts around the spans of the file's own bare "&"s lose their page markup one by one, so that
    // the places of the "&"s in those spans (the file's, or typed there in its place) are known in the
    // text they give.
    const auto plainText = [](const QString &markup) {
        QString plain = RegExpReplace(markup, QStringLiteral("<[^>]*>"), QString(), true);
        plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
        plain.replace(QLatin1String("&gt;"), QLatin1String(">"));
        return plain;
    };
    const QStringList parts = text.split(BareAmpersandSpan);
    text.clear();
    QList<qsizetype> bare;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        qsizetype spanEnd = 0;
        if (i > 0) {
            spanEnd = parts[i].indexOf(BareAmpersandEnd);
            if (spanEnd < 0)
                spanEnd = parts[i].size();
            const QString typed = plainText(parts[i].left(spanEnd));
            for (qsizetype at = typed.indexOf(QLatin1String("&amp;")); at >= 0;
                 at = typed.indexOf(QLatin1String("&amp;"), at + 1))
                bare += text.size() + at;
            text += typed;
            spanEnd = std::min(parts[i].size(), spanEnd + BareAmpersandEnd.size());
        }
        text += plainText(parts[i].mid(spanEnd));
    }
    TakeAmpersandsFromView(text, bare);
    const qsizetype declaration = text.indexOf(QLatin1String("<?xml version"));
    if (declaration > 0)
        text.remove(0, declaration);
    return text;
}

void RestoreBracketEntities(QString &text)
{
    text.replace(QChar(LtStandIn), QLatin1String("&lt;"));
    text.replace(QChar(GtStandIn), QLatin1String("&gt;"));
}

} // namespace verexa
