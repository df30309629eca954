/*
 * Checks the two entity decoders. ReplaceNamedEntities turns named references into UTF-8 byte text
 * in a single pass. ReplaceEntitiesWithChars turns named and numeric references into characters of
 * the input code page, which depends on the global BookLanguage, and leaves a decimal reference
 * where that code page lacks the letter.
 */
#include "TextTestGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/EntityReplacement.h"

#include <QString>

namespace {

// UTF-8 bytes of a text, held as byte text.
QString ByteUtf8(const char *text)
{
    // BytesToByteText holds each byte as one character, the form that ReplaceNamedEntities writes
    // its results in.
    return BytesToByteText(QByteArray(text));
}

} // namespace

TEST_F(TextGlobalsTest, ReplaceNamedEntitiesDecodesInOnePass)
{
    // &nbsp; stays as it is, and names are case-sensitive, so &ALPHA; is unknown. A lone & before
    // a reference is kept, and numeric references are left alone.
    const std::pair<QString, QString> cases[] = {
        {"no references here", "no references here"},
        {"&hellip;", ByteUtf8("…")},
        {"a&nbsp;&ndash;b", "a&nbsp;" + ByteUtf8("–") + "b"},
        {"&Alpha;&alpha;&ALPHA;", ByteUtf8("Αα") + "&ALPHA;"},
        {"&euro;&tilde;&thetasym;", ByteUtf8("€˜ϑ")},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        // what "&amp;" turns into is text, never read again as a reference
        {"&amp;copy; &amp;ndash;", "&copy; &ndash;"},
        {"&&copy;", "&" + ByteUtf8("©")},
        {"&unknown; &#8211;", "&unknown; &#8211;"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        ReplaceNamedEntities(text);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}

TEST_F(TextGlobalsTest, ReplaceEntitiesWithCharsGivesCodePageCharacters)
{
    // Here &amp; is removed outright, so &amp;quot; leaves quot;, and soft hyphens vanish in both
    // spellings. Named letters missing from the code page become decimal references; hex,
    // zero-padded and &#127; references stay untouched. &nbsp; stays named but &#160; becomes a
    // character. &ndash; and &mdash; become -, and each of the three spaces becomes one blank.
    const std::pair<QString, QString> cases[] = {
        {"plain", "plain"},
        {"a&amp;b", "ab"},
        {"&amp;quot;", "quot;"},
        {"&amp;copy;", "copy;"},
        {"soft&shy;hy&#173;phen", "softhyphen"},
        {"&quot;&copy;&#169;", "\"" + Codes({169, 169})},
        // Letters that Windows-1251 lacks stay references, which the book shows as they are.
        {"&#233;&eacute;", "&#233;&#233;"},
        {"&#xE9; &#0233; &#127;", "&#xE9; &#0233; &#127;"},
        {"&nbsp;&#160;", "&nbsp;" + Codes({160})},
        {"&lsquo;&rsquo;&ldquo;&rdquo;&hellip;", Codes({145, 146, 147, 148, 133})},
        {"&ndash;&mdash;&ensp;&emsp;&thinsp;", "-- " + QString("  ")},
        {"&iexcl;&sect;&Auml;&Aring;&yuml;", "&#161;" + Codes({167}) + "&#196;&#197;&#255;"},
        {"&#128;&#150;&#138;", Codes({136, 150}) + "&#138;"}, // 128..159 read as Windows-1252 reads them
        {"&#8211;&#8220;&#8364;", "-" + Codes({147, 136})},
        {"&#261;", "&#261;"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        ReplaceEntitiesWithChars(text);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}

// A reference becomes the input code page's own character for it, never
// another letter of that code page's byte.
TEST_F(TextGlobalsTest, ReplaceEntitiesWithCharsKeepsEveryLetterInTheInputCodePage)
{
    // é and ç stay references under Russian, with &ccedil; rewritten as &#231;, and become
    // characters under Spanish and Polish; the guillemets and &#8212; convert in all three.
    const char *text = "caf&#233; gar&ccedil;on &#171;&#8212;&#187;";
    const std::pair<const char *, QString> cases[] = {
        {"Russian", "caf&#233; gar&#231;on " + Codes({171}) + "-" + Codes({187})},
        {"Spanish", "caf" + Codes({233}) + " gar" + Codes({231}) + "on " + Codes({171}) + "-" + Codes({187})},
        {"Polish", "caf" + Codes({233}) + " gar" + Codes({231}) + "on " + Codes({171}) + "-" + Codes({187})},
    };
    for (const auto &[language, expected] : cases) {
        // ReplaceEntitiesWithChars reads the global BookLanguage, so each case sets it before
        // converting.
        BookLanguage = QLatin1String(language);
        QString t = QLatin1String(text);
        ReplaceEntitiesWithChars(t);
        EXPECT_EQ(t, expected) << language;
    }
}

TEST_F(TextGlobalsTest, ReplaceEntitiesWithCharsTakesPolishAndCzechLettersByBookLanguage)
{
    const char *text = "&#261;&#347;&#283;&#367;";
    // Polish converts only the first two references and Czech only the last two; auto converts
    // none.
    const std::pair<const char *, QString> cases[] = {
        {"Polish", Codes({185, 156}) + "&#283;&#367;"},
        {"Czech", "&#261;&#347;" + Codes({236, 249})},
        {"auto", text},
    };
    for (const auto &[language, expected] : cases) {
        BookLanguage = QLatin1String(language);
        QString t = QLatin1String(text);
        ReplaceEntitiesWithChars(t);
        EXPECT_EQ(t, expected) << language;
    }
}
