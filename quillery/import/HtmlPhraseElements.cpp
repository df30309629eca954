/*
 * Separates inline phrase markup from other markup, so that taking tags out of HTML keeps the
 * words of one phrase joined. IsPhraseTag reads a tag's name for IsPhraseElement, and
 * TextWithoutTags puts a blank wherever other markup stood.
 */
#include "quillery/import/HtmlPhraseElements.h"

#include <QSet>
#include <QString>

bool IsPhraseElement(QStringView name)
{
    static const QSet<QString> names = {
        u"a"_qs,   u"abbr"_qs, u"acronym"_qs, u"b"_qs,    u"bdi"_qs,  u"bdo"_qs,    u"big"_qs,  u"br"_qs,
        u"cite"_qs, u"code"_qs, u"del"_qs,    u"dfn"_qs,  u"em"_qs,   u"font"_qs,   u"i"_qs,    u"img"_qs,
        u"ins"_qs, u"kbd"_qs,  u"nobr"_qs,    u"q"_qs,    u"s"_qs,    u"samp"_qs,   u"small"_qs, u"span"_qs,
        u"strike"_qs, u"strong"_qs, u"sub"_qs, u"sup"_qs, u"tt"_qs,   u"u"_qs,      u"var"_qs,  u"wbr"_qs};
    // The name is lowered first, so "SPAN" and "Span" both count as phrase elements.
    return names.contains(name.toString().toLower());
}

bool IsPhraseTag(QStringView tag)
{
    qsizetype start = tag.startsWith(u"</") ? 2 : tag.startsWith(u'<') ? 1 : -1;
    if (start < 0)
        return false;
    qsizetype end = start;
    while (end < tag.size() && tag.at(end).unicode() < 0x80 && tag.at(end).isLetterOrNumber())
        ++end;
    return end > start && IsPhraseElement(tag.mid(start, end - start));
}

QString TextWithoutTags(const QString &html)
{
    QString result;
    result.reserve(html.size());
    qsizetype position = 0;
    for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', position)) {
        const qsizetype close = html.indexOf(u'>', open);
        // A "<" with no ">" after it ends the scan, and everything from position on is copied
        // unchanged after the loop.
        if (close < 0)
            break;
        result += QStringView(html).mid(position, open - position);
        const QStringView tag = QStringView(html).mid(open, close + 1 - open);
        // "br" is in the phrase set but ends a line, so it still becomes a blank; "<br>" and
        // "<BR/>" match here.
        const bool lineBreak = tag.size() > 3 && tag.at(1).toLower() == u'b' && tag.at(2).toLower() == u'r'
            && !tag.at(3).isLetterOrNumber();
        if (lineBreak || !IsPhraseTag(tag))
            result += u' ';
        position = close + 1;
    }
    result += QStringView(html).mid(position);
    return result;
}
