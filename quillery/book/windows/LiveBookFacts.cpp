/*
 * Reads the author and title headings, the series line and the annotation from the live document
 * as plain strings. Each function returns empty text when its element is missing, so callers need
 * no null checks.
 */
#include "quillery/book/windows/LiveBookFacts.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

namespace {

QString lineText(const HtmlElement &element)
{
    if (element.isNull())
        return QString();
    QString text = element.innerText();
    text.remove(QStringLiteral("\r\n"));
    return text.trimmed();
}

// The second descendant of the element with this id (the text's FONT inside the span).
HtmlElement innerFontOf(const HtmlDocument &document, const QString &id)
{
    const HtmlElement span = document.getElementById(id);
    return span.isNull() ? HtmlElement() : span.all().item(1);
}

} // namespace

QString NamedElementText(const HtmlDocument &document, const QString &name)
{
    return lineText(document.getElementsByName(name).item(0));
}

QString SeriesLineText(const HtmlDocument &document)
{
    const HtmlElement subtitle = innerFontOf(document, QStringLiteral("subtitle"));
    const QString line = lineText(subtitle);
    if (!line.startsWith(u'('))
        return QString();
    const HtmlElement title = innerFontOf(document, QStringLiteral("title"));
    const int titleTop = title.isNull() ? 0 : title.offsetTop();
    // The line counts when the subtitle is not lower than the title, or when no title is placed. A
    // subtitle at 40 over a title at 120 is kept; one at 200 below it is not.
    return subtitle.offsetTop() <= titleTop || titleTop < 1 ? line : QString();
}

QString AnnotationHtml(const HtmlDocument &document)
{
    const HtmlElement annotation = document.getElementsByName(QStringLiteral("annotation")).item(0);
    return annotation.isNull() ? QString() : annotation.outerHTML();
}
