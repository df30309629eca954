// Text that still carries HTML: the kept tags as marks, the hand-over from the
// plain-text engine, and whole books made by the tagged-text engine.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/ConvertTxtToHtml0.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtImportState.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Style marks use characters 20 and 21 where a kept tag's "<" and ">" stood, and link marks use 22
// and 23, so the plain-text engine cannot read a kept tag as text. Both pairs turn back into
// brackets, as the check after the table shows.
const QString S20 = QString(QChar(20));
const QString S21 = QString(QChar(21));
const QString L22 = QString(QChar(22));
const QString L23 = QString(QChar(23));

// Each switch is 1 (keep) or 0 (drop) in the cases below.
struct KeepOptions
{
    int styles, links, pictures;
};

// Call this after the case's ImportTestEnvironment is built, so the three keep settings apply to
// that case.
void SetKeep(const KeepOptions &keep)
{
    TxtKeepStyles = qint16(keep.styles);
    TxtKeepBookmarksLinks = qint16(keep.links);
    TxtKeepPictures = qint16(keep.pictures);
}

TEST(TaggedText, KeepMarksTable)
{
    struct Case
    {
        const char *name;
        KeepOptions keep;
        QString input;
        QString expected;
        // Expected value of `.any`. In these rows it is true exactly when a style, link or picture
        // mark is left in the output.
        bool result;
    };
    // Entities become text: &nbsp; and a tab become spaces and &shy; vanishes. &lt; and &gt;
    // become the ByteTextChar values shown, not brackets, so an escaped tag never turns into a
    // mark. Stray 20 and 22 characters in the input are dropped, so a page cannot forge a mark. A
    // kept link loses a javascript address and an onclick handler.
    const Case cases[] = {
        {"no closing bracket", {1, 1, 1}, QStringLiteral("a < b"), QStringLiteral("a < b"), false},
        {"tags only in head and comment",
         {1, 1, 1},
         QStringLiteral("<head><title>x</title></head><!-- c -->a&nbsp;b&shy;c\t&lt;d&gt;"),
         QStringLiteral("a bc ") + ByteTextChar(139) + QStringLiteral("d") + ByteTextChar(155),
         false},
        {"bold kept", {1, 1, 1}, QStringLiteral("<p>a <b>bold</b> word</p>"),
         QStringLiteral("a ") + S20 + "B" + S21 + "bold" + S20 + "/B" + S21 + " word", true},
        {"bold dropped", {0, 1, 1}, QStringLiteral("<p>a <b>bold</b> word</p>"), QStringLiteral("a bold word"), false},
        {"link kept", {0, 1, 1}, QStringLiteral("<p>see <a href=\"#n1\">note</a></p>"),
         QStringLiteral("see ") + L22 + "A href=\"#n1\"" + L23 + "note" + L22 + "/A" + L23, true},
        {"script link loses its handler and address", {0, 1, 1},
         QStringLiteral("<p><a href=\"javascript:evil()\" onclick=\"x()\" name=n>go</a></p>"),
         L22 + "A name=n" + L23 + "go" + L22 + "/A" + L23, true},
        {"picture on its own line", {0, 0, 1}, QStringLiteral("<p>before <img src=\"a.png\"> after</p>"),
         QStringLiteral("before \r\n<IMG src=\"a.png\">\r\n after"), true},
        {"own marks go", {0, 0, 0}, QStringLiteral("<p>x") + QChar(20) + QChar(22) + QStringLiteral("y</p>"),
         QStringLiteral("xy"), false},
        // Markup in a few lines of a long text goes all the same, whatever its name or form.
        {"word markup in prose", {0, 0, 0},
         QStringLiteral("Word<o:p></o:p> text and <figure>map</figure>\r\nline two\r\nline three\r\nline four\r\n"
                        "<?xml:namespace prefix = o ns=\"urn:schemas-microsoft-com:office:office\" />Office\r\nline six"),
         QStringLiteral("Word text and map\r\nline two\r\nline three\r\nline four\r\nOffice\r\nline six"), false},
        {"escaped tag stays text", {1, 1, 1}, QStringLiteral("<p>&lt;b&gt;</p>"),
         ByteTextChar(139) + QStringLiteral("b") + ByteTextChar(155), false},
    };
    // Each row gets a fresh environment. HtmlToTextKeepMarks rewrites `text` in place and returns
    // the flag. Only the trimmed text is compared, so whitespace left at either end is not
    // checked.
    for (const Case &c : cases) {
        ImportTestEnvironment env;
        SetKeep(c.keep);
        QString text = c.input;
        const bool result = HtmlToTextKeepMarks(text).any;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(text.trimmed(), c.expected) << c.name << ": " << text.toStdString();
    }
    // A mark opened with one pair and closed with the other still comes back as plain brackets:
    // S20 B S21 and L22 /A L23 around "x" give "<B>x</A>".
    QString marks = S20 + "B" + S21 + "x" + L22 + "/A" + L23;
    RestoreTagBracketsFromControlChars(marks);
    EXPECT_EQ(marks, QStringLiteral("<B>x</A>"));
}

// A tag split by a line break, whether its brackets are real or link marks, is joined with a
// space. An opener that never closes ("<never") loses its "<", and its break becomes a space.
// Breaks outside tags stay.
TEST(TaggedText, BrokenTagsAreJoined)
{
    ImportTestEnvironment env;
    QString text = QStringLiteral("one <IMG\r\nsrc=a.png>\r\ntwo ") + L22 + QStringLiteral("A\r\nhref=x") + L23
        + QStringLiteral("\r\nthree <never\r\nclosed");
    JoinBrokenTagLines(text);
    EXPECT_EQ(text, QStringLiteral("one <IMG src=a.png>\r\ntwo ") + L22 + QStringLiteral("A href=x") + L23
                        + QStringLiteral("\r\nthree never closed"));
}

// A book made from `html` written as a file of `extension`; "" when none was made.
QByteArray ImportedBook(const ImportTestEnvironment &env, const QString &extension, const QByteArray &html)
{
    const QString source = env.WriteInput(QStringLiteral("book.") + extension, html);
    // ConvertTxtFileToHtml0 returns the path of the made book, or an empty string when it made
    // none.
    const QString result = ConvertTxtFileToHtml0(source, {.sourceExt = extension});
    return result.isEmpty() ? QByteArray() : readBytes(result);
}

// A .txt or .tcr file never goes to the tagged engine, even with every keep switch on. A .html or
// .htm file goes there when any one switch is 1, and stays with the plain-text engine when all are
// 0. Either way, every word must reach the book.
TEST(TaggedText, HandOverMatrix)
{
    struct Case
    {
        const char *extension;
        KeepOptions keep;
        bool handedOver;
    };
    const Case cases[] = {
        {"txt", {1, 1, 1}, false}, {"tcr", {1, 1, 1}, false}, {"html", {1, 0, 0}, true},
        {"html", {0, 1, 0}, true}, {"htm", {0, 0, 1}, true},  {"html", {0, 0, 0}, false},
    };
    const QByteArray page = "<html><body><p>A <b>strong</b> word and <a href=\"#x\">a link</a>.</p></body></html>";
    for (const Case &c : cases) {
        ImportTestEnvironment env;
        SetKeep(c.keep);
        QString text = QString::fromLatin1(page);
        EXPECT_EQ(HandsOverToTaggedEngine(QLatin1String(c.extension), text), c.handedOver) << c.extension;
        const QByteArray book = ImportedBook(env, QLatin1String(c.extension), page);
        const VisibleBook visible = VisibleParagraphs(book);
        // An empty result means no word of the sentence was lost.
        EXPECT_EQ(FirstLostWord(WordsOf(QStringLiteral("A strong word and a link.")), visible).toStdString(), "")
            << c.extension << ": " << Joined(visible);
        // Only the tagged engine keeps the bold.
        EXPECT_EQ(book.contains("<B>strong</B>"), c.handedOver && c.keep.styles == 1) << c.extension;
    }
}

// Kept link addresses and picture names reach the book as written: the dash
// and equals-sign tidying of plain text is no step of this engine.
TEST(TaggedText, LinkAddressesAndPictureNamesStayWhole)
{
    ImportTestEnvironment env;
    SetKeep({1, 1, 1});
    // The picture is written into the same folder InputFilePath names, so the page's relative src
    // "a--b.png" refers to a file that exists.
    WritePicture(env.ProgramFolderPath() + QStringLiteral("/a--b.png"), 8, 8, "PNG");
    InputFilePath = env.ProgramFolderPath() + QStringLiteral("/book.html");
    const QByteArray page = "<html><body><p>The picture of the week:</p><p><img src=\"a--b.png\"></p>"
                            "<p>Read <a href=\"http://example.org/get?id=YWI==\">the whole page</a> there.</p>"
                            "</body></html>";
    const QByteArray book = ImportedBook(env, QStringLiteral("html"), page);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_TRUE(book.contains("href=\"http://example.org/get?id=YWI==\"")) << book.constData();
    // Captures the src value, quoted or not, up to a quote, space or ">".
    const QRegularExpression picture(QStringLiteral("<IMG [^>]*src=\"?([^\" >]+)"));
    const QRegularExpressionMatch match = picture.match(QString::fromUtf8(book));
    ASSERT_TRUE(match.hasMatch()) << book.constData();
    // The captured name must exist in BookWorkFolder, so the picture was copied under the name the
    // book uses.
    EXPECT_TRUE(QFile::exists(BookWorkFolder + u'/' + match.captured(1))) << match.captured(1).toStdString();
}

// Runs xmllint in HTML mode with no output and waits at most 30 seconds. It returns false on a
// non-zero exit code or when standard error reports a parser error.
bool ParsesAsHtml(const QString &path)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    xmllint.waitForFinished(30000);
    // The book's structure repeats its ids (every title is a SPAN id=title):
    // only a parser error counts.
    const QByteArray errors = xmllint.readAllStandardError();
    return xmllint.exitCode() == 0 && !errors.contains("parser error");
}

// Books read by eye when they were made; a change shows as a difference.
TEST(TaggedText, GoldenBooks)
{
    const char *books[] = {"tagged_picture_titles", "tagged_bold_contents"};
    for (const char *name : books) {
        ImportTestEnvironment env;
        SetKeep({1, 1, 1});
        // Epigraph, verse and contents detection are on, and Win1252 is the fallback encoding, so
        // the golden output depends on these settings.
        FindEpigraphs = 1;
        FindVerses = 1;
        ImportMakeContents = 1;
        DefaultTextEncoding = QStringLiteral("Win1252");
        // The page refers to lamp.gif, so a copy sits in the program folder next to InputFilePath.
        QFile::copy(QStringLiteral(LW_TEST_DATA "/lamp.gif"), env.ProgramFolderPath() + QStringLiteral("/lamp.gif"));
        InputFilePath = env.ProgramFolderPath() + QStringLiteral("/book.html");
        const QByteArray input = readBytes(QStringLiteral(LW_TEST_DATA "/") + QLatin1String(name) + QStringLiteral(".html"));
        QByteArray book = ImportedBook(env, QStringLiteral("html"), input);
        ASSERT_FALSE(book.isEmpty()) << name;
        const QString bookPath = BookWorkFolder + QStringLiteral("/book.html0");
        EXPECT_TRUE(ParsesAsHtml(bookPath)) << name;
        const QString expectedPath = QStringLiteral(LW_TEST_DATA "/") + QLatin1String(name) + QStringLiteral(".html0");
        QString dated = QString::fromUtf8(book);
        // The text after the address DIV up to the next tag is replaced by "DATE", so the
        // comparison does not depend on the day the book was made.
        dated.replace(QRegularExpression(QStringLiteral("(leafwright@example.org</DIV>\\r\\n<DIV align=center>)[^<]*")),
                      QStringLiteral("\\1DATE"));
        book = dated.toUtf8();
        // With LW_UPDATE_GOLDEN set, the expected file is first rewritten with this book, so the
        // comparison that follows passes and the new file can be read by eye.
        if (qEnvironmentVariableIsSet("LW_UPDATE_GOLDEN")) {
            QFile update(expectedPath);
            ASSERT_TRUE(update.open(QIODevice::WriteOnly));
            update.write(book);
        }
        EXPECT_EQ(book, readBytes(expectedPath)) << name;
        const VisibleBook visible = VisibleParagraphs(book);
        // Every word of the page, its title included, is in the book.
        QString words = QString::fromUtf8(input);
        // Tags and named entities become spaces. Numeric references are not matched and stay in
        // the word list.
        words.replace(QRegularExpression(QStringLiteral("<[^>]*>|&[a-z]+;")), QStringLiteral(" "));
        EXPECT_EQ(FirstLostWord(WordsOf(words), visible).toStdString(), "") << name << ": " << Joined(visible);
    }
}

// A text that still holds tags, saved in each code page a user's file comes
// in, keeps every word and its kept bold.
TEST(TaggedText, EncodingsKeepEveryWord)
{
    const QString russian = QStringLiteral(
        "Иван Петров\r\n\r\nДолгая дорога\r\n\r\n\r\n<b>Глава первая</b>\r\n\r\n"
        "   Старик вышел на <b>крыльцо</b> и долго смотрел на дорогу, по которой\r\n"
        "ушли его сыновья. Ветер гнал по полю сухие листья, и &lt;никто&gt; не шёл.\r\n\r\n"
        "   <a href=\"#end\">Конец</a> главы, и ещё одна строка о зиме, снеге и лесе.\r\n");
    const QString french = QStringLiteral(
        "Hélène Dubois\r\n\r\nLe Château\r\n\r\n\r\n<b>Chapitre premier</b>\r\n\r\n"
        "   Il était une fois un garçon très <i>sage</i> qui aimait les étés longs et les\r\n"
        "soirées d'hiver près du feu, là où sa sœur lisait à voix haute.\r\n");
    struct Case
    {
        const char *name;
        QString text;
        int codePage; // 0: UTF-8
        const char *language;
    };
    const Case cases[] = {
        {"Russian in Windows-1251", russian, 1251, "Russian"},
        {"Russian in KOI8-R", russian, 20866, "Russian"},
        {"Russian in UTF-8", russian, 0, "Russian"},
        {"French in UTF-8", french, 0, "French"},
        {"French in Windows-1252", french, 1252, "French"},
    };
    for (const Case &c : cases) {
        ImportTestEnvironment env;
        SetKeep({1, 1, 1});
        // The book language is set to the language of the case's text.
        BookLanguage = QLatin1String(c.language);
        // Windows-1251, KOI8-R and Windows-1252 bytes come from EncodeText. Code page 0 takes the
        // UTF-8 bytes directly.
        const QByteArray bytes = c.codePage == 0 ? c.text.toUtf8() : EncodeText(c.text, c.codePage);
        const QByteArray book = ImportedBook(env, QStringLiteral("htm"), bytes);
        ASSERT_FALSE(book.isEmpty()) << c.name;
        QString words = c.text;
        words.replace(QRegularExpression(QStringLiteral("<[^>]*>|&[a-z]+;")), QStringLiteral(" "));
        const VisibleBook visible = VisibleParagraphs(book);
        EXPECT_EQ(FirstLostWord(WordsOf(words), visible).toStdString(), "") << c.name << ": " << Joined(visible);
        // Each text holds a <b> element, so the kept bold must appear as <B>.
        EXPECT_TRUE(book.contains("<B>")) << c.name;
    }
}

} // namespace
