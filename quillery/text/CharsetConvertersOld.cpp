#include "quillery/text/CharsetConvertersOld.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/LanguageTables.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TypographicReferences.h"
#include "quillery/windows/SmallServices.h"

#include <QWidget>

#include <QString>
#include <functional>

namespace {

// The code of a reference whose digits run from `from` to `semicolon`; -1 when
// they are not a plain decimal number. With `canonical`, leading zeros are refused,
// so that only the form "&#" + number + ";" counts.
qint64 referenceCode(const QString &text, qsizetype from, qsizetype semicolon, bool canonical)
{
    const qsizetype digits = semicolon - from;
    if (digits < 1 || digits > 9 || (canonical && digits > 1 && text[from] == u'0'))
        return -1;
    qint64 value = 0;
    for (qsizetype i = from; i < semicolon; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

// One pass over the text: every reference "&#N;" for which `replacement` gives
// a text is replaced by it, everything else is copied. Nothing inserted is
// scanned again; since no replacement holds "&#", this gives what replacing the
// references one after another would give.
QString replaceReferences(const QString &text, const std::function<QString(qint64)> &replacement)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    for (;;) {
        const qsizetype amp = text.indexOf(u"&#"_qs, pos);
        if (amp < 0)
            break;
        result += QStringView(text).mid(pos, amp - pos);
        qsizetype end = amp + 2;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        if (end < text.size() && text[end] == u';') {
            const QString with = replacement(referenceCode(text, amp + 2, end, true));
            if (!with.isNull()) {
                result += with;
                pos = end + 1;
                continue;
            }
        }
        result += text[amp];
        pos = amp + 1;
    }
    result += QStringView(text).mid(pos);
    return result;
}

QString byteChar(int code)
{
    return QString(ByteTextChar(code));
}

// The input code page's character for the reference of `code`; null when
// the code page lacks it, so that the reference stays and no other letter
// takes its place ("&#233;" is no Cyrillic letter where Windows-1251 is read).
QString heldCharacter(qint64 code)
{
    return CodePageCharacter(ReferencedCharacter(code), GetInputCodePage1());
}

} // namespace

QString ConvertHtmlUnicodeFileToWin1251(QString &text)
{
    ReplaceNonStandardHtmlCodes(text, false);
    text.replace(u"&#160;"_qs, u"&nbsp;"_qs);
    text.remove(u"&#173;"_qs);
    for (const qint64 code : {1105, 1025}) {
        const QString character = heldCharacter(code);
        if (!character.isNull())
            text.replace(u"&#"_qs + QString::number(code) + u';', character);
    }
    text.replace(u"&amp;#"_qs, u"&#"_qs);
    ShowStatusMessage(u"...converting from html unicode: preparing table..."_qs, false, false);
    ShowStatusMessage(u"...converting from html unicode...wait please..."_qs, false, false);
    if (text.isEmpty())
        return text;
    const qint64 total = CountOccurrences(text, u"&#"_qs, true);
    if (total == 0)
        return text;

    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    for (qint64 k = 1;; ++k) {
        if (k % 1000 == 0)
            ShowStatusMessage(QStringLiteral("...converting from html unicode...") + QString::number(k * 100 / total)
                                  + QStringLiteral("%"),
                              false, false);
        const qsizetype amp = text.indexOf(u"&#"_qs, pos);
        if (amp < 0)
            break;
        result += QStringView(text).mid(pos, amp - pos);
        const qsizetype semicolon = text.indexOf(u';', amp);
        if (semicolon < 0) {
            pos = amp; // the unfinished reference and the rest stay as they are
            break;
        }
        const qint64 code = referenceCode(text, amp + 2, semicolon, false);
        const QString character
            = (code >= 127 && code <= 255) || (code >= 1040 && code <= 1103) ? heldCharacter(code) : QString();
        if (!character.isNull())
            result += character;
        else
            result += QStringView(text).mid(amp, semicolon - amp + 1);
        pos = semicolon + 1;
    }
    result += QStringView(text).mid(pos);
    text = result;
    return text;
}

QString ConvertUnicodeRefsToText(QString &text)
{
    ShowStatusMessage(u"...converting from unicode..."_qs, false, false);
    text = replaceReferences(text, [](qint64 code) {
        if (code >= 192 + 848 && code <= 255 + 848)
            return byteChar(int(code - 848));
        if (code == 160)
            return u"&nbsp;"_qs;
        if (code == 1025)
            return byteChar(0xA8);
        if (code == 1105)
            return byteChar(0xB8);
        if (code >= 127 && code <= 191 && code != 168 && code != 184)
            return byteChar(int(code));
        return QString();
    });
    return text;
}

QString ConvertUnicodeRefsTo1251(QString &text)
{
    ShowStatusMessage(u"...converting unicode to Win1251..."_qs, false, false);
    text = replaceReferences(text, [](qint64 code) {
        if (code == 160)
            return u" "_qs;
        if (code >= 127 && code <= 255)
            return byteChar(int(code));
        return QString();
    });
    return text;
}

qint16 GetLanguageFontCharset(const QString &language)
{
    const qsizetype index = LanguageNames.indexOf(language);
    if (index < 0 || index >= LanguageFontCharsets.size())
        return 204;
    return qint16(LanguageFontCharsets.at(index).toInt());
}

qint16 CheckFontCharsetForLanguage(const QString &language, const QList<QWidget *> &controls, QString &fontName)
{
    qint16 charset = GetLanguageFontCharset(language);
    if (fontName.isEmpty())
        fontName = QStringLiteral("Times New Roman");
    if (!IsCharsetValid(fontName, charset))
        charset = 0;
    for (QWidget *control : controls) {
        if (!control)
            continue;
        QFont font = control->font();
        font.setFamily(fontName);
        control->setFont(font);
    }
    return charset;
}
