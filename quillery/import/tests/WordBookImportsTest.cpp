// The web page, RTF and DOC drivers in each import mode, through a stand-in
// word processor that writes a page for an HTML target and a text for a text
// target (or nothing for a page, where the format cannot be kept).
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/forms/ModalSeam.h"
#include "platform/image/ImageService.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/RbImport.h"
#include "quillery/import/WordBookImports.h"
#include "quillery/testing/RbBookWriter.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

const QByteArray WordPageWords = "Words the word processor wrote.";
const QByteArray WordTextWords = "Words the word processor extracted.";
const QByteArray WebPage = "<html><head><title>WebPage</title></head><body><p>Words of the page.</p></body></html>";

QByteArray WordProcessorStandIn(bool writesPages)
{
    return WordStandInPaths + "b=$(basename \"$p\"); case \"$*\" in "
           "*txt:*) printf '\\357\\273\\277"
        + WordTextWords + "' > \"$o/${b%.*}.txt\";; *) "
        + (writesPages ? "printf '<html><head><title>T</title></head><body><p>" + WordPageWords
                             + "</p></body></html>' > \"$o/${b%.*}.html\";;"
                       : QByteArray("exit 0;;"))
        + " esac";
}

// A Word 6/95 document in a compound file whose main text the direct reader takes.
QByteArray Word6DocumentBytes(const QByteArray &text)
{
    QByteArray bytes(1280, '\0');
    bytes.replace(0, 4, "\xD0\xCF\x11\xE0");
    bytes[512] = char(0xDC);
    bytes[564] = char(text.size());
    return bytes + text;
}

class WordBookImports : public ToolsFolderTest
{
protected:
    void SetUp() override
    {
        ToolsFolderTest::SetUp();
        writeScript(dir + "/Tools", "soffice", WordProcessorStandIn(true));
        CurrentBookName = "book";
    }
    void SetMode(int keep, int reformat)
    {
        KeepBookFormat = keep;
        ReformatHtml = reformat;
    }
    // The default mode, keep the format, through a word processor that hands
    // the page back as it was given.
    void KeepFormatThroughAWordProcessorThatHandsThePageBack()
    {
        writeScript(dir + "/Tools", "soffice",
                    WordStandInPaths + "b=$(basename \"$p\"); cp \"$p\" \"$o/${b%.*}.html\"");
        SetMode(-1, 0);
    }
    QByteArray Made(const QString &book) { return book.isEmpty() ? QByteArray() : readBytes(book); }
    // The book made of `file` written as `name`, by the Rocket eBook or the web page driver.
    QByteArray Imported(const char *name, const QByteArray &file)
    {
        const QString input = env.WriteInput(name, file);
        return Made(
            (QFileInfo(input).suffix() == "rb" ? ImportRbFile(RequestFor(input)) : ImportHtmlFile(RequestFor(input)))
                .workingFile);
    }
};

} // namespace

TEST_F(WordBookImports, WebPagesFollowTheModeAndTheirContent)
{
    const struct
    {
        int keep, reformat;
        const char *name;
        QByteArray content;
        const char *made; // the working file's extension
        QByteArray words;
    } cases[] = {
        {-1, 0, "page.htm", WebPage, "html0", WordPageWords},
        {-1, 1, "page.htm", WebPage, "html0", WordPageWords}, // keeping the format wins
        {0, 1, "page.html", WebPage, "html0", "Words of the page."},
        {-1, 0, "notes.htm", "Plain words only, no page at all.", "html0", "Plain words only"},
        {0, 1, "notes.shtml", "Plain words only, no page at all.", "html0", "Plain words only"},
        {0, 0, "page.htm", WebPage, "htm", WebPage},
        {-1, 0, "LeafwrightBlank.htm", WebPage, "html0", WebPage},
        {0, 1, "LeafwrightBlank.htm", WebPage, "html0", WebPage},
    };
    for (const auto &c : cases) {
        SetMode(c.keep, c.reformat);
        const QString input = env.WriteInput(c.name, c.content);
        const ImportResult imported = ImportHtmlFile(RequestFor(input));
        const QString &book = imported.workingFile;
        const std::string what = std::string(c.name) + " " + std::to_string(c.keep) + std::to_string(c.reformat);
        EXPECT_EQ(book, BookWorkFolder + "/" + QFileInfo(c.name).completeBaseName() + "." + c.made) << what;
        EXPECT_TRUE(Made(book).contains(c.words)) << what << ": " << Made(book).toStdString();
        EXPECT_EQ(imported.asIs, std::string(c.made) == "htm") << what;
        EXPECT_FALSE(imported.failed) << what;
        EXPECT_EQ(readBytes(input), c.content) << what;
    }
}

// A page re-formatted by the text engine shows no markup of any name, and a
// "<" or "&" of its text stays, shown once: also where the page's text is
// written out before the engine reads it (the page of a Rocket eBook, a page
// without its frame).
TEST_F(WordBookImports, AReformattedPageShowsNoMarkup)
{
    SetMode(0, 1);
    const QByteArray body
        = "<?xml:namespace prefix = o ns=\"urn:schemas-microsoft-com:office:office\" />"
          "<p class=MsoNormal>First words<o:p></o:p></p><p>Then <time>noon</time> came, 2 < 3, AT&amp;T.</p>"
          "<figure><svg width=\"9\"><circle r=\"4\"/></svg><figcaption>A drawing</figcaption></figure>"
          "<p>Last<!--> words.</p>";
    const QByteArray page = "<html><head><title>Saved</title></head><body>" + body + "</body></html>";
    const struct
    {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"word.htm", page},
        {"word.rb", RbContainerBytes({{"book.info", "BODY=word.html\r\n"}, {"word.html", page, true}})},
        {"body.htm", body},
    };
    for (const auto &c : cases) {
        const QByteArray book = Imported(c.name, c.file);
        for (const char *words : {"First words", "Then noon came, 2 &lt; 3, AT&amp;T.", "A drawing", "Last words."})
            EXPECT_TRUE(book.contains(words)) << c.name << ": " << words << ": " << book.toStdString();
        for (const char *markup : {"o:p", "xml:namespace", "figure", "svg", "circle", "time>", "&lt;!"})
            EXPECT_FALSE(book.contains(markup)) << c.name << ": " << markup << ": " << book.toStdString();
    }
}

TEST_F(WordBookImports, RtfAndDocFollowTheModeAndTheirContent)
{
    const QByteArray rtf = "{\\rtf1 words}";
    const QByteArray doc97 = QByteArray("\xD0\xCF\x11\xE0", 4) + QByteArray(600, 'x');
    const struct
    {
        int keep, reformat;
        const char *name;
        QByteArray content;
        QByteArray words;
    } cases[] = {
        {-1, 0, "a.rtf", rtf, WordPageWords},
        {-1, 1, "a.rtf", rtf, WordPageWords}, // keeping the format wins for RTF
        {0, 0, "a.rtf", rtf, WordPageWords}, // the word processor's own page
        {0, 1, "a.rtf", rtf, WordTextWords},
        {-1, 0, "b.rtf", "Only plain words here.", "Only plain words here."},
        {-1, 0, "a.doc", doc97, WordPageWords},
        {-1, 1, "a.doc", doc97, WordTextWords}, // re-formatting wins for DOC
        {0, 0, "a.doc", doc97, WordPageWords},
        {0, 1, "w6.doc", Word6DocumentBytes("Old document words."), "Old document words."},
        {-1, 0, "c.doc", "Only plain words here.", "Only plain words here."},
    };
    for (const auto &c : cases) {
        SetMode(c.keep, c.reformat);
        const QString input = env.WriteInput(c.name, c.content);
        CurrentBookName = QFileInfo(c.name).completeBaseName();
        const ImportResult imported =
            QString(c.name).endsWith("rtf") ? ImportRtfFile(RequestFor(input)) : ImportDocFile(RequestFor(input));
        const QString &book = imported.workingFile;
        const std::string what = std::string(c.name) + " " + std::to_string(c.keep) + std::to_string(c.reformat);
        EXPECT_EQ(book, BookWorkFolder + "/" + CurrentBookName + ".html0") << what;
        EXPECT_TRUE(Made(book).contains(c.words)) << what << ": " << Made(book).toStdString();
        EXPECT_FALSE(imported.failed) << what;
        EXPECT_EQ(PendingModalAnswers(), 0) << what;
    }
}

// A DOC whose format cannot be kept: the user chooses whether to re-format it.
TEST_F(WordBookImports, DocThatCannotKeepItsFormatAsksTheUser)
{
    writeScript(dir + "/Tools", "soffice", WordProcessorStandIn(false));
    const QString word6 = env.WriteInput("w6.doc", Word6DocumentBytes("Old document words."));
    const QString word97 = env.WriteInput("w97.doc", QByteArray("\xD0\xCF\x11\xE0", 4) + QByteArray(600, 'x'));
    const struct
    {
        const char *answer;
        QString input;
        QByteArray words; // empty: no book
    } cases[] = {
        {"no", word6, ""},
        {"yes", word6, "Old document words."},
        {"closed", word6, "Old document words."},
        {"yes", word97, WordTextWords},
    };
    for (const auto &c : cases) {
        QString asked;
        AnswerNextModal([&](QDialog *window) {
            auto *box = static_cast<MsgFormWindow *>(window);
            asked = box->text1->text();
            const std::string answer = c.answer;
            // "no" is the first button.
            if (answer == "no")
                box->BoxBut_Click();
            else if (answer == "yes")
                box->But2_Click();
            else
                box->close();
        });
        const ImportResult imported = ImportDocFile(RequestFor(c.input));
        const QString &book = imported.workingFile;
        const std::string what = std::string(c.answer) + " " + c.input.toStdString();
        EXPECT_EQ(asked, c.input + "\r\ncannot transform to Leafwright format keeping original format\r\n"
                                   "Do you want to try the complete re-formatting?")
            << what;
        EXPECT_EQ(Made(book).contains(c.words) && !c.words.isEmpty(), !c.words.isEmpty()) << what;
        EXPECT_EQ(book.isEmpty(), c.words.isEmpty()) << what;
        // "no" ends without a further message, the opening must not add its own.
        EXPECT_EQ(imported.failed, c.words.isEmpty()) << what;
        EXPECT_EQ(UnansweredModals(), 0) << what;
        ResetUnansweredModals();
    }

    // In the mode "as is" a page that does not come is left to the caller to report.
    KeepBookFormat = 0;
    ImportResult imported = ImportDocFile(RequestFor(word97));
    EXPECT_EQ(imported.workingFile, QString());
    EXPECT_FALSE(imported.failed);
    EXPECT_EQ(UnansweredModals(), 0);

    // Otherwise a book that could not be made is reported, as a failure.
    QString *message = ExpectMessage();
    KeepBookFormat = -1;
    imported = ImportRtfFile(RequestFor(env.WriteInput("x.rtf", "{\\rtf1 words}")));
    EXPECT_EQ(imported.workingFile, QString());
    EXPECT_TRUE(message->endsWith("\r\ncannot transform to Leafwright format")) << message->toStdString();
    EXPECT_TRUE(imported.failed);
}

// Re-formatting again into the folder of the book on view: a run of the word
// processor that fails leaves the working book with its saved edits.
TEST_F(WordBookImports, FailedReformattingKeepsTheBookOnView)
{
    writeScript(dir + "/Tools", "soffice", "exit 1");
    SetMode(0, 1);
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"a.rtf", "{\\rtf1 words}"},
        {"a.doc", QByteArray("\xD0\xCF\x11\xE0", 4) + QByteArray(600, 'x')},
    };
    for (const auto &c : cases) {
        const QString input = env.WriteInput(c.name, c.content);
        CurrentBookName = QFileInfo(c.name).completeBaseName();
        const QString shown = BookWorkFolder + "/" + CurrentBookName + ".html0";
        writeBytes(shown, "<HTML><BODY><DIV>The edits the user saved.</DIV></BODY></HTML>");
        const ImportResult imported =
            QString(c.name).endsWith("rtf") ? ImportRtfFile(RequestFor(input)) : ImportDocFile(RequestFor(input));
        EXPECT_TRUE(imported.failed) << c.name;
        EXPECT_EQ(readBytes(shown), "<HTML><BODY><DIV>The edits the user saved.</DIV></BODY></HTML>") << c.name;
        EXPECT_EQ(QDir(BookWorkFolder).entryList(QDir::Files), QStringList({CurrentBookName + ".html0"})) << c.name;
        ResetUnansweredModals();
    }
}

// A program's output kept in <pre> (bare numbers on lines of their own) stays
// text of the page; the contents lists the page's headings only. The word
// processor here hands the page back as it was given.
TEST_F(WordBookImports, NumbersInPreformattedTextAreNoContentsEntry)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    ImportMakeContents = -1;
    const QString input = env.WriteInput(
        "strings.html", "<html><head><meta charset=\"utf-8\"></head><body><h1>Bytes of a String</h1>"
                        "<p>This code prints the four bytes that make up \xD0\x97\xD0\xB4:</p>"
                        "<pre><code>208\n151\n208\n180\n</code></pre><h1>Summary</h1><p>Strings are not simple.</p>"
                        "</body></html>");
    const QByteArray book = Made(ImportHtmlFile(RequestFor(input)).workingFile);
    const qsizetype contentsEnd = book.indexOf("</SPAN>", book.indexOf("<SPAN id=BCONTENTS>"));
    ASSERT_GT(contentsEnd, 0) << book.toStdString();
    const QByteArray contents = book.left(contentsEnd);
    EXPECT_TRUE(contents.contains(">Summary</A>")) << contents.toStdString();
    EXPECT_FALSE(contents.contains("208")) << contents.toStdString();
    EXPECT_TRUE(book.mid(contentsEnd).contains("208")) << book.toStdString();
}

// A page's preformatted blocks keep their lines, each its own line of text
// and none a heading, while a range of years standing alone heads its part.
// The word processor here hands the page back as it was given.
TEST_F(WordBookImports, PreformattedLinesStayLinesAndYearsHeadTheirPart)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    ImportMakeContents = -1;
    const QString input = env.WriteInput(
        "code.html", "<html><head><meta charset=\"utf-8\"></head><body><h1>Notes on a War</h1>"
                     "<p>What a reader kept of the years of the war, and of the programs he wrote.</p>"
                     "<h1>The First Notes</h1><p>The first notes of the book, written before the war.</p>"
                     "<p>1941-1945</p><p>The years of the war, and what was written in them.</p>"
                     "<pre>\nint main(void)\n{\n    return 0;\n}\n</pre><p>The files of the book:</p>"
                     "<pre class=\"listing\">Chapter1.txt\r\nChapter2.txt\r\n\r\n1999\r\nNOTES.TXT</pre>"
                     "<p>The end of the notes.</p></body></html>");
    const QByteArray book = Made(ImportHtmlFile(RequestFor(input)).workingFile);
    const qsizetype contentsEnd = book.indexOf("</SPAN>", book.indexOf("<SPAN id=BCONTENTS>"));
    ASSERT_GT(contentsEnd, 0) << book.toStdString();
    const QByteArray contents = book.left(contentsEnd);
    EXPECT_TRUE(contents.contains(">1941-1945</A>")) << contents.toStdString();
    for (const char *line : {"main", "return", "Chapter", "1999", "NOTES"})
        EXPECT_FALSE(contents.contains(line)) << line << ": " << contents.toStdString();
    // Each line of a block is a paragraph of its own, in the block's order,
    // its indent kept (after the indent of every paragraph).
    const QString text = QString::fromUtf8(book.mid(contentsEnd));
    qsizetype from = 0;
    for (const char *line : {"int main(void)", "{", "&nbsp;&nbsp;&nbsp;&nbsp;return 0;", "}", "Chapter1.txt",
                             "Chapter2.txt", "1999", "NOTES.TXT"}) {
        const QRegularExpression paragraph("<DIV align=justify>(&nbsp;){4}" + QRegularExpression::escape(line)
                                           + "</DIV>");
        const QRegularExpressionMatch match = paragraph.match(text, from);
        EXPECT_TRUE(match.hasMatch()) << line << ": " << text.toStdString();
        from = match.hasMatch() ? match.capturedEnd() : from;
    }
    EXPECT_FALSE(text.contains("<SPAN id=title>\r\n<DIV align=center><FONT color=#0000ff><B>1999"))
        << text.toStdString();
}

// A preformatted block names no book and heads no part, wherever it stands
// and however many the page has: each of its lines stays a paragraph of its
// own, however many lines it has. The pages: a program after a heading and a
// long paragraph; a story and a tale in verse in one block each, so every
// line of talk and every verse line stays apart; a FAQ whose answers are
// indented preformatted blocks, its first block before any heading (more than
// 20 blocks with a style, each still a block). The word processor here hands
// the page back as it was given.
TEST_F(WordBookImports, PreformattedBlocksNameNoBookAndHeadNoPart)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    const QByteArray program
        = "<html><head><meta charset=\"utf-8\"></head><body><h1>Notes on a small program</h1>"
          "<p>What the small program does, why it was written, and what a reader should know before running it: it "
          "reads nothing, writes nothing and ends at once, which is all that it was ever meant to do.</p>"
          "<pre>int main(void)\n{\n    return 0;\n}\n</pre><p>After the program.</p></body></html>";
    // A story (one paragraph a line) and a tale in verse kept in a <pre>, as
    // libraries keep them: the title in capitals and the text in the block,
    // under the author's heading.
    const auto libraryPage = [](const char *text) {
        const QByteArray lines = readBytes(LW_TEST_DATA "/realtexts/" + QString::fromUtf8(text));
        const qsizetype authorEnd = lines.indexOf('\n');
        return "<html><head><meta charset=\"utf-8\"></head><body><h2>" + lines.left(authorEnd) + "</h2><pre>"
            + lines.mid(authorEnd) + "</pre></body></html>";
    };
    const struct
    {
        const char *name;
        QByteArray page;
        QStringList parts; // headings of parts the book must keep
    } cases[] = {
        {"program.html", program, {}},
        {"chameleon.html", libraryPage("Хамелеон.txt"), {}},
        {"tale.html", libraryPage("Сказка о рыбаке и рыбке.txt"), {}},
        {"faq.html", readBytes(LW_TEST_DATA "/rocket-faq.html"),
         {"1. Что такое Rocket eBook?", "4. Почему русские буквы видны как знаки вопроса?", "22. Куда присылать вопросы?"}},
    };
    for (const auto &c : cases) {
        const QByteArray book = Made(ImportHtmlFile(RequestFor(env.WriteInput(c.name, c.page))).workingFile);
        const QStringList lines = PreformattedLines(c.page);
        ASSERT_GT(lines.size(), 3) << c.name;
        EXPECT_EQ(PreformattedLinesFault(lines, book).toStdString(), "") << c.name << ": " << book.toStdString();
        const QString text = QString::fromUtf8(book);
        for (const QString &part : c.parts)
            EXPECT_TRUE(text.contains(QRegularExpression("<SPAN id=(sub)?title>[^\\n]*\\n?[^\\n]*"
                                                         + QRegularExpression::escape(part))))
                << c.name << ": " << part.toStdString();
    }
}

// A preformatted block is shown as written, opened as a page or inside a
// Rocket eBook: each line keeps its indent, its runs of blanks (a tab to the
// next stop of eight), its blanks inside brackets, its quotes, dashes, dots
// and angle brackets, with the book's clean-up of blanks around punctuation
// and of dots and dashes on. The word processor here hands the page back as
// it was given.
TEST_F(WordBookImports, PreformattedTextKeepsItsCharactersInEveryRoute)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    const ScopedChange cleanUp(CleanBookGarbageIn, 1);
    const QByteArray page = "<html><head><meta charset=\"utf-8\"></head><body><h1>Checking a result</h1>"
                            "<p>The script below tests what the last command gave, and says so when it is four, "
                            "which is what a reader of the book must see.</p><pre>\n"
                            "if true; then\n"
                            "  [ \"$result\" -eq 4 ] &amp;&amp; echo \"four\"\n"
                            "\tprintf '%s  %s' \"a   b\" -- ... &lt; in &gt; out\n"
                            "    x=\"\" ; y=a--b ; z=a==b ; <b>w</b> =  <code>1</code> .\n"
                            "# ----------------------------------------\n"
                            "  Ответ — 4 (четыре) , а не «пять» !\n"
                            "fi\n</pre><p>After the script, the story goes on.</p></body></html>";
    const QStringList lines = {"if true; then",
                               "  [ \"$result\" -eq 4 ] && echo \"four\"",
                               "        printf '%s  %s' \"a   b\" -- ... < in > out",
                               "    x=\"\" ; y=a--b ; z=a==b ; w =  1 .",
                               "# ----------------------------------------",
                               "  Ответ — 4 (четыре) , а не «пять» !",
                               "fi"};
    const struct
    {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"script.html", page},
        {"script.rb", RbContainerBytes({{"book.info", "BODY=script.html\r\n"}, {"script.html", page, true}})},
    };
    for (const auto &c : cases) {
        const QByteArray book = Imported(c.name, c.file);
        const QStringList paragraphs = ParagraphCharacters(book);
        const qsizetype first = paragraphs.indexOf(lines.first());
        ASSERT_GE(first, 0) << c.name << ": " << book.toStdString();
        EXPECT_EQ(paragraphs.mid(first, lines.size() + 1), lines + QStringList {"After the script, the story goes on."})
            << c.name << ": " << book.toStdString();
    }
}

// Text outside a page's paragraphs (a definition, a block of text) runs on
// across the tags of a sentence, as text inside a paragraph does: a command in
// code does not cut it into pieces. So does a long list of them, up to the
// last part of the page, which keeps its heading and paragraphs apart. The
// tags of a sentence leave no blank behind: a path in code keeps its quotation
// marks close, and a word with a letter in another font stays one word.
TEST_F(WordBookImports, DefinitionsStayWholeAcrossTheTagsOfTheirSentences)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    QByteArray manyEntries;
    QStringList manyParagraphs;
    for (int i = 1; i <= 40; ++i) {
        const QByteArray n = QByteArray::number(i);
        manyEntries += "<dt><code>-" + n + "</code></dt><dd>Option " + n + " takes <code>x</code> and <var>y</var> "
                       "from <kbd>the line</kbd>.</dd>";
        manyParagraphs << "Option " + QString::number(i) + " takes x and y from the line.";
    }
    const QByteArray head = "<html><head><meta charset=\"utf-8\"></head><body><h1>Options</h1><p>The program "
                            "takes these options from the command line, and says what it does with each of them.</p>";
    const struct
    {
        const char *name;
        QByteArray body;
        QStringList paragraphs; // in this order, each whole
    } cases[] = {
        {"options.html",
         "<dl><dt><code>-w, --warn</code></dt><dd>Give warnings for extensions to POSIX <code>bc</code>.</dd>"
         "<dt><code>-q</code></dt><dd>Do not print the normal GNU <code>bc</code> welcome.</dd></dl>"
         "<p>The paragraph after the list.</p>",
         {"Give warnings for extensions to POSIX bc.", "Do not print the normal GNU bc welcome.",
          "The paragraph after the list."}},
        {"quoted.html",
         "<p>The list of users: \"<code class=\"literal\">/usr/share/doc/users.html</code>\".</p>"
         "<p>Type '<kbd>q</kbd>' or \u00ab<tt>exit</tt>\u00bb to leave the <code>calc</code><var>N</var> "
         "session of <font color=\"red\">W</font>ord<span>s</span>.<br>A new line.</p>"
         "<table><tr><th>Note</th></tr><tr><td><p>See \"<code>/etc/group</code>\" and "
         "<code>getent</code>(1).</p></td><td>Cell</td></tr></table>",
         {"The list of users: \"/usr/share/doc/users.html\".",
          "Type 'q' or \u00abexit\u00bb to leave the calcN session of Words.", "A new line.", "Note",
          "See \"/etc/group\" and getent(1). Cell"}},
        {"keys.html",
         "<div>Press <kbd>q</kbd> to quit, or <var>n</var> and <tt>Enter</tt> to go on.</div><p>After the keys.</p>",
         {"Press q to quit, or n and Enter to go on.", "After the keys."}},
        {"many.html",
         "<dl>" + manyEntries + "</dl><h2>The End</h2><p>Last words of the manual.</p>",
         manyParagraphs + QStringList {"The End", "Last words of the manual."}},
    };
    for (const auto &c : cases) {
        const QByteArray book
            = Made(ImportHtmlFile(RequestFor(env.WriteInput(c.name, head + c.body + "</body></html>"))).workingFile);
        const QStringList body = VisibleParagraphs(book).body;
        qsizetype from = 0;
        for (const QString &paragraph : c.paragraphs) {
            const qsizetype at = body.indexOf(paragraph, from);
            EXPECT_GE(at, from) << c.name << ": " << paragraph.toStdString() << " in " << Joined({{}, body});
            from = at < 0 ? from : at + 1;
        }
    }
}

// The tags of a sentence leave no blank whatever makes text of the page: the
// program's converter after the word processor, the text engine that
// re-formats it, and a page saved as text; a term stays apart from its
// definition.
TEST_F(WordBookImports, TagsOfASentenceLeaveNoBlankInAnyMode)
{
    const QByteArray page
        = "<html><head><meta charset=\"utf-8\"></head><body><h1>Terms</h1><p>The terms of the "
          "program, and what each of them means for the user who reads them.</p><dl><dt>group</dt>"
          "<dd>See \"<code>/etc/group</code>\" and <code>crypt</code>(3).</dd><dt>w</dt>"
          "<dd>W<font color=red>o</font>rd and \u2018<samp>-o</samp>\u2019, \u00ab\u0421<span>\u043b"
          "</span>\u043e<kbd>\u0432</kbd>\u043e\u00bb.</dd></dl><p>After the terms.</p></body></html>";
    const QStringList sentences
        = {"group See \"/etc/group\" and crypt(3).", "w Word and \u2018-o\u2019, \u00ab\u0421\u043b\u043e\u0432\u043e\u00bb."};
    const struct
    {
        int keep, reformat;
        const char *name;
    } cases[] = {{-1, 0, "terms.html"}, {0, 1, "terms.html"}, {-1, 0, "terms.txt"}};
    for (const auto &c : cases) {
        KeepFormatThroughAWordProcessorThatHandsThePageBack();
        SetMode(c.keep, c.reformat);
        const QString input = env.WriteInput(c.name, page);
        const ImportResult made = RunImportDriver(*ImportDriverFor(QFileInfo(input).suffix()), RequestFor(input));
        const QStringList body = VisibleParagraphs(Made(made.workingFile)).body;
        for (const QString &sentence : sentences)
            EXPECT_TRUE(body.join(u' ').contains(sentence)) << c.name << " " << c.keep << c.reformat << ": "
                                                            << sentence.toStdString() << " in " << Joined({{}, body});
    }
}

// An empty line inside a preformatted block is no paragraph: its lines stand
// apart already. A text kept line by line in a block (a FAQ in a Rocket eBook,
// as a page), with empty lines and a line of blanks between its parts, keeps
// every line a paragraph and gains no empty one; with "keep empty lines" on,
// each empty line stays.
TEST_F(WordBookImports, EmptyLinesOfAPreformattedBlockMakeNoParagraphs)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    QByteArray text = readBytes(LW_TEST_DATA "/realtexts/faq_ru.txt");
    const int emptyLines = int(text.count("\n\n"));
    ASSERT_GT(emptyLines, 3);
    text.replace(text.indexOf("\n\n"), 2, "\n \t \n");
    const QByteArray page = "<html><head><meta charset=\"utf-8\"></head><body><pre>" + text + "</pre></body></html>";
    const QStringList lines = PreformattedLines(page);
    for (const int keepEmptyLines : {0, 1}) {
        const ScopedChange keep(WordHtmlKeepAllBreaks, keepEmptyLines);
        const QString input = env.WriteInput(
            "faq-ru.rb", RbContainerBytes({{"book.info", "BODY=faq.html\r\n"}, {"faq.html", page, true}}));
        const QByteArray book = Made(ImportRbFile(RequestFor(input)).workingFile);
        EXPECT_EQ(PreformattedLinesFault(lines, book).toStdString(), "") << book.toStdString();
        const QStringList paragraphs = ParagraphCharacters(book);
        const qsizetype first = paragraphs.indexOf(lines.first().trimmed());
        const qsizetype last = paragraphs.lastIndexOf(lines.last().trimmed());
        ASSERT_GE(first, 0) << book.toStdString();
        ASSERT_GT(last, first) << book.toStdString();
        EXPECT_EQ(paragraphs.mid(first, last - first).count(QString()), keepEmptyLines ? emptyLines : 0)
            << keepEmptyLines << ": " << book.toStdString();
    }
}

// A page that shows a picture several times (the arrows of a navigation bar
// at its top and bottom) names a missing file once, under any of its
// addresses, and counts files; so for a picture of another type and one
// outside the page's folder. The word processor here hands the page back.
TEST_F(WordBookImports, APictureShownManyTimesIsLeftOutOnce)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    const QString site = dir + "/site";
    QDir().mkpath(site);
    ASSERT_TRUE(QFile::copy(QString(LW_TEST_DATA "/pictures/other.webp"), site + "/other.webp"));
    const auto pictures = [](const QList<const char *> &sources) {
        QByteArray tags;
        for (const char *source : sources)
            tags += "<img src=\"" + QByteArray(source) + "\"> ";
        return tags;
    };
    const struct
    {
        QByteArray top, bottom;
        const char *told;
    } cases[] = {
        {pictures({"images/prev.png", "images/next.png"}), pictures({"images/prev.png", "./images/next.png", "images/home.png"}),
         "3 picture(s) of the page left out: their files are missing or cannot be read: images/prev.png, "
         "images/next.png, images/home.png"},
        {pictures({"a1.png", "a2.png", "a3.png", "a4.png", "a5.png", "a6.png", "a7.png", "other.webp",
                   "http://example.org/logo.png"}),
         pictures({"a7.png", "a6.png", "a5.png", "a4.png", "a3.png", "a2.png", "a1.png", "other.webp",
                   "http://example.org/logo.png"}),
         "1 picture(s) of the page left out: only pictures from the page's folder and the folders below it are "
         "imported, not from other folders, from the web or from data: addresses.\r\n"
         "7 picture(s) of the page left out: their files are missing or cannot be read: a1.png, a2.png, a3.png, "
         "a4.png, a5.png and 2 more\r\n"
         "1 picture(s) of the page left out: their files hold no BMP, GIF, JPEG or PNG picture, the only kinds a "
         "book takes: other.webp"},
    };
    for (const auto &c : cases) {
        const QString input = env.WriteInput(
            "site/page.html", "<html><head><meta charset=\"utf-8\"></head><body><p>" + c.top + "</p><h1>Basic "
                              "definitions</h1><p>A page of answers, with a bar of arrows above and below.</p><p>"
                              + c.bottom + "</p></body></html>");
        const QString *told = ExpectMessage();
        EXPECT_FALSE(ImportHtmlFile(RequestFor(input)).workingFile.isEmpty());
        EXPECT_EQ(told->toStdString(), c.told);
    }
}

// A page's pictures come in by what their files hold, as a browser finds
// them: an address's query or fragment names no file ("q.png?v=2" is the
// "q.png" beside the page, and so is a style sheet's "style.css?v=3"), a PNG
// named ".webp" comes in as a PNG, and a WebP, TIFF or SVG picture, which the
// book cannot show, stays out and is named with the other pictures left out.
// The word processor here hands the page back as it was given.
TEST_F(WordBookImports, PicturesOfAPageComeInByWhatTheirFilesHold)
{
    KeepFormatThroughAWordProcessorThatHandsThePageBack();
    const QString site = dir + "/site";
    QDir().mkpath(site);
    WritePicture(site + "/q.png", 7, 3, "PNG");
    WritePicture(site + "/photo.webp", 9, 3, "PNG");
    for (const char *other : {"other.webp", "other.tif", "other.svg"})
        ASSERT_TRUE(QFile::copy(QString(LW_TEST_DATA "/pictures/") + other, site + "/" + other));
    env.WriteInput("site/style.css", "h1 { color: green }");
    QByteArray pictures;
    for (const char *src : {"q.png?v=2", "q.png?", "q.png#frag", "photo.webp", "other.webp", "other.tif", "other.svg",
                            "gone.png?v=2"})
        pictures += "<img src=\"" + QByteArray(src) + "\"> ";
    const QString input = env.WriteInput(
        "site/page.html", "<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"style.css?v=3\">"
                          "</head><body><h1>Pictures</h1><p>A page of pictures, some of them of kinds a book cannot "
                          "show, and some named with a query.</p><p>Here " + pictures + "the end.</p></body></html>");
    const QString *told = ExpectMessage();
    const QString book = ImportHtmlFile(RequestFor(input)).workingFile;
    EXPECT_EQ(told->toStdString(),
              "1 picture(s) of the page left out: their files are missing or cannot be read: gone.png?v=2\r\n"
              "3 picture(s) of the page left out: their files hold no BMP, GIF, JPEG or PNG picture, the only kinds a "
              "book takes: other.webp, other.tif, other.svg");
    EXPECT_FALSE(MsgFormTextF()->isVisible()) << "a style sheet told missing: "
                                               << MsgFormTextF()->MsgTxt->toPlainText().toStdString();
    const QString text = QString::fromUtf8(Made(book));
    static const QRegularExpression wholeTag("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"[^<>]*>");
    QList<QSize> sizes;
    for (auto it = wholeTag.globalMatch(text); it.hasNext();)
        sizes.append(ImageFileSize(BookWorkFolder + "/" + it.next().captured(1)));
    EXPECT_EQ(sizes, (QList<QSize> {{7, 3}, {7, 3}, {7, 3}, {9, 3}})) << text.toStdString();
    EXPECT_TRUE(text.contains("the end.")) << text.toStdString();
}
