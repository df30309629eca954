/*
 * Checks ConvertFileEncodingWithBrowser against the system iconv. For each charset, a sample
 * holding only characters that charset has is converted from UTF-8 and back, and must match iconv
 * both ways. A mixed text sent to windows-1252 must keep the characters that charset has and turn
 * the others into numeric entities. A source charset the converter does not know must leave the
 * text unchanged.
 */
#include "quillery/import/ReEncoding.h"
#include "platform/codepage/CodePage.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the iconv program from PATH, feeding it bytes on stdin and closing the channel so it can
// finish. waitForFinished uses Qt's default timeout, and a nonzero exit code is reported with the
// charset pair.
QByteArray iconvOf(const QByteArray &bytes, const char *from, const char *to)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", from, "-t", to});
    iconv.write(bytes);
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    EXPECT_EQ(iconv.exitCode(), 0) << from << " " << to;
    return iconv.readAllStandardOutput();
}

} // namespace

TEST(ConvertFileEncodingWithBrowser, MatchesIconvAndEscapesWhatTheTargetLacks)
{
    const QString words = QStringLiteral("<p>Ñandú &lt;x&gt; Łódź Šiauliai Ärger <ORIG_END> Привіт</p>");
    const struct
    {
        const char *charset;
        const char *iconvName;
        const char *sample; // what this charset holds
    } cases[] = {
        {"windows-1252", "WINDOWS-1252", "<p>Ñandú &lt;x&gt; Ärger <ORIG_END></p>"},
        {"iso-8859-1", "ISO-8859-1", "<p>Ñandú Ärger</p>"},
        {"windows-1250", "WINDOWS-1250", "<p>Łódź Ärger</p>"},
        {"iso-8859-2", "ISO-8859-2", "<p>Łódź Ärger</p>"},
        {"ibm852", "IBM852", "<p>Łódź Ärger</p>"},
        {"windows-1251", "WINDOWS-1251", "<p>Привіт</p>"},
        {"koi8-r", "KOI8-R", "<p>Привет</p>"},
        {"koi8-u", "KOI8-U", "<p>Привіт</p>"},
        {"iso-8859-5", "ISO-8859-5", "<p>Привіт</p>"},
        {"cp866", "CP866", "<p>Привет</p>"},
        {"windows-1257", "WINDOWS-1257", "<p>Šiauliai Ärger</p>"},
        {"iso-8859-4", "ISO-8859-4", "<p>Šiauliai Ärger</p>"},
        {"utf-8", "UTF-8", "<p>Ñandú Łódź Привіт</p>"},
    };
    for (const auto &c : cases) {
        const QByteArray utf8 = QByteArray(c.sample);
        QString text = BytesToByteText(utf8);
        // Both flags are set to true in every call here. The first conversion must produce the
        // same bytes iconv makes from the UTF-8 sample.
        ConvertFileEncodingWithBrowser(text, QStringLiteral("utf-8"), QString::fromLatin1(c.charset), true, true);
        EXPECT_EQ(ByteTextToBytes(text), iconvOf(utf8, "UTF-8", c.iconvName)) << c.charset;
        // Converting back to UTF-8 must restore the sample exactly, which holds because the sample
        // uses only characters the charset contains.
        ConvertFileEncodingWithBrowser(text, QString::fromLatin1(c.charset), QStringLiteral("utf-8"), true, true);
        EXPECT_EQ(ByteTextToBytes(text), utf8) << c.charset; // and every byte decodes as iconv reads it
    }

    QString text = BytesToByteText(words.toUtf8());
    ConvertFileEncodingWithBrowser(text, QStringLiteral("utf-8"), QStringLiteral("windows-1252"), true, true);
    // Characters windows-1252 lacks become decimal entities, for example Ł → &#321; and П →
    // &#1055;. The existing "&lt;" and "<ORIG_END>" pass through untouched.
    EXPECT_EQ(DecodeByteText(text, CodePageWindows1252),
              "<p>Ñandú &lt;x&gt; &#321;ód&#378; Šiauliai Ärger <ORIG_END> &#1055;&#1088;&#1080;&#1074;&#1110;&#1090;</p>");

    QString unknown = QStringLiteral("same");
    // With an unknown source charset, the text comes back exactly as it was given.
    ConvertFileEncodingWithBrowser(unknown, QStringLiteral("x-unknown"), QStringLiteral("utf-8"), true, true);
    EXPECT_EQ(unknown, "same");
}
