/*
 * Sorts tags into those of running text and those of blocks: IsPhraseTag reads a tag's name and
 * asks IsPhraseElement, and TextWithoutTags asks IsPhraseTag for each tag whether it leaves a
 * blank.
 */
#include "quillery/text/HtmlPhraseElements.h"

#include "quillery/text/TagNameLookup.h"

#include <QString>

bool IsPhraseElement(QStringView name)
{
    static constexpr std::u16string_view names[]
        = {u"a",     u"abbr", u"acronym", u"b",      u"bdi", u"bdo", u"big", u"br",   u"cite", u"code", u"del",
           u"dfn",   u"em",   u"font",    u"i",      u"img", u"ins", u"kbd", u"nobr", u"q",    u"s",    u"samp",
           u"small", u"span", u"strike",  u"strong", u"sub", u"sup", u"tt",  u"u",    u"var",  u"wbr"};
    // IsTagNameAmong gets this list, which must stay sorted; the build fails otherwise.
    static_assert(IsSortedTagNameList(names));
    return IsTagNameAmong(name, names);
}

bool IsPhraseTag(QStringView tag)
{
    qsizetype start = tag.startsWith(u"</") ? 2 : tag.startsWith(u'<') ? 1 : -1;
    if (start < 0)
        return false;
    qsizetype end = start;
    // Only ASCII letters and digits form the name: '<h1 class=x>' gives 'h1'; '<!--' gives none,
    // and so false.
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
        if (close < 0)
            break;
        result += QStringView(html).mid(position, open - position);
        const QStringView tag = QStringView(html).mid(open, close + 1 - open);
        // br is in the phrase list, so a line break is caught here to still leave a blank; '<b>'
        // is too short to match.
        const bool lineBreak = tag.size() > 3 && tag.at(1).toLower() == u'b' && tag.at(2).toLower() == u'r'
            && !tag.at(3).isLetterOrNumber();
        if (lineBreak || !IsPhraseTag(tag))
            result += u' ';
        position = close + 1;
    }
    result += QStringView(html).mid(position);
    return result;
}
