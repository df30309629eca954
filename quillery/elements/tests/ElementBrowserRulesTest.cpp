// The element browser's text rules.
#include "quillery/core/TextConstants.h"
#include "quillery/elements/ElementBrowserRules.h"

#include <QString>
#include <gtest/gtest.h>

// 29 characters stay as they are, while 30 have their middle words replaced by "/.../". The third
// case shows that CR LF is dropped before the cut, not turned into a blank.
TEST(ElementBrowserRules, AbbreviatedTextJoinsStartAndEndFromThirtyCharacters)
{
    const QString twentyNine = QStringLiteral("abcde fghij klmno pqrst uvwxy");
    ASSERT_EQ(twentyNine.size(), 29);
    EXPECT_EQ(AbbreviatedText(twentyNine), twentyNine);
    EXPECT_EQ(AbbreviatedText(twentyNine + QStringLiteral("z")), QStringLiteral("abcde fghij /.../ pqrst uvwxyz"));
    EXPECT_EQ(AbbreviatedText(QStringLiteral("one two\r\nthree four five six seven")),
              QStringLiteral("one twothree /.../ five six seven"));
}

TEST(ElementBrowserRules, ShortEntryIsOneLineOfFortyCharacters)
{
    // Blanks at both ends and line breaks are removed; 40 characters fit, and the 41st brings the
    // cut to 40 plus "...".
    EXPECT_EQ(ShortEntryText(QStringLiteral(" Chapter\r\nOne ")), QStringLiteral("ChapterOne"));
    EXPECT_EQ(ShortEntryText(QString(41, u'x')), QString(40, u'x') + QStringLiteral("..."));
    EXPECT_EQ(ShortEntryText(QString(40, u'x')), QString(40, u'x'));
}

TEST(ElementBrowserRules, DialogueCharacters)
{
    // A leading hyphen, straight quote, en dash, em dash or left double quote marks dialogue; an
    // opening guillemet and the empty string do not.
    const struct {
        QString text;
        bool dialogue;
    } cases[] = {{"- Yes", true},          {"\"Yes\"", true},   {QString(QChar(0x2013)) + "x", true},
                 {QString(QChar(0x2014)) + "x", true}, {QString(QChar(0x201C)) + "x", true},
                 {QString(QChar(0x00AB)) + "x", false}, {"Yes", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(StartsWithDialogueChar(c.text), c.dialogue) << c.text.toStdString();
}

TEST(ElementBrowserRules, NextParagraphContinuesABrokenSentence)
{
    // A lower-case letter, a leading 9 or a leading no-break space continues a sentence, in Latin
    // or Cyrillic. Capitals, a leading 0, Roman numerals, dashes, guillemets, the ellipsis, an
    // opening parenthesis and empty text do not.
    const struct {
        QString next;
        bool continues;
    } cases[] = {{"went on", true},
                 {"9 more", true},
                 {QString(QChar(0x00A0)) + "indented", true},
                 {"Capital", false},
                 {"0 to 8 digit", false},
                 {"IV", false},
                 {"X", false},
                 {"- dash", false},
                 {QString(QChar(0x2014)) + " em", false},
                 {QString(QChar(0x00AB)) + "quote", false},
                 {QString(QChar(0x2026)) + "dots", false},
                 {"(aside", false},
                 {QString::fromUtf8("дальше"), true},
                 {QString::fromUtf8("Дальше"), false},
                 {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ContinuesBrokenSentence(c.next), c.continues) << c.next.toStdString();
}

TEST(ElementBrowserRules, SentenceEndsAndParagraphText)
{
    // A period and the ellipsis character end a sentence; a colon does not, and empty text never
    // does.
    EXPECT_TRUE(EndsWithOneOf(QStringLiteral("Done."), SentenceEndChars));
    EXPECT_TRUE(EndsWithOneOf(QStringLiteral("And so") + QChar(0x2026), SentenceEndChars));
    EXPECT_FALSE(EndsWithOneOf(QStringLiteral("As follows:"), SentenceEndChars));
    EXPECT_FALSE(EndsWithOneOf(QString(), SentenceEndChars));
    // Only the blank is trimmed: an indent of no-break spaces stays part of the text.
    const QString indented = QString(2, QChar(0x00A0)) + QStringLiteral("Text ");
    EXPECT_EQ(BrowserParagraphText(QStringLiteral("  ") + indented), QString(2, QChar(0x00A0)) + "Text");
}

TEST(ElementBrowserRules, PictureSources)
{
    // A file URL gives its last path part with percent escapes decoded and the trailing blank
    // dropped; a bare name stays as it is, and empty stays empty.
    EXPECT_EQ(PictureFileName(QStringLiteral("file:///home/me/My%20Book/pic%201.png ")), QStringLiteral("pic 1.png"));
    EXPECT_EQ(PictureFileName(QStringLiteral("pic.jpg")), QStringLiteral("pic.jpg"));
    EXPECT_EQ(PictureFileName(QString()), QString());
    const struct {
        QString src;
        bool web;
    } cases[] = {{"http://a.org/p.png", true},       {"https://a.org/p.png", true},
                 {"ftp://a.org/p.png", true},        {"HTTP://a.org/p.png", false},
                 {"x/http://a.org/p.png", false},    {"https://a.org/?from=http://b", false},
                 {"p.png", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsWebPictureSource(c.src), c.web) << c.src.toStdString();
}
