#include "quillery/import/WordInputStyles.h"

#include <QStringList>

#include <vector>

namespace {

bool IsStyleBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsNameStartChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool IsNameChar(QChar c)
{
    return IsNameStartChar(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

// Functions whose strings are addresses in some reader (image-set("a.png")).
bool TakesAddressStrings(const QString &function)
{
    static const QStringList names
        = {QStringLiteral("image"),      QStringLiteral("image-set"),          QStringLiteral("-webkit-image-set"),
           QStringLiteral("cross-fade"), QStringLiteral("-webkit-cross-fade"), QStringLiteral("src")};
    return names.contains(function);
}

// A string in single quotes (so that it also fits a double-quoted style
// attribute) that reads back as `value` in any style reader: nothing in it can
// end the string, the line or the STYLE element.
QString QuotedStyleString(const QString &value)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == u'"' || c == u'\'' || c == u'\\' || c == u'<' || c == u'>' || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            quoted += u'\\' + QString::number(c.unicode(), 16) + u' ';
        else
            quoted += c;
    }
    return quoted + u'\'';
}

// A name written with its escapes resolved: only name characters stand as
// they are; anything else (and a digit that would start the name) is a
// hexadecimal escape, so no escaped "(" or quote hides in it.
QString PlainStyleName(const QString &name)
{
    QString plain;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool leadingDigit = c.isDigit() && (i == 0 || (i == 1 && name.at(0) == u'-'));
        if (IsNameChar(c) && !leadingDigit && c.unicode() < 0xFFFD)
            plain += c;
        else
            plain += u'\\' + QString::number(c.unicode(), 16) + u' ';
    }
    return plain;
}

class StyleScanner
{
public:
    StyleScanner(QStringView css, const StyleAddressConfiner &confine)
        : css(css)
        , confine(confine)
    {
    }

    QString run()
    {
        out.reserve(css.size());
        while (i < css.size()) {
            const QChar c = css.at(i);
            if (c == u'/' && at(i + 1) == u'*') {
                const qsizetype end = css.indexOf(u"*/", i + 2);
                i = end < 0 ? css.size() : end + 2;
                out += u' ';
            } else if (css.mid(i).startsWith(u"<!--") || css.mid(i).startsWith(u"-->")) {
                i += c == u'<' ? 4 : 3;
                out += u' ';
            } else if (IsStyleBlank(c)) {
                out += c;
                ++i;
            } else {
                token();
            }
        }
        return out;
    }

private:
    QChar at(qsizetype index) const { return index < css.size() ? css.at(index) : QChar(); }

    bool startsEscape(qsizetype index) const
    {
        return at(index) == u'\\' && index + 1 < css.size() && !IsLineEnd(css.at(index + 1));
    }

    bool startsName(qsizetype index) const
    {
        const QChar c = at(index);
        if (c == u'-')
            return IsNameStartChar(at(index + 1)) || at(index + 1) == u'-' || startsEscape(index + 1);
        return IsNameStartChar(c) || startsEscape(index);
    }

    // The character an escape at `i` stands for; `i` moves past it.
    void readEscape(QString &into)
    {
        ++i; // the backslash
        if (!IsHexDigit(at(i))) {
            into += css.at(i++);
            return;
        }
        char32_t code = 0;
        for (int digits = 0; digits < 6 && IsHexDigit(at(i)); ++digits, ++i)
            code = code * 16 + char32_t(css.mid(i, 1).toUInt(nullptr, 16));
        if (at(i) == u'\r' && at(i + 1) == u'\n')
            i += 2;
        else if (IsStyleBlank(at(i)))
            ++i;
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        into += QString::fromUcs4(&code, 1);
    }

    QString readName()
    {
        QString name;
        while (i < css.size()) {
            if (startsEscape(i))
                readEscape(name);
            else if (IsNameChar(css.at(i)))
                name += css.at(i++);
            else
                break;
        }
        return name;
    }

    // A string from its opening quote; a line end ends it too, as in a browser.
    QString readString()
    {
        const QChar quote = css.at(i++);
        QString value;
        while (i < css.size()) {
            const QChar c = css.at(i);
            if (c == quote) {
                ++i;
                break;
            }
            if (IsLineEnd(c))
                break;
            if (c == u'\\') {
                if (startsEscape(i))
                    readEscape(value);
                else
                    i += at(i + 1) == u'\r' && at(i + 2) == u'\n' ? 3 : 2; // a continued line
                continue;
            }
            value += c;
            ++i;
        }
        return value;
    }

    void skipBlanks()
    {
        while (IsStyleBlank(at(i)))
            ++i;
    }

    // The address of an url( whose "(" is behind `i`, up to and past its ")";
    // "" for an url a browser rejects.
    QString readUrl()
    {
        skipBlanks();
        QString value;
        bool bad = false;
        if (at(i) == u'"' || at(i) == u'\'') {
            value = readString();
            skipBlanks();
            bad = at(i) != u')';
        } else {
            while (i < css.size() && css.at(i) != u')') {
                const QChar c = css.at(i);
                if (IsStyleBlank(c)) {
                    skipBlanks();
                    bad = at(i) != u')';
                    break;
                }
                if (c == u'"' || c == u'\'' || c == u'(' || (c == u'\\' && !startsEscape(i))) {
                    bad = true;
                    break;
                }
                if (c == u'\\')
                    readEscape(value);
                else
                    value += css.at(i++);
            }
        }
        if (bad) { // a browser skips to the ")" and takes nothing
            while (i < css.size() && css.at(i) != u')')
                ++i;
            value.clear();
        }
        if (i < css.size())
            ++i; // ")"
        return value;
    }

    void writeAddress(const QString &address, bool import)
    {
        const QString confined = address.trimmed().isEmpty() ? QString() : confine(address, import);
        out += confined.isEmpty() ? QStringLiteral("none")
                                  : QStringLiteral("url(") + QuotedStyleString(confined) + u')';
    }

    bool insideAddressFunction() const
    {
        for (const QString &function : functions) {
            if (TakesAddressStrings(function))
                return true;
        }
        return false;
    }

    void token()
    {
        const QChar c = css.at(i);
        const bool import = afterImport;
        afterImport = false;
        if (c == u'"' || c == u'\'') {
            const QString value = readString();
            if (import)
                writeAddress(value, true);
            else
                out += insideAddressFunction() ? QStringLiteral("''") : QuotedStyleString(value);
        } else if (c == u'@' && startsName(i + 1)) {
            ++i;
            const QString name = readName();
            out += u'@' + PlainStyleName(name);
            afterImport = name.compare(QLatin1String("import"), Qt::CaseInsensitive) == 0;
        } else if (startsName(i)) {
            const QString name = readName();
            qsizetype bracket = i;
            while (IsStyleBlank(at(bracket)))
                ++bracket;
            if (at(bracket) != u'(') {
                out += PlainStyleName(name);
                return;
            }
            // "url (" is no address to a browser; a simpler reader may take it for one.
            i = bracket + 1;
            const QString function = name.toLower();
            if (function == QLatin1String("url")) {
                writeAddress(readUrl(), import);
                return;
            }
            out += PlainStyleName(name) + u'(';
            functions.push_back(function);
        } else if (c == u'(') {
            functions.emplace_back();
            out += c;
            ++i;
        } else if (c == u')') {
            if (!functions.empty())
                functions.pop_back();
            out += c;
            ++i;
        } else if (c == u'\\' || c == u'<' || c.unicode() < 0x20) {
            ++i; // starts nothing a browser takes; a "<" could end the STYLE element in another reader
        } else {
            out += c;
            ++i;
        }
    }

    QStringView css;
    const StyleAddressConfiner &confine;
    qsizetype i = 0;
    QString out;
    std::vector<QString> functions; // open functions, innermost last ("" for a plain bracket)
    bool afterImport = false;
};

} // namespace

QString ConfinedStyleText(QStringView css, const StyleAddressConfiner &confine)
{
    return StyleScanner(css, confine).run();
}
