/*
 * Reads and rewrites the style attributes of elements. ParseStyleDeclarations splits the text into
 * declarations with lower-case names. JoinStyleDeclarations writes them back with upper-case names
 * and with hex colours as six lower-case digits. HtmlStyle parses the attribute afresh on every
 * call. A read only parses, while each write edits the parsed list and replaces the whole
 * attribute, or removes it when no declaration is left.
 */
#include "platform/web/HtmlStyle.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isColourProperty(const QString &name)
{
    return name == u"color" || name.endsWith(u"-color");
}

bool isHexColour(const QString &value)
{
    // Matches only "#" followed by three or six hex digits; "#abcd" or a colour name is left as
    // written.
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    return hex.match(value).hasMatch();
}

// A hex colour in the written form of the document: "#rrggbb", lower case.
QString colourValue(const QString &value)
{
    QString v = value.trimmed();
    if (!isHexColour(v))
        return v;
    v = v.toLower();
    // Example: "#FA0" becomes "#fa0" and then "#ffaa00"; "#FFB848" becomes "#ffb848".
    if (v.size() == 4)
        return QStringLiteral("#%1%1%2%2%3%3").arg(v[1]).arg(v[2]).arg(v[3]);
    return v;
}

} // namespace

std::vector<StyleDeclaration> ParseStyleDeclarations(const QString &cssText)
{
    std::vector<StyleDeclaration> out;
    auto addPart = [&](QStringView part) {
        qsizetype colon = part.indexOf(u':');
        // A part with no colon (indexOf gives -1), such as the empty part after a trailing ";", is
        // skipped, and so is a part that starts with a colon.
        if (colon <= 0)
            return;
        QString name = part.left(colon).trimmed().toString().toLower();
        QString value = part.mid(colon + 1).trimmed().toString();
        if (name.isEmpty())
            return;
        // A repeated name keeps the place of its first declaration but takes the later value:
        // "color: red; COLOR: blue" gives a single color: blue.
        for (auto &d : out) {
            if (d.name == name) {
                d.value = value;
                return;
            }
        }
        out.push_back({name, value});
    };
    // Inside quotes, only the matching quote counts. Outside them, `depth` counts open parentheses
    // so that "url(a;b)" stays one part, and a stray ")" at depth 0 is ignored.
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < cssText.size(); ++i) {
        QChar c = cssText[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (c == u';' && depth == 0) {
            addPart(QStringView(cssText).mid(start, i - start));
            start = i + 1;
        }
    }
    addPart(QStringView(cssText).mid(start));
    return out;
}

QString JoinStyleDeclarations(const std::vector<StyleDeclaration> &declarations)
{
    QStringList parts;
    for (const auto &d : declarations) {
        QString value = isColourProperty(d.name) ? colourValue(d.value) : d.value;
        // Example: background-color with value #FFF is written as "BACKGROUND-COLOR: #ffffff".
        parts.append(d.name.toUpper() + QStringLiteral(": ") + value);
    }
    return parts.join(QStringLiteral("; "));
}

QString HtmlStyle::getPropertyValue(const QString &cssName) const
{
    QString name = cssName.trimmed().toLower();
    for (const auto &d : ParseStyleDeclarations(cssText())) {
        // Colour values are normalised on reading too, so a read returns what a write would store
        // while the attribute itself stays untouched.
        if (d.name == name)
            return isColourProperty(name) ? colourValue(d.value) : d.value;
    }
    return QString();
}

bool HtmlStyle::setProperty(const QString &cssName, const QString &value)
{
    if (!e)
        return false;
    QString name = cssName.trimmed().toLower();
    QString v = value.trimmed();
    auto declarations = ParseStyleDeclarations(cssText());
    auto it = std::find_if(declarations.begin(), declarations.end(),
                           [&](const StyleDeclaration &d) { return d.name == name; });
    if (v.isEmpty()) {
        // Clearing a property that is not set writes nothing, so the page's own form of the
        // attribute survives.
        if (it == declarations.end())
            return true;
        declarations.erase(it);
    } else if (it != declarations.end()) {
        it->value = v;
    } else {
        declarations.push_back({name, v});
    }
    // Removing the last declaration drops the attribute instead of leaving style="".
    if (declarations.empty()) {
        e.removeAttribute(QStringLiteral("style"));
        return true;
    }
    // Any change rewrites every declaration in the joined form, not only the one that changed.
    return e.setAttribute(QStringLiteral("style"), JoinStyleDeclarations(declarations));
}

QString HtmlStyle::cssText() const
{
    return e ? e.node()->attributeValue(u"style") : QString();
}

bool HtmlStyle::setCssText(const QString &text)
{
    if (!e)
        return false;
    // The text is parsed and rejoined rather than stored as given; text with no declarations
    // removes the attribute.
    auto declarations = ParseStyleDeclarations(text);
    if (declarations.empty()) {
        e.removeAttribute(QStringLiteral("style"));
        return true;
    }
    return e.setAttribute(QStringLiteral("style"), JoinStyleDeclarations(declarations));
}
