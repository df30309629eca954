/*
 * Checks GetElementWrapperTags, which reads an element's outer HTML and returns the opening and
 * closing tags for its element kind, including that kind's colour. The rows cover the book author
 * and title headings, the title, subtitle, epigraph, cite, verse, text author, LWSIGN and
 * annotation spans, and the fallback paragraph. The first kind that matches decides. The title
 * colour is changed for this test, so the title row shows that the tags use the current setting.
 */
#include "quillery/editor/ElementWrapperTags.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>
#include <gtest/gtest.h>

TEST(ElementWrapperTags, FirstMatchingKindDecides)
{
    // ScopedChange restores the title colour when the test ends, so later tests see the usual
    // value.
    const ScopedChange<QString> titleColour(TitleColor, "#123456");
    struct Case
    {
        const char *html, *open, *close;
    };
    // An H2 without an id counts as a book title. An annotation yields only its inner division,
    // while LWSIGN keeps both its span and its division. Empty input falls back to the indented
    // justified paragraph.
    const Case cases[] = {
        {"<H2 id=BookAuthor align=center>A</H2>", "<H2 id=BookAuthor align=center><FONT color=#ff0000><B>",
         "</B></FONT></H2>"},
        {"<H2 align=center>Any heading</H2>", "<H2 id=BookTitle align=center><FONT color=#B90000><B>",
         "</B></FONT></H2>"},
        {"<SPAN id=title><DIV align=center>T</DIV></SPAN>",
         "<SPAN id=title><DIV align=center><FONT color=#123456><B>", "</B></FONT></DIV></SPAN>"},
        {"<SPAN id=subtitle><DIV align=center>S</DIV></SPAN>",
         "<SPAN id=subtitle><DIV align=center><FONT color=#007373><B>", "</B></FONT></DIV></SPAN>"},
        {"<SPAN id=epigraph><DIV align=justify>E</DIV></SPAN>", "<SPAN id=epigraph><I><FONT color=#0000CD>",
         "</FONT></I></SPAN>"},
        {"<SPAN id=cite>C</SPAN>", "<SPAN id=cite><FONT color=#008000>", "</FONT></SPAN>"},
        {"<SPAN id=verse>V</SPAN>", "<SPAN id=verse><I><FONT color=#3D00B9>", "</FONT></I></SPAN>"},
        {"<SPAN id=txtaut>A</SPAN>", "<SPAN id=txtaut><FONT color=#A52A2A>", "</FONT></SPAN>"},
        {"<SPAN id=LWSIGN><DIV align=center>x</DIV></SPAN>", "<SPAN id=LWSIGN><DIV align=center>", "</DIV></SPAN>"},
        {"<SPAN id=annotation><DIV align=center>x</DIV></SPAN>", "<DIV align=center>", "</DIV>"},
        // lower case matches nothing; a paragraph of an epigraph is a paragraph
        {"<span id=title><DIV align=justify>x</DIV></span>", "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;", "</DIV>"},
        {"<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Line of an epigraph</DIV>",
         "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;", "</DIV>"},
        {"", "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;", "</DIV>"},
    };
    for (const Case &c : cases) {
        // Both outputs start as "old", so a row where the function left them unset would fail.
        QString open = "old", close = "old";
        GetElementWrapperTags(c.html, open, close);
        EXPECT_EQ(open, c.open) << c.html;
        EXPECT_EQ(close, c.close) << c.html;
    }
}
