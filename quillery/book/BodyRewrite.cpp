/*
 * Edits many elements by splicing their markup in the body's HTML string and setting the string
 * back once. CutTrailingMarkup lets a rewrite remove markup already written to that string.
 */
#include "quillery/book/BodyRewrite.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

bool RewriteElementsInBody(HtmlDocument &document, const std::vector<HtmlElement> &elements, const QString &startTag,
                           const std::function<bool(size_t index, QStringView markup, QString &written)> &rewrite)
{
    HtmlElement body = document.body();
    if (body.isNull() || elements.empty() || startTag.isEmpty())
        return false;
    const QString html = body.innerHTML();
    QString out;
    out.reserve(html.size() + html.size() / 8);
    size_t next = 0;
    qsizetype from = 0;
    // Each startTag found must begin the next element's outerHTML. The search goes on after that
    // markup, so a startTag inside an element is passed over.
    for (qsizetype at = html.indexOf(startTag); at >= 0; at = html.indexOf(startTag, from)) {
        if (next >= elements.size())
            return false;
        const QString markup = elements[next].outerHTML();
        if (!QStringView(html).mid(at).startsWith(markup))
            return false;
        // Text between elements is copied unchanged before the rewrite appends its replacement.
        out += QStringView(html).mid(from, at - from);
        if (!rewrite(next, QStringView(html).mid(at, markup.size()), out))
            return false;
        from = at + markup.size();
        ++next;
    }
    // Fewer startTags than elements also fails, and nothing is set until every element has been
    // matched.
    if (next != elements.size())
        return false;
    out += QStringView(html).mid(from);
    return body.setInnerHTML(out);
}

bool CutTrailingMarkup(QString &written, const QString &markup)
{
    if (markup.isEmpty())
        return false;
    // Steps back over blanks and end tags. With written "<b>a</b></i> " and markup "<b>a</b>", the
    // space and "</i>" are passed and the markup is removed, which leaves "</i> ".
    for (qsizetype end = written.size();;) {
        while (end > 0 && written.at(end - 1).isSpace())
            --end;
        const qsizetype start = end - markup.size();
        if (start >= 0 && QStringView(written).mid(start, markup.size()) == markup) {
            written.remove(start, markup.size());
            return true;
        }
        if (end == 0 || written.at(end - 1) != u'>')
            return false;
        const qsizetype tag = written.lastIndexOf(u'<', end - 1);
        if (tag < 0 || !QStringView(written).mid(tag).startsWith(u"</"))
            return false;
        end = tag;
    }
}
