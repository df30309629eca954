/*
 * Builds the opening and closing tags for a new element of the kind that given markup shows,
 * taking the first match in a fixed series of substring tests. Each coloured kind wraps its text
 * in a FONT with that kind's colour setting. The signature and the centred division get no font,
 * and the fallback paragraph opens with ParagraphIndent.
 */
#include "quillery/editor/ElementWrapperTags.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QString>

namespace {

QString Font(const QString &colour)
{
    // The colour is inserted unquoted; e.g. a colour setting of red gives <FONT color=red>.
    return QStringLiteral("<FONT color=") + colour + u'>';
}

} // namespace

void GetElementWrapperTags(const QString &elementHtml, QString &openTag, QString &closeTag)
{
    // The tests match anywhere in the markup, nested elements included, so when more than one
    // kind's text appears, the order of the branches decides which kind is taken.
    const auto has = [&](const char *text) { return elementHtml.contains(QLatin1String(text)); };
    const auto set = [&](const QString &open, const char *close) {
        openTag = open;
        closeTag = QLatin1String(close);
    };
    // Every level-2 heading that is not the book author counts as the book title.
    if (has("<H2") && has("id=BookAuthor"))
        set("<H2 id=BookAuthor align=center>" + Font(BookAuthorColor) + "<B>", "</B></FONT></H2>");
    else if (has("<H2"))
        set("<H2 id=BookTitle align=center>" + Font(BookTitleColor) + "<B>", "</B></FONT></H2>");
    else if (has("<SPAN id=title"))
        set("<SPAN id=title><DIV align=center>" + Font(TitleColor) + "<B>", "</B></FONT></DIV></SPAN>");
    else if (has("<SPAN id=subtitle"))
        set("<SPAN id=subtitle><DIV align=center>" + Font(SubtitleColor) + "<B>", "</B></FONT></DIV></SPAN>");
    else if (has("<SPAN id=epigraph"))
        set("<SPAN id=epigraph><I>" + Font(EpigraphColor), "</FONT></I></SPAN>");
    else if (has("<SPAN id=cite"))
        set("<SPAN id=cite>" + Font(CiteColor), "</FONT></SPAN>");
    else if (has("<SPAN id=verse"))
        set("<SPAN id=verse><I>" + Font(VerseColor), "</FONT></I></SPAN>");
    else if (has("<SPAN id=txtaut"))
        set("<SPAN id=txtaut>" + Font(TextAuthorColor), "</FONT></SPAN>");
    else if (has("<SPAN id=LWSIGN"))
        set(QStringLiteral("<SPAN id=LWSIGN><DIV align=center>"), "</DIV></SPAN>");
    else if (has("<DIV align=center"))
        set(QStringLiteral("<DIV align=center>"), "</DIV>");
    else
        set("<DIV align=justify>" + ParagraphIndent, "</DIV>");
}
