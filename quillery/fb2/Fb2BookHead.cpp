#include "quillery/fb2/Fb2BookHead.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlCharset.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/Html0Functions.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// Text kept after the last wanted element starts: far more than a heading or
// an annotation holds, so that each is closed well before the cut.
constexpr qsizetype Margin = 64 * 1024;

const char *const WantedNames[] = {"BookAuthor", "BookTitle", "annotation", "title", "subtitle"};
constexpr size_t TitleName = 3;
constexpr size_t SubtitleName = 4;
// The author and title headings may be the first two H2 without their names.
constexpr int WantedH2 = 2;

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

// Where the `count`-th H2 starts, or the last one before it when there are
// fewer; -1 when there is none. `found` is how many were found.
qsizetype nthH2(QByteArrayView html, int count, int &found)
{
    found = 0;
    qsizetype last = -1;
    for (qsizetype at = html.indexOf('<'); at >= 0 && found < count; at = html.indexOf('<', at + 1)) {
        if (at + 2 >= html.size() || (html[at + 1] != 'h' && html[at + 1] != 'H') || html[at + 2] != '2')
            continue;
        const qsizetype next = at + 3;
        if (next >= html.size() || std::isspace(static_cast<unsigned char>(html[next])) || html[next] == '>'
            || html[next] == '/') {
            last = at;
            ++found;
        }
    }
    return last;
}

// True when the parser closed `element` before the end of what it was given:
// some element follows all of its content.
bool closedBeforeEnd(const HtmlDocument &document, const HtmlElement &element)
{
    return element.sourceIndex() + element.all().length() + 1 < document.all().length();
}

// Whether every wanted element the text may hold is in `document`, complete.
bool holdsWanted(const HtmlDocument &document, int h2Wanted, const bool nameWanted[])
{
    for (size_t i = 0; i < std::size(WantedNames); ++i) {
        if (!nameWanted[i])
            continue;
        const HtmlElement found = document.getElementsByName(QLatin1String(WantedNames[i])).item(0);
        if (found.isNull() || !closedBeforeEnd(document, found))
            return false;
    }
    if (h2Wanted == 0)
        return true;
    const HtmlElement h2 = document.getElementsByTagName(QStringLiteral("H2")).item(h2Wanted - 1);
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
    int h2Wanted = 0;
    qsizetype last = nthH2(bytes, WantedH2, h2Wanted);
    qsizetype at[std::size(WantedNames)];
    for (size_t i = 0; i < std::size(WantedNames); ++i)
        at[i] = firstAttributeValue(bytes, WantedNames[i]);
    // A subtitle after the first title is no series line: the head need not reach it.
    if (at[TitleName] >= 0 && at[SubtitleName] > at[TitleName])
        at[SubtitleName] = -1;
    for (size_t i = 0; i < std::size(WantedNames); ++i) {
        nameWanted[i] = at[i] >= 0;
        last = std::max(last, at[i]);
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

void GetBookHeadSequence(const HtmlDocument &document, QString &seriesName, QString &seriesNumber)
{
    seriesName.clear();
    seriesNumber.clear();
    const HtmlElement subtitle = document.getElementById(BookMarkup::SubtitleId);
    const HtmlElement title = document.getElementById(BookMarkup::TitleId);
    if (subtitle.isNull() || (!title.isNull() && title.sourceIndex() < subtitle.sourceIndex()))
        return;
    GetSequenceFromSubtitle(document, seriesName, seriesNumber, true);
}
