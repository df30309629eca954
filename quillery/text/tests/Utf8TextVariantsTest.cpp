/*
 * Tests of the UTF-8 variants of the text routines: language detection, blank-text checks,
 * punctuation spacing and symbol replacement. Inputs are made with Utf8, which turns wide text
 * into UTF-8 byte text. The no-break space and the ellipsis are taken from Win1251Utf8Table in the
 * same form. The fixture tests also get their settings reset and a temporary folder.
 */
#include "TextTestGlobals.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QString>

namespace {

// ConvertStringToUtf8 works in place, so the copy taken by value is converted and returned.
QString Utf8(QString text)
{
    ConvertStringToUtf8(text);
    return text;
}

} // namespace

TEST_F(TextGlobalsTest, DetectTextLanguageUtf8)
{
    const std::pair<QString, const char *> cases[] = {
        {"123456789", ""},
        {Utf8("Мама мыла раму, а папа читал. ñ ñ"), "Russian"},
        {Utf8("El niño come mañana en casa"), "Spanish"},
        {Utf8("El nino come manana en casa, ñ"), "English"}, // a single ñ is not enough
        {Utf8("Über die Brücke, über die Mühle"), "German"},
        {Utf8("<HEAD><TITLE>Brücke Über</TITLE></HEAD><P>plain English text here</P>"), "English"},
        {Utf8("Pójdź ęę żółw"), "Polish"},
    };
    for (const auto &[text, language] : cases) {
        QString argument = text;
        EXPECT_EQ(DetectTextLanguageUtf8(argument, false), QString::fromUtf8(language)) << text.toStdString();
    }
    // Only the first 10,000 characters are looked at.
    QString late = QString(10000, u'x') + Utf8("ñññ");
    EXPECT_EQ(DetectTextLanguageUtf8(late, false), "English");

    const QString path = folder.path() + "/book.txt";
    ASSERT_TRUE(WriteWholeFile(path, Utf8("Ein schöner Tag, schöne Grüße")));
    // With true the argument is a file path and the file's text is examined; the path itself comes
    // back unchanged.
    QString argument = path;
    EXPECT_EQ(DetectTextLanguageUtf8(argument, true), "German");
    EXPECT_EQ(argument, path);
}

TEST(Utf8TextVariants, IsEmptyTextUtf8)
{
    const QString nbsp = Win1251Utf8Table.at(160);
    EXPECT_TRUE(IsEmptyTextUtf8("", false));
    EXPECT_TRUE(IsEmptyTextUtf8(" \t\r\n" + nbsp + nbsp, false));
    EXPECT_FALSE(IsEmptyTextUtf8(" &nbsp; ", false));
    EXPECT_TRUE(IsEmptyTextUtf8(" &nbsp; ", true));
    EXPECT_FALSE(IsEmptyTextUtf8(nbsp.left(1), false)); // half a no-break space is a letter
}

TEST_F(TextGlobalsTest, FixPunctuationSpacingUtf8)
{
    // CleanBookGarbageIn starts at 0 and is restored when the test ends, also after the later
    // assignment of 1.
    ScopedChange keptGarbage(CleanBookGarbageIn, qint16(0));
    QString text = QStringLiteral("a  ,b ( c )");
    FixPunctuationSpacingUtf8(text, true, false);
    EXPECT_EQ(text, "a ,b ( c )"); // neither the option nor the setting: only blanks collapse
    // The third argument turns the punctuation fixes on while the setting is still 0: blanks
    // before the comma and inside the brackets go.
    FixPunctuationSpacingUtf8(text, false, true);
    EXPECT_EQ(text, "a,b (c)");

    CleanBookGarbageIn = 1;
    const QString ellipsis = Win1251Utf8Table.at(133);
    const std::pair<QString, QString> cases[] = {
        {"wait ... and", "wait" + ellipsis + " and"},
        {"so.....", "so" + ellipsis + "."}, // single passes leave a dot of a long run
        {"a -----", "a " + UnderscoreLine},
        {"x&nbsp;-&nbsp;___", "x&nbsp;" + UnderscoreLine},
        {"\"\"q\"\"", "\"q\""},
        {Utf8("« word »"), Utf8("«word»")},
    };
    for (const auto &[input, expected] : cases) {
        text = input;
        FixPunctuationSpacingUtf8(text, false, false);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}

TEST(Utf8TextVariants, SymbolReplacements)
{
    const QString nbsp = Win1251Utf8Table.at(160);
    QString text = "&lt;a&gt;\t" + nbsp + "b\tc";
    // The routine returns the text and also rewrites it. Entity angle brackets become single angle
    // quotes and tabs become blanks; with true the no-break space becomes &nbsp;, with false a
    // plain blank.
    EXPECT_EQ(ReplaceNonStandardSymbolsUtf8(text, true), Utf8("‹a›") + " &nbsp;b c");
    EXPECT_EQ(text, Utf8("‹a›") + " &nbsp;b c");
    text = "x" + nbsp;
    ReplaceNonStandardSymbolsUtf8(text, false);
    EXPECT_EQ(text, "x ");

    // U+2011 is the non-breaking hyphen; it becomes an ASCII hyphen.
    text = Utf8(QStringLiteral("a\u2011b"));
    ReplaceUtf8NonBreakingHyphen(text);
    EXPECT_EQ(text, "a-b");
}
