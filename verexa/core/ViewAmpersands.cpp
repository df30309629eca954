#include "verexa/core/ViewAmpersands.h"

#include "verexa/core/SourceView.h"

#include <algorithm>

namespace verexa {

namespace {

enum class Place { Text, Tag, AsWritten };

// Walks the XML text forwards, telling for a character whether it stands in a tag, in the text
// between tags, or in a comment ("<!--" to "-->"), a CDATA section ("<![CDATA[" to "]]>") or a
// processing instruction ("<?" to "?>"), whose characters are their own: no reference in them.
class MarkupWalk
{
public:
    explicit MarkupWalk(QStringView text) : text_(text) {}

    // Asked for positions in rising order.
    Place placeOf(qsizetype at)
    {
        while (at >= end_) {
            if (nextOpen_ < end_) {
                nextOpen_ = text_.indexOf(u'<', end_);
                if (nextOpen_ < 0)
                    nextOpen_ = text_.size();
            }
            if (at < nextOpen_)
                return Place::Text;
            const QStringView rest = text_.sliced(nextOpen_);
            QStringView close = u">";
            place_ = Place::AsWritten;
            if (rest.startsWith(u"<!--"))
                close = u"-->";
            else if (rest.startsWith(u"<![CDATA["))
                close = u"]]>";
            else if (rest.startsWith(u"<?"))
                close = u"?>";
            else
                place_ = Place::Tag;
            const qsizetype found = text_.indexOf(close, nextOpen_ + 1);
            end_ = found < 0 ? text_.size() : found + close.size();
        }
        return place_;
    }

private:
    QStringView text_;
    Place place_ = Place::Text;
    qsizetype end_ = 0;       // where the last tag, comment, section or instruction found ends
    qsizetype nextOpen_ = -1; // the first "<" from end_ on
};

// The character of a numeric reference whose "&" stands before `afterAmp` ("#8249;", "#x3C;"); 0
// when there is none.
char32_t referencedCharacter(QStringView afterAmp)
{
    const bool hex = afterAmp.startsWith(u"#x") || afterAmp.startsWith(u"#X");
    if (!hex && !afterAmp.startsWith(u'#'))
        return 0;
    const qsizetype digits = hex ? 2 : 1;
    const qsizetype end = afterAmp.first(std::min<qsizetype>(afterAmp.size(), digits + 9)).indexOf(u';');
    if (end <= digits || end > digits + 8)
        return 0;
    bool ok = false;
    const uint code = afterAmp.sliced(digits, end - digits).toUInt(&ok, hex ? 16 : 10);
    return ok ? char32_t(code) : 0;
}

bool isViewMark(char32_t c)
{
    return c == LtStandIn || c == GtStandIn || c == 0x7F;
}

// Whether a reference ("name;", "#digits;" or "#xhex;") follows the "&" before `afterAmp`.
bool referenceFollows(QStringView afterAmp)
{
    if (referencedCharacter(afterAmp))
        return true;
    const auto inName = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'; };
    qsizetype end = 0;
    while (end < afterAmp.size() && inName(afterAmp[end]))
        ++end;
    return end > 0 && end < afterAmp.size() && afterAmp[end] == u';' && !afterAmp[0].isDigit();
}

// Whether the view decodes the reference after the "&" before `afterAmp` as XML does: a character
// reference or one of XML's own five entities. Any other "&" of the text is no reference to XML.
bool decodedReferenceFollows(QStringView afterAmp)
{
    if (referencedCharacter(afterAmp))
        return true;
    for (const QStringView name : {u"amp;", u"lt;", u"gt;", u"quot;", u"apos;"}) {
        if (afterAmp.startsWith(name))
            return true;
    }
    return false;
}

constexpr QStringView Amp = u"&amp;";

struct ShownPart {
    qsizetype textEnd = 0; // where it ends in the text
    qsizetype shown = 0;   // the characters the view shows of it
};

// The start of `text` of which the view shows at most `limit` characters.
ShownPart shownPart(QStringView text, qsizetype limit)
{
    MarkupWalk walk(text);
    ShownPart part;
    qsizetype &at = part.textEnd;
    for (; at < text.size() && part.shown < limit; ++at) {
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            continue; // CR LF: one line break
        if (walk.placeOf(at) == Place::Text && text.sliced(at).startsWith(Amp))
            at += Amp.size() - 1;
        ++part.shown;
    }
    return part;
}

} // namespace

void ShowAmpersandsInView(QString &text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    MarkupWalk walk(text);
    qsizetype copied = 0;
    for (; amp >= 0; amp = text.indexOf(u'&', copied)) {
        out.append(QStringView(text).sliced(copied, amp - copied));
        copied = amp + 1;
        const Place place = walk.placeOf(amp);
        const QStringView after = QStringView(text).sliced(amp + 1);
        const char32_t referenced = place == Place::Text ? referencedCharacter(after) : 0;
        if (referenced == u'<' || referenced == u'>') {
            out += QChar(referenced == u'<' ? LtStandIn : GtStandIn);
            copied += after.indexOf(u';') + 1;
        } else if (place == Place::AsWritten || (place == Place::Tag && referenceFollows(after))
                   || isViewMark(referenced)) {
            out += Amp;
        } else if (place == Place::Text && decodedReferenceFollows(after)) {
            out += u'&';
        } else {
            out += ViewBareAmpersand; // a fault of the file, shown so that it goes back as it stands
        }
    }
    out.append(QStringView(text).sliced(copied));
    text = std::move(out);
}

void TakeAmpersandsFromView(QString &text, const QList<qsizetype> &bare)
{
    qsizetype amp = text.indexOf(Amp);
    if (amp < 0)
        return;
    QString out;
    out.reserve(text.size());
    MarkupWalk walk(text);
    qsizetype copied = 0;
    auto nextBare = bare.cbegin();
    for (; amp >= 0; amp = text.indexOf(Amp, copied)) {
        const Place place = walk.placeOf(amp);
        const QStringView after = QStringView(text).sliced(amp + Amp.size()); // what the view shows after the "&"
        while (nextBare != bare.cend() && *nextBare < amp)
            ++nextBare;
        const bool written = (nextBare != bare.cend() && *nextBare == amp) || place == Place::AsWritten
                             || (place == Place::Tag && referenceFollows(after))
                             || (place == Place::Text && isViewMark(referencedCharacter(after)));
        out.append(QStringView(text).sliced(copied, amp - copied));
        out += written ? QStringView(u"&") : Amp;
        copied = amp + Amp.size();
    }
    out.append(QStringView(text).sliced(copied));
    text = std::move(out);
}

QList<qsizetype> BareAmpersandsOfSpan(QStringView content, bool untouched)
{
    if (untouched)
        return {0};
    QList<qsizetype> bare;
    for (qsizetype at = content.indexOf(Amp); at >= 0; at = content.indexOf(Amp, at + Amp.size())) {
        if (decodedReferenceFollows(content.sliced(at + Amp.size())))
            bare += at;
    }
    return bare;
}

qsizetype ViewLengthOfText(QStringView text)
{
    return shownPart(text, text.size()).shown;
}

qsizetype TextOffsetOfViewOffset(QStringView text, qsizetype shown)
{
    return shownPart(text, shown).textEnd;
}

} // namespace verexa
