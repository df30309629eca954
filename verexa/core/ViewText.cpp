#include "verexa/core/ViewText.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlSerializer.h"
#include "quillery/text/StringOperations.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/ViewAmpersands.h"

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
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), true);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    TakeAmpersandsFromView(text);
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
