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
    // The parts between the file's own bare "&"s lose their page markup one by one, so that the
    // places of those "&"s are known in the text they give.
    const QStringList parts = text.split(BareAmpersandStart);
    text.clear();
    QList<qsizetype> bare;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            bare += text.size();
            text += QLatin1String("&amp;");
        }
        QString part = RegExpReplace(parts[i], QStringLiteral("<[^>]*>"), QString(), true);
        part.replace(QLatin1String("&lt;"), QLatin1String("<"));
        part.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text += part;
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
