// Texts that hold markup, opened as a user opens a .txt file. A page (it
// begins with its markup, or its lines carry tags) loses its markup and keeps
// every letter; a book that quotes markup in a few lines, texts joined into
// one file and a text full of comments that never close are text and keep
// every word.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

VisibleBook OpenedAsText(const QByteArray &bytes, const char *language = "auto")
{
    ImportTestEnvironment env;
    const QString defaultLanguage = BookLanguage;
    BookLanguage = QLatin1String(language);
    const QString path = env.WriteInput(QStringLiteral("book.txt"), bytes);
    const ImportResult result = RunImportDriver(*ImportDriverFor(QStringLiteral("txt")), RequestFor(path));
    BookLanguage = defaultLanguage;
    EXPECT_FALSE(result.failed);
    return VisibleParagraphs(readBytes(result.workingFile));
}

QString Shown(const VisibleBook &book)
{
    return QString::fromStdString(Joined(book));
}

// Letters of every script keep their script, whether the page writes them as
// they are or as references, in a Cyrillic and in a Western input code page
// (the book language chooses it).
TEST(TextOrPage, PageKeepsEveryLetter)
{
    const QString sentences[] = {
        QStringLiteral("We had café crème at the naïve old place."),
        QStringLiteral("The garçon from Łódź said «Привет» to Ελένη — at 5 °C."),
    };
    const struct
    {
        const char *label;
        QByteArray page;
    } pages[] = {
        {"utf-8 lines ending in </p>", (sentences[0] + "</p>\n" + sentences[1] + "</p>\n").toUtf8()},
        {"references", "<html><body><p>We had caf&eacute; cr&#232;me at the na&#xEF;ve old place.</p>\n"
                       "<p>The gar&ccedil;on from &#321;&oacute;d&#378; said &laquo;&#1055;&#1088;&#1080;&#1074;"
                       "&#1077;&#1090;&raquo; to &#917;&lambda;&#941;&#957;&#951; &mdash; at 5 &deg;C.</p>"
                       "</body></html>\n"},
    };
    for (const char *language : {"auto", "Spanish"}) {
        for (const auto &page : pages) {
            SCOPED_TRACE(std::string(language) + ", " + page.label);
            const QString shown = Shown(OpenedAsText(page.page, language));
            EXPECT_TRUE(shown.contains(sentences[0])) << shown.toStdString();
            // The dash may be written as the code page's hyphen, as references to dashes are.
            EXPECT_TRUE(shown.contains(QString(sentences[1]).replace(u'—', u'-'))
                        || shown.contains(sentences[1]))
                << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("<"))) << shown.toStdString();
        }
    }
}

// A chapter of a programming book as one plain text: generics in angle
// brackets, a quoted tag in a sentence and two lines that quote a whole page,
// ending in "</html>". It is text: every word, bracket and paragraph stays.
const char *const ProgrammingChapter = R"(Chapter 8: Common Collections

Rust’s standard library includes a number of very useful data structures called collections. Most other data types represent one specific value, but collections can contain multiple values.

The first collection type we’ll look at is Vec<T>, also known as a vector. Vectors allow you to store more than one value in a single data structure that puts all the values next to each other in memory.

    let v: Vec<i32> = Vec::new();

Note that we added a type annotation here. Because we aren’t inserting any values into this vector, Rust doesn’t know what kind of elements we intend to store — an important point.

Reading an element with get gives us an Option<&T> that we can use with match; with indexing the program panics when the index is past the end.

    fn run() -> Result<(), Box<dyn Error>> {
        let greeting = fs::read_to_string("hello.html")?;
        Ok(())
    }

The Box<dyn Error> type is a trait object, which we’ll talk about in Chapter 17. For now, you can read Box<dyn Error> to mean “any kind of error.”

Our server answers every request with the same small page, hello.html:

    <!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Hello!</title></head><body><h1>Hello!</h1><p>Hi from Rust</p></body></html>

and with this one, 404.html, when it does not know the path:

    <!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Hello!</title></head><body><h1>Oops!</h1><p>Sorry, I don't know what you're asking for.</p></body></html>

A browser shows the text of the <p> element below the heading. Thanks to Zoë Ångström and Antonín Dvořák for the examples.

A HashMap<String, i32> stores a mapping of keys of type String to values of type i32, and Option<i32> holds an i32 or nothing.
)";

TEST(TextOrPage, ProgrammingBookThatQuotesPagesIsText)
{
    const QString chapter = QString::fromUtf8(ProgrammingChapter);
    const VisibleBook book = OpenedAsText(chapter.toUtf8());
    const QString shown = Shown(book);
    EXPECT_EQ(FirstLostWord(WordsOf(chapter), book).toStdString(), "");
    for (const char *quoted : {"Vec<T>", "Vec<i32>", "Option<&T>", "Result<(), Box<dyn Error>>", "Box<dyn Error> type",
                               "HashMap<String, i32>", "<p>Hi from Rust</p></body></html>", "the <p> element",
                               "Zoë Ångström and Antonín Dvořák"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(quoted))) << quoted << " in " << shown.toStdString();
    // Each paragraph of prose begins a paragraph of the book (the text engine
    // writes its dashes as hyphens).
    for (QString paragraph : chapter.split(QStringLiteral("\n\n"))) {
        if (paragraph.startsWith(u' ')) // code
            continue;
        paragraph = paragraph.simplified().replace(u'—', u'-');
        if (paragraph.size() > 60) {
            EXPECT_TRUE(std::any_of(book.body.cbegin(), book.body.cend(),
                                    [&](const QString &entry) { return entry.startsWith(paragraph); }))
                << paragraph.toStdString();
        }
    }
}

// Texts joined into one file (Join Books writes "<br><br>" and an empty line
// after each part): the parts stay apart, the separators go, and the words
// in angle brackets of the parts stay.
TEST(TextOrPage, JoinedTextsKeepEveryWord)
{
    const QString parts[] = {
        QStringLiteral("tidy-notes 2.1\n\nUsage: tidy-notes [options] <file>...\n\n"
                       "Written by François Lefèvre and Zoë Brandt; see <https://example.org/notes>."),
        QStringLiteral("Fast lists for C++\n\nA list<T> keeps its items in one block of memory.\n\n"
                       "Thanks to Jiří Dvořák, who wrote the first version.\n"),
    };
    const QString joined = parts[0] + QStringLiteral("<br><br>\r\n\r\n") + parts[1]
        + QStringLiteral("<br><br>\r\n\r\n");
    const VisibleBook book = OpenedAsText(joined.toUtf8());
    const QString shown = Shown(book);
    EXPECT_EQ(FirstLostWord(WordsOf(parts[0] + u'\n' + parts[1]), book).toStdString(), "") << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("<br>"), Qt::CaseInsensitive)) << shown.toStdString();
    for (const char *kept : {"[options] <file>", "<https://example.org/notes>", "list<T>", "François Lefèvre",
                             "Jiří Dvořák"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(kept))) << kept << " in " << shown.toStdString();
    // The last paragraph of the first part and the first of the second stay apart.
    EXPECT_TRUE(book.body.contains(QStringLiteral("Fast lists for C++")) || book.head.contains("Fast lists for C++"))
        << shown.toStdString();
}

// Markup a page holds that no reader sees, and references that would wrap
// round to another character in 32 bits.
TEST(TextOrPage, PageShowsOnlyItsText)
{
    const QByteArray page = "<!-- saved from url=(0040)http://library.example.org/story.html -->\n"
                            "<html><head><title>Story</title><style>p { margin: 0 }</style>\n"
                            "<script>var pages = 12; if (pages < 20) show();</script></head><body>\n"
                            "<p>The first paragraph &#4294967356;b stays whole.</p>\n"
                            "<script type=\"text/javascript\">document.write(\"counter\");</script>\n"
                            "<p>The second &#2147483648; and &#x10000003C; paragraph stays too.</p>\n"
                            "<style>.x { color: red }</style><p>The last one.</p></body></html>\n";
    const VisibleBook book = OpenedAsText(page);
    const QString shown = Shown(book);
    for (const char *gone : {"margin", "pages", "show()", "counter", "document", "color", "<"})
        EXPECT_FALSE(shown.contains(QLatin1String(gone))) << gone << " in " << shown.toStdString();
    for (const char *kept : {"The first paragraph", "b stays whole.", "The second", "paragraph stays too.",
                             "The last one."})
        EXPECT_TRUE(shown.contains(QLatin1String(kept))) << kept << " in " << shown.toStdString();
}

// A text whose lines open comments that never close (and one "</p>") is a
// text: every line and every "<!--" stays.
TEST(TextOrPage, CommentsThatNeverCloseStayText)
{
    QByteArray text = "First line.</p>\r\n";
    for (int i = 0; i < 300; ++i)
        text += "Line " + QByteArray::number(i) + " <!-- an opened note\r\n";
    text += "Last line.\r\n";
    const VisibleBook book = OpenedAsText(text);
    const QString shown = Shown(book);
    EXPECT_EQ(FirstLostWord(WordsOf(QString::fromLatin1(text)), book).toStdString(), "");
    // The text engine writes "--" as one hyphen.
    EXPECT_EQ(shown.count(QStringLiteral("<!- an opened note")), 300) << shown.left(300).toStdString();
}

} // namespace
