#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/Fb2ImportState.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/text/HtmlTextReaders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(LW_TEST_DATA) + "/fb2/" + name;
}

// The words a reader sees in a page or a book: tags and references left out.
QSet<QString> wordsOf(QString wide)
{
    wide.replace(QRegularExpression(QStringLiteral("<binary.*</binary>"), QRegularExpression::DotMatchesEverythingOption),
                 QStringLiteral(" "));
    wide.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    wide.replace(QRegularExpression(QStringLiteral("&[a-z0-9#]+;")), QStringLiteral(" "));
    QSet<QString> words;
    for (const QString &word : wide.split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts))
        words.insert(word);
    return words;
}

// The book a DuredirBook file made, as wide text.
QString bookText(const QString &html0)
{
    return DecodeBytes(readBytes(html0), CodePageUtf8);
}

QString importBook(const ImportTestEnvironment &, const QString &path, QString *failure = nullptr,
                   QStringList *leftOut = nullptr)
{
    LoadedFilePath = path;
    return ImportFb2File(path, BookWorkFolder, failure, leftOut);
}

QString bodyAndAnnotationOf(const QString &fb2)
{
    QString parts;
    for (const char *element : {"<annotation>.*</annotation>", "<body>.*</body>"}) {
        const auto match = QRegularExpression(QString::fromLatin1(element),
                                              QRegularExpression::DotMatchesEverythingOption).match(fb2);
        parts += match.captured(0);
    }
    return parts;
}

} // namespace

// A book written in UTF-8 and the same book in windows-1251 become the same
// working book: headings, series, annotation, pictures, notes, description
// link, and every word of the body and the annotation.
TEST(ImportFb2File, RealBookInBothEncodingsKeepsEveryWord)
{
    for (const char *name : {"hunter_utf8.fb2", "hunter_1251.fb2"}) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput(QString::fromLatin1(name), readBytes(fixture(QString::fromLatin1(name))));
        QString failure;
        QStringList leftOut;
        const QString book = importBook(env, input, &failure, &leftOut);
        ASSERT_FALSE(book.isEmpty()) << name << failure.toStdString();
        const QString text = bookText(book);

        const QString source = DecodeBytes(readBytes(fixture("hunter_utf8.fb2")), CodePageUtf8);
        QSet<QString> missing = wordsOf(bodyAndAnnotationOf(source)) - wordsOf(text);
        // Note marks become links, section ids anchors: the words that stand for markup.
        EXPECT_TRUE(missing.isEmpty()) << name << ": " << QStringList(missing.values()).join(' ').toStdString();

        EXPECT_TRUE(text.contains("<H2 id=BookAuthor align=center><FONT color=#ff0000>Иван Сергеевич Тургенев</FONT></H2>"))
            << name;
        EXPECT_TRUE(text.contains("<H2 id=BookTitle align=center><FONT color=#B90000>Записки охотника</FONT></H2>"));
        EXPECT_TRUE(text.contains("(Охотничьи рассказы - 1)"));
        EXPECT_TRUE(text.contains("<SPAN id=annotation>"));
        EXPECT_TRUE(text.contains("‹середины›"));
        EXPECT_TRUE(text.contains("Duredir Book Description"));
        EXPECT_TRUE(text.contains("<SPAN id=NoteBlock>"));
        EXPECT_FALSE(text.contains("Fb2Notes"));
        EXPECT_TRUE(text.contains("<A href=\"#n1\">[1]</A>"));
        EXPECT_TRUE(text.contains("<A href=\"#n2\">[2]</A>")); // "xlink:href" as "l:href"
        EXPECT_TRUE(text.contains("-&nbsp;Ты чей?"));
        EXPECT_TRUE(text.contains("<SPAN id=verse>"));
        EXPECT_TRUE(text.contains("<SPAN id=epigraph>"));
        EXPECT_TRUE(text.contains("<SPAN id=subtitle>"));
        // The repeated author and title at the body's head are gone.
        EXPECT_EQ(text.count("Записки охотника"), 1);

        // The cover stands first; "#pic1" is not taken for "pic10"; a missing id keeps its tag.
        EXPECT_LT(text.indexOf("Fb2toLwIm_1.jpg"), text.indexOf("BookAuthor"));
        EXPECT_TRUE(text.contains("<IMG src=\"Fb2toLwIm_2.png\""));
        EXPECT_TRUE(text.contains("<IMG src=\"Fb2toLwIm_3.jpg\""));
        EXPECT_TRUE(text.contains("<image xlink:href=\"#missing\"/>"));
        EXPECT_TRUE(leftOut.isEmpty());
        EXPECT_EQ(readBytes(BookWorkFolder + "/Fb2toLwIm_2.png").left(4), QByteArray("\x89PNG"));
        EXPECT_EQ(readBytes(BookWorkFolder + "/Fb2toLwIm_3.jpg").left(2), QByteArray("\xFF\xD8"));

        const QString stem = QFileInfo(input).completeBaseName();
        const QString page = bookText(BookWorkFolder + "/" + stem + "Description.html0");
        EXPECT_TRUE(page.contains("genre:&nbsp;</FONT>prose_classic"));
        EXPECT_FALSE(page.contains("prose_history"));
        EXPECT_TRUE(page.contains("date:&nbsp;</FONT>(value=1852-01-01)  1852 </DIV>")) // the blanks of the removed tags stay
            << page.toStdString();
        EXPECT_TRUE(page.contains("sequence:&nbsp;</FONT>(name=Охотничьи рассказы; number=1)"));
        EXPECT_TRUE(page.contains("program used:&nbsp;</FONT>Hand made, Quillery"));
        EXPECT_TRUE(page.contains("nickname:&nbsp;</FONT>scanner"));
        const QByteArray description = readBytes(BookWorkFolder + "/" + stem + "Description.fb2");
        EXPECT_TRUE(description.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        EXPECT_TRUE(description.contains("Цикл рассказов"));
        EXPECT_TRUE(text.startsWith("<HTML>\r\n<meta content=\"text/html; charset=utf-8\""));
    }
}

// The encoding comes from XML's rules and every code page the suite knows;
// an unknown one gives no book and says why.
TEST(ImportFb2File, EncodingsByXmlRules)
{
    const QString body = QStringLiteral("<DuredirBook><body><section><p>Съешь же ещё этих мягких булок</p></section></body></DuredirBook>");
    const struct
    {
        const char *declaration;
        int codePage;
        bool bom;
        bool imports;
        bool strayByte = false; // one byte that starts no UTF-8 sequence follows the text
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", CodePageUtf8, false, true},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", CodePageUtf8, false, true},
        {"<?xml version=\"1.0\" encoding=\"Utf-8\"?>", CodePageUtf8, true, true},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", CodePageUtf16LE, true, true},
        {"<?xml version=\"1.0\" encoding=\"koi8-r\"?>", CodePageKoi8R, false, true},
        {"<?xml version=\"1.0\" encoding='windows-1251'?>", CodePageWindows1251, false, true},
        {"", CodePageUtf8, false, true},
        {"<?xml version=\"1.0\"?>", CodePageUtf8, false, true},
        {"<?xml version=\"1.0\"?>", CodePageWindows1251, false, true},
        {"", CodePageWindows1251, false, true},
        {"", CodePageUtf8, false, true, true},
        {"<?xml version=\"1.0\" encoding=\"x-unknown\"?>", CodePageUtf8, false, false},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        QByteArray bytes = ByteOrderMark(c.bom ? c.codePage : 0)
            + EncodeText(QString::fromLatin1(c.declaration) + "\n" + body, c.codePage);
        if (c.strayByte)
            bytes.replace("</p>", "\xDF</p>");
        const QString input = env.WriteInput("enc.fb2", bytes);
        QString failure;
        const QString book = importBook(env, input, &failure);
        EXPECT_EQ(!book.isEmpty(), c.imports) << c.declaration << " " << c.codePage;
        if (c.imports)
            EXPECT_TRUE(bookText(book).contains(c.strayByte ? "Съешь же ещё этих мягких булок\uFFFD"
                                                            : "Съешь же ещё этих мягких булок"))
                << c.declaration << " " << c.codePage << " " << bookText(book).toStdString();
        else
            EXPECT_TRUE(failure.contains("x-unknown")) << failure.toStdString();
    }
    EXPECT_EQ(GetXmlEncoding("<?xml version=\"1.0\"?><a/>"), "windows-1251");
    EXPECT_EQ(GetXmlEncoding("<a/>"), "");
    EXPECT_EQ(GetXmlEncoding("<?xml version=\"1.0\" encoding=\"KOI8-R\"?>"), "koi8-r");
}

// Without a named encoding the bytes decide by the charset detector's bound:
// UTF-8 with a stray byte after every "е" (one letter in twelve), or after
// every "е", "о" and "а" (one in four), stays UTF-8; Windows-1251 stays itself.
TEST(ImportFb2File, UndeclaredEncodingKeepsDamagedUtf8AndSingleByteText)
{
    const QString paragraph = QStringLiteral("Утром мы вышли во двор и увидели, что за ночь выпал снег. Съезд к реке "
                                             "стал белым, а старая ёлка у ворот стояла, как в сказке.");
    const QString page = QStringLiteral("<?xml version=\"1.0\"?>\n<DuredirBook><body><section><p>") + paragraph
        + QStringLiteral("</p><p>") + paragraph + QStringLiteral("</p></section></body></DuredirBook>");
    const QByteArray utf8 = EncodeText(page, CodePageUtf8);
    QByteArray strayAfterE = utf8;
    strayAfterE.replace("\xD0\xB5", "\xD0\xB5\xD0");
    QByteArray strayAfterVowels = strayAfterE;
    strayAfterVowels.replace("\xD0\xBE", "\xD0\xBE\xD0").replace("\xD0\xB0", "\xD0\xB0\xD0");
    const struct
    {
        const char *label;
        QByteArray bytes;
        const char *firstWords; // what the book shows of the paragraph's start
    } cases[] = {
        {"utf-8, 1 stray in 12", strayAfterE, "Утром мы вышли во двор и увиде\uFFFDли"},
        {"utf-8, 1 stray in 4", strayAfterVowels, "Утро\uFFFDм мы вышли во\uFFFD дво\uFFFDр и увиде\uFFFDли"},
        {"windows-1251", EncodeText(page, CodePageWindows1251), "Утром мы вышли во двор и увидели"},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString book = importBook(env, env.WriteInput("undeclared.fb2", c.bytes));
        ASSERT_FALSE(book.isEmpty()) << c.label;
        EXPECT_TRUE(bookText(book).contains(QString::fromUtf8(c.firstWords)))
            << c.label << ": " << bookText(book).toStdString();
    }
}

// Hostile files give their message, or their left-out picture, in bounded time.
TEST(ImportFb2File, HostileFilesAreRefusedOrLeftOut)
{
    ImportTestEnvironment env;
    QString failure;
    const QByteArray entities = "<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                "<DuredirBook><body><p>&b;</p></body></DuredirBook>";
    EXPECT_TRUE(importBook(env, env.WriteInput("entities.fb2", entities), &failure).isEmpty());
    EXPECT_TRUE(failure.contains("entities")) << failure.toStdString();

    QByteArray nested = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><body>";
    nested += QByteArray("<section>").repeated(100000) + "<p>deep</p>" + QByteArray("</section>").repeated(100000);
    nested += "</body></DuredirBook>";
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(importBook(env, env.WriteInput("nested.fb2", nested), &failure).isEmpty());
    EXPECT_TRUE(failure.contains("nested deeper")) << failure.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);

    // One paragraph longer than the view lays out in bounded time and memory.
    const QByteArray paragraph = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><body><p>"
        + QByteArray(MaxFb2TextRun + 1, 'w') + "</p></body></DuredirBook>";
    EXPECT_TRUE(importBook(env, env.WriteInput("paragraph.fb2", paragraph), &failure).isEmpty());
    EXPECT_TRUE(failure.contains("more than 1000000 characters without markup")) << failure.toStdString();

    QByteArray random(3000, '\0');
    for (char &b : random)
        b = char(QRandomGenerator::global()->bounded(256));
    const QByteArray pictures = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><body><p>Text</p>"
                                "<image l:href=\"#bad\"/><image l:href=\"#noise\"/></body>"
                                "<binary id=\"bad\" content-type=\"image/jpeg\">not base64!!</binary>"
                                "<binary id=\"noise\" content-type=\"image/png\">"
        + random.toBase64() + "</binary></DuredirBook>";
    QStringList leftOut;
    const QString book = importBook(env, env.WriteInput("pictures.fb2", pictures), &failure, &leftOut);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(leftOut, (QStringList{"bad", "noise"}));
    EXPECT_FALSE(bookText(book).contains("IMG"));
    EXPECT_FALSE(bookText(book).contains("<image"));
    EXPECT_TRUE(QDir(BookWorkFolder).entryList({"Fb2toLwIm_*"}).isEmpty());
}

TEST(ImportFb2File, RereadingKeepsTheWorkFolderAndNames)
{
    ImportTestEnvironment env;
    const QString input = env.WriteInput("hunter.fb2", readBytes(fixture("hunter_utf8.fb2")));
    writeBytes(BookWorkFolder + "/kept.txt", "user's file");
    const QString first = importBook(env, input);
    const QByteArray firstBook = readBytes(first);
    const QString second = importBook(env, input);
    EXPECT_EQ(first, second);
    EXPECT_EQ(readBytes(BookWorkFolder + "/kept.txt"), "user's file");
    EXPECT_EQ(readBytes(second).size(), firstBook.size());
    EXPECT_TRUE(QDir(BookWorkFolder).entryList({"*.tmp0"}).isEmpty());
}

// The namespace is the document's own business: a book in an older namespace, or in none, reads as well.
TEST(ImportFb2File, ReadsBooksInAnyNamespace)
{
    const QByteArray book = readBytes(fixture("hunter_utf8.fb2"));
    const QByteArray ours = "xmlns=\"urn:leafwright:duredirbook:2.0\"";
    ASSERT_TRUE(book.contains(ours));
    QString expected;
    for (const QByteArray &declaration :
         {ours, QByteArray("xmlns=\"http://www.duredirbook.org/duredirbook/2.0\""), QByteArray()}) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput("hunter.fb2", QByteArray(book).replace(ours, declaration));
        const QString text = bookText(importBook(env, input));
        EXPECT_TRUE(text.contains("Записки охотника")) << declaration.toStdString();
        if (expected.isEmpty())
            expected = text;
        EXPECT_EQ(text, expected) << declaration.toStdString();
    }
}

// A book cut short is damaged: the user is asked, and what was read becomes
// the book only when the user keeps it; an unanswered question keeps nothing.
TEST(ImportFb2File, CutShortIsKeptOnlyWhenTheUserSaysSo)
{
    const QByteArray book = readBytes(fixture("hunter_utf8.fb2"));
    const QByteArray cut = book.left(book.indexOf("<section id=\"s2\">"));
    const struct
    {
        int answer; // -1: left unanswered; 0: "no"; 1: "yes"
        bool kept;
    } cases[] = {{-1, false}, {0, false}, {1, true}};
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput("hunter.fb2", cut);
        QString *question = c.answer < 0 ? nullptr : AnswerMessage(c.answer == 1);
        ResetUnansweredModals();
        QString failure = "not set";
        const QString made = importBook(env, input, &failure);
        EXPECT_EQ(UnansweredModals(), c.answer < 0 ? 1 : 0);
        if (question) {
            EXPECT_TRUE(question->contains("The file is damaged: it ends before </DuredirBook>; "
                                           + QString::number(cut.size()) + " bytes were read."))
                << question->toStdString();
        }
        if (!c.kept) {
            EXPECT_EQ(made, QString());
            EXPECT_EQ(failure, QString()) << "the user was told already";
            continue;
        }
        const QString text = bookText(made);
        EXPECT_TRUE(text.contains("Орловский мужик невелик ростом")) << text.toStdString();
        EXPECT_FALSE(text.contains("Калужский мужик"));
    }
}

// A comment that never closes would hide the rest of the book from the view:
// the user is asked, and a kept book shows the text after it.
TEST(ImportFb2File, AnUnclosedCommentIsDamage)
{
    QByteArray book = readBytes(fixture("hunter_utf8.fb2"));
    book.insert(book.indexOf("<section id=\"s2\">"), "<!-- left open ");
    for (const bool keep : {false, true}) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput("hunter.fb2", book);
        QString *question = AnswerMessage(keep);
        QString failure = "not set";
        const QString made = importBook(env, input, &failure);
        EXPECT_EQ(question->toStdString(),
                  (input + "\r\nThe file is damaged: a comment is never closed.\r\nKeep the text that was read?")
                      .toStdString());
        if (!keep) {
            EXPECT_EQ(made, QString());
            EXPECT_EQ(failure, QString()) << "the user was told already";
            continue;
        }
        const QString text = bookText(made);
        EXPECT_FALSE(text.contains("<!--"));
        EXPECT_TRUE(text.contains("left open"));
        EXPECT_TRUE(text.contains("Калужский мужик живёт в просторных избах.")) << text.toStdString();
    }
}

// A "<!--" that is data, inside a CDATA section or a processing instruction,
// opens no comment: the valid book is read without a question. A file cut
// inside a comment is asked about once, naming both faults.
TEST(ImportFb2File, CommentsAreFoundAsXmlReadsThem)
{
    const QByteArray book = readBytes(fixture("hunter_utf8.fb2"));
    const qsizetype s2 = book.indexOf("<section id=\"s2\">");
    const QByteArray cut = book.left(s2) + "<!-- cut here ";
    const struct
    {
        const char *label;
        QByteArray file;
        const char *damage; // null: a whole book, no question
    } cases[] = {
        {"cdata", QByteArray(book).insert(s2, "<p><![CDATA[a <!-- b]]></p>"), nullptr},
        {"instruction", QByteArray(book).insert(s2, "<?page <!-- ?>"), nullptr},
        {"comment holding both", QByteArray(book).insert(s2, "<!-- <![CDATA[ <? -->"), nullptr},
        {"cut inside a comment", cut,
         "it ends before </DuredirBook>; %1 bytes were read; a comment is never closed"},
        // A section never closed hides no comment after it from the check.
        {"cut inside an instruction", book.left(s2) + "<?page <!-- cut here ",
         "it ends before </DuredirBook>; %1 bytes were read; a processing instruction is never closed; "
         "a comment is never closed"},
        {"cut inside a CDATA section", book.left(s2) + "<p><![CDATA[ <!-- cut here ",
         "it ends before </DuredirBook>; %1 bytes were read; a CDATA section is never closed; "
         "a comment is never closed"},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput("hunter.fb2", c.file);
        QString *question = c.damage ? AnswerMessage(true) : nullptr;
        ResetUnansweredModals();
        QString failure;
        const QString made = importBook(env, input, &failure);
        EXPECT_EQ(UnansweredModals(), 0) << c.label;
        ASSERT_FALSE(made.isEmpty()) << c.label << failure.toStdString();
        const QString text = bookText(made);
        EXPECT_TRUE(text.contains("Орловский мужик невелик ростом")) << c.label;
        if (!c.damage) {
            EXPECT_TRUE(text.contains("Калужский мужик живёт в просторных избах.")) << c.label << text.toStdString();
            continue;
        }
        EXPECT_EQ(question->toStdString(), (input + "\r\nThe file is damaged: "
                                            + QString::fromLatin1(c.damage).arg(c.file.size())
                                            + ".\r\nKeep the text that was read?")
                                               .toStdString());
        EXPECT_TRUE(text.contains("cut here")) << text.toStdString();
    }
}

// What XML reads in a book is what its view shows, where HTML reads the same
// marks otherwise: a CDATA section holding "-->" and "<!--" is text, comments
// written "<!-->" and "<!--->" are comments, and a reference past the last
// character (past 32 bits too) never wraps to another one, and a processing
// instruction holding ">" shows nothing. An instruction never closed before
// a comment never closed is asked about once, and the text after both is
// kept. Each book goes the way the main window opens it.
TEST(ImportFb2File, TheViewShowsWhatXmlReads)
{
    const QString noCharacter = QString(QChar(0xFFFD));
    const struct
    {
        const char *name;
        const char *damage; // the question asked, or null for a whole book
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"cdata-holds-comment-marks.fb2", nullptr,
         {"First words FIRSTWORDS.", "Code: a --\u203A b \u2039!-- c CODEWORDS", "Second paragraph SECONDWORDS.",
          "Last paragraph LASTWORDS."},
         {"CDATA"}},
        {"instruction-hides-open-comment.fb2",
         "a processing instruction is never closed; a comment is never closed",
         {"First words FIRSTWORDS.", "An instruction never closed", "a comment never closed",
          "Last paragraph LASTWORDS."},
         {"<?", "<!--"}},
        {"short-comment-forms.fb2", nullptr, {"First words FIRSTWORDS.", "Last paragraph LASTWORDS."},
         {"HIDDEN1", "HIDDEN2", "--", "\u203A"}},
        {"references-past-32-bits.fb2", nullptr,
         {"R0 " + noCharacter + " AFTER0 words", "R1 " + noCharacter + " AFTER1 words",
          "R2 " + noCharacter + " AFTER2 words", "R3 " + noCharacter + " AFTER3 words",
          "R4 " + noCharacter + " AFTER4 words", "R5 " + noCharacter + " AFTER5 words",
          "R6 " + noCharacter + " AFTER6 words", "R7 " + noCharacter + " AFTER7 words", "LAST words."},
         {"&#"}},
        {"instruction-holds-greater-than.fb2", nullptr,
         {"First words FIRSTWORDS.", "AFTERPI words.", "Last paragraph LASTWORDS."},
         {"HIDDEN1", "HIDDEN2", "?>", ">"}},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput(QString::fromLatin1(c.name), readBytes(fixture("hostile/" + QString::fromLatin1(c.name))));
        ExpectViewShows(input, c.damage, c.shown, c.hidden);
    }
}

// Bytes that hold no body make no book, and say so, instead of an empty book.
TEST(ImportFb2File, FilesWithoutABodyAreNoBook)
{
    QByteArray binary(300, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 97 + 13) % 256);
    for (const QByteArray &bytes : {binary, QByteArray("<?xml version=\"1.0\"?><DuredirBook/>"), QByteArray()}) {
        ImportTestEnvironment env;
        ResetUnansweredModals();
        QString failure;
        EXPECT_EQ(importBook(env, env.WriteInput("none.fb2", bytes), &failure), QString());
        EXPECT_EQ(failure.toStdString(), "the file holds no book");
        EXPECT_EQ(UnansweredModals(), 0);
    }
}
