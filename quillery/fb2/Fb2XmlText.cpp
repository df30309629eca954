#include "quillery/fb2/Fb2XmlText.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/text/EntityReplacement.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QRegularExpression>

namespace {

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

// "&#NNN;" and "&#xHH;" become their characters; a reference to a character
// XML forbids becomes a blank.
void replaceNumericReferences(QString &text)
{
    if (!text.contains(QLatin1String("&#")))
        return;
    static const QRegularExpression reference(QStringLiteral("&#([xX][0-9A-Fa-f]{1,6}|[0-9]{1,7});"));
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QString digits = m.captured(1);
        bool ok = false;
        const uint code = digits.startsWith(u'x', Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16)
                                                                        : digits.toUInt(&ok, 10);
        if (ok && code == '<')
            out += Fb2Mark::TextLt;
        else if (ok && code == '>')
            out += Fb2Mark::TextGt;
        else if (ok && code == '&')
            out += Fb2Mark::TextAmp;
        else if (ok && code == 0xA0)
            out += QLatin1String("&nbsp;");
        else
            out += ok && isXmlChar(code) ? utf8ByteText(code) : QStringLiteral(" ");
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    text = out;
}

bool isNameStart(char32_t c)
{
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
    if (!text.contains(u'&'))
        return;
    const QChar keptNbsp(0xE014);
    text.replace(QLatin1String("&lt;"), QString(Fb2Mark::TextLt));
    text.replace(QLatin1String("&gt;"), QString(Fb2Mark::TextGt));
    text.replace(QLatin1String("&amp;"), QString(Fb2Mark::TextAmp));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&nbsp;"), QString(keptNbsp));
    replaceNumericReferences(text);
    if (text.contains(u'&'))
        ReplaceNamedEntities(text);
    text.replace(QLatin1String("&"), QString(Fb2Mark::TextAmp));
    text.replace(keptNbsp, QLatin1String("&nbsp;"));
}

namespace {

// Whether the "&" at `at` starts a reference XML knows.
bool startsXmlReference(const QString &text, qsizetype at)
{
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
        if (u >= 0x20 && u != u'&' && (u < 0xE000 || u > 0xE0FF))
            continue;
        if (u == u'&' && startsXmlReference(text, i))
            continue;
        if (u == 0x9 || u == 0xA || u == 0xD)
            continue;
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
    QString name = DecodeByteText(anchorName, CodePageUtf8);
    name.replace(u'|', u'_');
    name = toNameCharacters(name.trimmed());
    if (name.isEmpty())
        return {};
    for (const QString &prefix : {BookmarkIdPrefix, NoteIdPrefix, LinkIdPrefix}) {
        if (!prefix.isEmpty() && name.startsWith(prefix) && startsAsName(name.mid(prefix.size()))) {
            name = name.mid(prefix.size());
            break;
        }
    }
    if (!startsAsName(name))
        name.prepend(u'_');
    return EncodeToByteText(name, CodePageUtf8);
}

QString RawAttributeValue(const QString &tag, const QString &name)
{
    const QRegularExpression attribute(
        QStringLiteral("[\\s\"']%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]*))").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = attribute.match(tag);
    if (!m.hasMatch())
        return {};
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
    v.replace(u'<', Fb2Mark::TextLt);
    v.replace(u'>', Fb2Mark::TextGt);
    v.replace(QLatin1String("\""), QLatin1String("&quot;"));
    return u'"' + v + u'"';
}

QString ReadNestedElementInText(const QString &text, qsizetype start, const QString &openPrefix,
                                const QString &closeTag, qsizetype &next)
{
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
    next = text.size();
    const QString rest = RegExpReplace(text.mid(start), QStringLiteral("<[^>]*>"), QString(), false);
    return QStringLiteral("<p>") + TrimBlanks(rest) + QStringLiteral("</p>");
}
