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
    // the places of the "&"s that go back bare from those spans (the file's, or references typed there in
    // its place) are known in the text they give.
    const auto plainText = [](QStringView markup) {
        QString plain = RegExpReplace(markup.toString(), QStringLiteral("<[^>]*>"), QString(), true);
        plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
        plain.replace(QLatin1String("&gt;"), QLatin1String(">"));
        return plain;
    };
    const QString markup = std::move(text);
    text.clear();
    QList<qsizetype> bare;
    qsizetype copied = 0;
    for (AmpersandSpan span; NextAmpersandSpan(markup, copied, span); copied = span.end) {
        text += plainText(QStringView(markup).sliced(copied, span.start - copied));
        const QString typed = plainText(QStringView(markup).sliced(span.contentStart, span.contentEnd - span.contentStart));
        for (const qsizetype at : BareAmpersandsOfSpan(typed, span.untouched))
            bare += text.size() + at;
        text += typed;
    }
    text += plainText(QStringView(markup).sliced(copied));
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
