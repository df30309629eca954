#include "quillery/fb2/Fb2BookHead.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlCharset.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// Text kept after the last wanted element starts: far more than a heading or
// an annotation holds, so that each is closed well before the cut.
constexpr qsizetype Margin = 64 * 1024;

const char *const WantedNames[] = {"BookAuthor", "BookTitle", "annotation"};

// Where an attribute value `name` ("=name", quoted or not) first occurs; -1 when nowhere.
qsizetype firstAttributeValue(QByteArrayView html, QByteArrayView name)
{
    for (qsizetype at = html.indexOf(name); at >= 0; at = html.indexOf(name, at + 1)) {
        qsizetype before = at - 1;
        if (before >= 0 && (html[before] == '"' || html[before] == '\''))
            --before;
        while (before >= 0 && std::isspace(static_cast<unsigned char>(html[before])))
            --before;
        if (before >= 0 && html[before] == '=')
            return at;
    }
    return -1;
}

qsizetype firstH2(QByteArrayView html)
{
    for (qsizetype at = html.indexOf('<'); at >= 0; at = html.indexOf('<', at + 1)) {
        if (at + 2 >= html.size() || (html[at + 1] != 'h' && html[at + 1] != 'H') || html[at + 2] != '2')
            continue;
        const qsizetype next = at + 3;
        if (next >= html.size() || std::isspace(static_cast<unsigned char>(html[next])) || html[next] == '>'
            || html[next] == '/')
            return at;
    }
    return -1;
}

// True when the parser closed `element` before the end of what it was given:
// some element follows all of its content.
bool closedBeforeEnd(const HtmlDocument &document, const HtmlElement &element)
{
    return element.sourceIndex() + element.all().length() + 1 < document.all().length();
}

// Whether every wanted element the text may hold is in `document`, complete.
bool holdsWanted(const HtmlDocument &document, bool h2Wanted, const bool nameWanted[])
{
    for (size_t i = 0; i < std::size(WantedNames); ++i) {
        if (!nameWanted[i])
            continue;
        const HtmlElement found = document.getElementsByName(QLatin1String(WantedNames[i])).item(0);
        if (found.isNull() || !closedBeforeEnd(document, found))
            return false;
    }
    if (!h2Wanted)
        return true;
    const HtmlElement h2 = document.getElementsByTagName(QStringLiteral("H2")).item(0);
    return !h2.isNull() && closedBeforeEnd(document, h2);
}

} // namespace

bool LoadBookHead(HtmlDocument &document, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString url = QStringLiteral("file:///") + (absolute.startsWith(u'/') ? absolute.mid(1) : absolute);

    // A wanted element needs its name as an attribute value (or an H2 tag)
    // somewhere in the text; the head is cut a margin after the last of these,
    // before a "<", so a cut UTF-8 or single-byte text decodes as the start of
    // the whole one. Only a UTF-16 page (it has a byte-order mark) is not
    // searched as bytes.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    bool nameWanted[std::size(WantedNames)] = {};
    qsizetype last = firstH2(bytes);
    const bool h2Wanted = last >= 0;
    for (size_t i = 0; i < std::size(WantedNames); ++i) {
        const qsizetype at = firstAttributeValue(bytes, WantedNames[i]);
        nameWanted[i] = at >= 0;
        last = std::max(last, at);
    }
    const qsizetype cut = utf16 ? -1 : bytes.indexOf('<', std::max<qsizetype>(last, 0) + Margin);
    if (cut > 0) {
        document.loadHtml(HtmlCharset::decodePage(bytes.left(cut), nullptr), url);
        // A value found in plain text, or an element still open at the cut:
        // only the whole book tells.
        if (holdsWanted(document, h2Wanted, nameWanted))
            return true;
    }
    document.loadHtml(HtmlCharset::decodePage(bytes, nullptr), url);
    return true;
}
