/*
 * Converts text between the escape forms the FB2 stages use. Fb2ProtectTextEscapes runs early and
 * turns character and entity references into characters or the stage marks TextLt, TextGt and
 * TextAmp. While those marks stand in, tag scans cannot mistake a text "<" or "&" for markup.
 * Fb2FinishXmlText turns the marks back into XML escapes and blanks control characters. MakeFb2Id,
 * Fb2LinkTagInside and QuotedXmlAttribute build ids and link tags, and ReadNestedElementInText
 * cuts one nested element out of a text.
 */
#include "quillery/fb2/Fb2XmlText.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/text/EntityReplacement.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>

namespace {

// The Char production of XML 1.0: surrogates, U+FFFE, U+FFFF and most control characters fail.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 bytes of one character as byte text.
QString utf8ByteText(char32_t c)
{
    return BytesToByteText(QString::fromUcs4(&c, 1).toUtf8());
}

// What one character reference becomes: a mark for "<", ">" and "&", the
// character itself for the others (a blank for one XML forbids); "&nbsp;"
// stays; empty for a reference nobody knows.
QString referenceReplacement(const QString &reference)
{
    // Strips "&" and ";", so "&#x41;" gives "#x41".
    const QString name = reference.mid(1, reference.size() - 2);
    if (name == QLatin1String("lt"))
        return QString(Fb2Mark::TextLt);
    if (name == QLatin1String("gt"))
        return QString(Fb2Mark::TextGt);
    if (name == QLatin1String("amp"))
        return QString(Fb2Mark::TextAmp);
    if (name == QLatin1String("quot"))
        return QStringLiteral("\"");
    if (name == QLatin1String("apos"))
        return QStringLiteral("'");
    if (name == QLatin1String("nbsp"))
        return reference;
    if (name.startsWith(u'#')) {
        bool ok = false;
        // Hex follows "#x" or "#X", decimal follows "#"; "&#65;" and "&#x41;" both give 65. A
        // failed parse such as "&#xZZ;" gives empty, and the caller then marks the "&" as text.
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                     : name.mid(1).toUInt(&ok, 10);
        if (!ok)
            return {};
        // Numeric forms of the three markup characters and of the no-break space go through their
        // named forms. So "&#60;" yields the same mark as "&lt;", and "&#160;" stays "&nbsp;".
        if (code == '<' || code == '>' || code == '&' || code == 0xA0)
            return referenceReplacement(code == '<' ? QStringLiteral("&lt;")
                                        : code == '>' ? QStringLiteral("&gt;")
                                        : code == '&' ? QStringLiteral("&amp;")
                                                      : QStringLiteral("&nbsp;"));
        // A code XML forbids, such as "&#0;", becomes a blank rather than being dropped.
        return isXmlChar(code) ? utf8ByteText(code) : QStringLiteral(" ");
    }
    // Other names go to the shared entity table. An unchanged result means the name is unknown.
    QString named = reference;
    ReplaceNamedEntities(named);
    return named == reference ? QString() : named;
}

bool isNameStart(char32_t c)
{
    // In ASCII only "_" and letters start a name. Beyond ASCII, numbers of other scripts are
    // accepted as well.
    return c == '_' || (c < 0x80 ? QChar::isLetter(c) : QChar::isLetter(c) || QChar::isLetterOrNumber(c));
}

bool isNameChar(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || QChar::isDigit(c) || QChar::category(c) == QChar::Mark_NonSpacing;
}

// Characters an XML name cannot hold become "_"; works on Unicode text.
QString toNameCharacters(const QString &name)
{
    QString out;
    // Works by code point, so a character outside the BMP is tested and kept whole. ":" is not
    // accepted, so "a:b" becomes "a_b".
    for (const char32_t c : name.toUcs4())
        out += isNameChar(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
    return out;
}

bool startsAsName(const QString &name)
{
    const auto codes = name.toUcs4();
    return !codes.isEmpty() && isNameStart(codes.first());
}

} // namespace

void Fb2ProtectTextEscapes(QString &text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (; amp >= 0; amp = text.indexOf(u'&', pos)) {
        out += QStringView(text).mid(pos, amp - pos);
        // A reference is "&", then at most ten letters, digits or "#", then ";". "&amp;" becomes
        // the amp mark, while "R&D" without ";" keeps its "&" as the amp mark.
        qsizetype end = amp + 1;
        while (end < text.size() && end - amp <= 10 && (text[end].isLetterOrNumber() || text[end] == u'#'))
            ++end;
        const QString replacement = end < text.size() && text[end] == u';'
                                        ? referenceReplacement(text.mid(amp, end + 1 - amp))
                                        : QString();
        // Unknown or unterminated references advance only past the "&", so the characters after it
        // are copied as plain text.
        if (replacement.isEmpty()) {
            out += Fb2Mark::TextAmp;
            pos = amp + 1;
        } else {
            out += replacement;
            pos = end + 1;
        }
    }
    out += QStringView(text).mid(pos);
    text = out;
}

namespace {

// Whether the "&" at `at` starts a reference XML knows.
bool startsXmlReference(const QString &text, qsizetype at)
{
    // Accepts only the five predefined names and numeric references of bounded length. The value
    // of a numeric reference is not range-checked here.
    static const QRegularExpression reference(QStringLiteral("\\G&(lt|gt|amp|quot|apos|#[0-9]{1,7}|#x[0-9A-Fa-f]{1,6});"));
    return reference.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

} // namespace

void Fb2FinishXmlText(QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const QChar *data = text.constData();
    qsizetype run = 0; // start of the characters copied unchanged
    auto flush = [&](qsizetype i) { out.append(data + run, i - run); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort u = data[i].unicode();
        // Most characters are skipped here and copied later as one run. Only control characters,
        // "&" and code units in U+E000–U+E0FF, the range the stage marks are checked in, go on.
        if (u >= 0x20 && u != u'&' && (u < 0xE000 || u > 0xE0FF))
            continue;
        // An "&" that already starts an XML reference stays as written, so finishing text twice
        // does not escape it twice.
        if (u == u'&' && startsXmlReference(text, i))
            continue;
        if (u == 0x9 || u == 0xA || u == 0xD)
            continue;
        // Copies the run before this character and skips the character itself. A mark with no case
        // below is therefore removed.
        flush(i);
        run = i + 1;
        if (u == u'&' || u == Fb2Mark::TextAmp)
            out += QLatin1String("&amp;");
        else if (u == Fb2Mark::TextLt)
            out += QLatin1String("&lt;");
        else if (u == Fb2Mark::TextGt)
            out += QLatin1String("&gt;");
        else if (u < 0x20)
            out += u' ';
        // any other stage mark has lost its partner and goes
    }
    flush(text.size());
    text = out;
}

QString MakeFb2Id(const QString &anchorName)
{
    // Decodes the byte text to Unicode for the name checks and encodes it back at the end. "|" and
    // any other non-name character become "_".
    QString name = DecodeByteText(anchorName, CodePageUtf8);
    name.replace(u'|', u'_');
    name = toNameCharacters(name.trimmed());
    if (name.isEmpty())
        return {};
    // A listed prefix is removed only when what follows can still start a name, and at most one
    // prefix is removed.
    for (const QString &prefix : {BookmarkIdPrefix, NoteIdPrefix, LinkIdPrefix}) {
        if (!prefix.isEmpty() && name.startsWith(prefix) && startsAsName(name.mid(prefix.size()))) {
            name = name.mid(prefix.size());
            break;
        }
    }
    // A name that cannot start an XML name, such as "2_intro", gets "_" in front.
    if (!startsAsName(name))
        name.prepend(u'_');
    return EncodeToByteText(name, CodePageUtf8);
}

QString RawAttributeValue(const QString &tag, const QString &name)
{
    // One compiled pattern for each attribute name: the stages ask for the
    // same few names once for every link of a book.
    static thread_local QHash<QString, QRegularExpression> patterns;
    auto attribute = patterns.constFind(name);
    if (attribute == patterns.constEnd()) {
        // The name must follow a blank or quote, so "data-href" does not match "href". The value
        // may be double-quoted, single-quoted or bare up to a blank or ">", and the name matches
        // in any case.
        attribute = patterns.insert(
            name, QRegularExpression(QStringLiteral("[\\s\"']%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]*))")
                                         .arg(QRegularExpression::escape(name)),
                                     QRegularExpression::CaseInsensitiveOption));
    }
    const auto m = attribute->match(tag);
    if (!m.hasMatch())
        return {};
    // Exactly one value group takes part in a match. An empty value such as href="" returns empty,
    // just like a missing attribute.
    for (int group = 2; group <= 4; ++group) {
        if (m.capturedStart(group) >= 0)
            return m.captured(group);
    }
    return {};
}

QString Fb2LinkTagInside(const QString &anchorTag, bool noteType)
{
    static const QRegularExpression webScheme(QStringLiteral("^(https?|ftp|mailto|news):"),
                                              QRegularExpression::CaseInsensitiveOption);
    // An href with a web scheme becomes an outward link, quoted for an attribute. Any other href
    // is turned into an id for an internal link, and one that makes no id gives empty.
    const QString raw = RawAttributeValue(anchorTag, QStringLiteral("href")).trimmed();
    if (webScheme.match(raw).hasMatch())
        return QStringLiteral("a l:href=") + QuotedXmlAttribute(raw);
    const QString id = MakeFb2Id(GetAttributeValue(anchorTag, QStringLiteral("href"), true));
    if (id.isEmpty())
        return {};
    return (noteType ? QStringLiteral("a type=\"note\" l:href=\"#") : QStringLiteral("a l:href=\"#")) + id + u'"';
}

QString QuotedXmlAttribute(const QString &value)
{
    QString v = value;
    // "<" and ">" become stage marks, which Fb2FinishXmlText later escapes. "&" is left for that
    // step, which escapes it unless it already starts a reference.
    v.replace(u'<', Fb2Mark::TextLt);
    v.replace(u'>', Fb2Mark::TextGt);
    v.replace(QLatin1String("\""), QLatin1String("&quot;"));
    return u'"' + v + u'"';
}

QString ReadNestedElementInText(const QString &text, qsizetype start, const QString &openPrefix,
                                const QString &closeTag, qsizetype &next)
{
    // Depth is counted by openPrefix, the start of an open tag such as "<section", so attributes
    // may follow it. Each close lowers the depth, and the element ends when the depth returns to
    // zero.
    qsizetype pos = start + openPrefix.size();
    qsizetype open = text.indexOf(openPrefix, pos);
    int depth = 1;
    for (;;) {
        const qsizetype close = text.indexOf(closeTag, pos);
        if (close < 0)
            break;
        if (open >= 0 && open < close) {
            ++depth;
            pos = open + openPrefix.size();
            open = text.indexOf(openPrefix, pos);
            continue;
        }
        pos = close + closeTag.size();
        if (--depth == 0) {
            next = pos;
            return text.mid(start, pos - start);
        }
    }
    // With no balancing close, the rest of the text is taken and its tags stripped. It is returned
    // as one paragraph, and next is set to the end so the caller stops.
    next = text.size();
    const QString rest = RegExpReplace(text.mid(start), QStringLiteral("<[^>]*>"), QString(), false);
    return QStringLiteral("<p>") + TrimBlanks(rest) + QStringLiteral("</p>");
}
