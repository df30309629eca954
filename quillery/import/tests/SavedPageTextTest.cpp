// Books kept as a web page saved as text, as Russian libraries keep them: the
// whole story in one <pre> under the page's title, meta tags, heading and
// links. Opened as a text, the page's markup goes and the story comes through
// as a book, paragraph by paragraph.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/import/ImportDrivers.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A story of the collection: the author, the title in capitals, then one
// paragraph a line.
QStringList StoryLines(const char *name)
{
    const QString text = QString::fromUtf8(readBytes(QStringLiteral(LW_TEST_DATA "/realtexts/") + QString::fromUtf8(name)));
    return text.trimmed().split(u'\n');
}

// A library's layout: each paragraph indented by five blanks and wrapped at 72 columns.
QString WrappedWithIndents(const QStringList &paragraphs)
{
    QString text;
    for (const QString &paragraph : paragraphs) {
        QString line = QStringLiteral("     ");
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (line.size() + 1 + word.size() > 72 && !line.trimmed().isEmpty()) {
                text += line + u'\n';
                line.clear();
            }
            line += (line.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        text += line + u'\n';
    }
    return text;
}

QString OneParagraphALine(const QStringList &paragraphs)
{
    return paragraphs.join(u'\n') + u'\n';
}

QString LibraryPage(const QString &author, const QString &title, const QString &preformatted, const char *charset)
{
    return QStringLiteral("<html><head><title>%1. %2</title>\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%3\">\n"
                          "</head><body>\n<h2>%1</h2>\n"
                          "<a href=\"/\">Библиотека</a> | <a href=\"index.html\">%1</a><hr>\n"
                          "<pre>\n%4</pre>\n<hr>\n</body></html>\n")
        .arg(author, title, QLatin1String(charset), preformatted);
}

VisibleBook LowerCase(VisibleBook book)
{
    for (QString &entry : book.head)
        entry = entry.toLower();
    for (QString &entry : book.body)
        entry = entry.toLower();
    return book;
}

ImportResult OpenedAsText(const ImportTestEnvironment &env, const QString &text, int codePage)
{
    const QString path = env.WriteInput(QStringLiteral("story.txt"), EncodeText(text, codePage));
    return RunImportDriver(*ImportDriverFor(QStringLiteral("txt")), RequestFor(path));
}

// The words of each paragraph of the book.
QStringList ParagraphWords(const VisibleBook &book)
{
    QStringList entries;
    for (const QString &entry : book.body)
        entries += WordsOf(entry).join(u' ');
    return entries;
}

// The page opens as its story: the title element gives the author and the
// title, no markup stands as text, every word comes through, and each
// paragraph is a paragraph of the book as it is when the same text is saved
// without the page (the layout's own rules part a wrapped text).
TEST(SavedPageText, LibraryPageOpensAsItsStory)
{
    const char *const stories[] = {"Хамелеон.txt", "Ванька.txt", "Смерть чиновника.txt"};
    const struct
    {
        const char *label;
        QString (*layout)(const QStringList &);
        bool paragraphsWhole; // every paragraph and line of dialogue its own paragraph of the book
    } layouts[] = {{"wrapped with indents", WrappedWithIndents, false},
                   {"one paragraph a line", OneParagraphALine, true}};
    const struct
    {
        const char *charset;
        int codePage;
    } encodings[] = {{"windows-1251", CodePageWindows1251}, {"utf-8", CodePageUtf8}};
    for (const char *story : stories) {
        const QStringList lines = StoryLines(story);
        const QString author = lines.at(0);
        const QString title = lines.at(1).at(0) + lines.at(1).mid(1).toLower();
        for (const auto &layout : layouts) {
            for (const auto &encoding : encodings) {
                SCOPED_TRACE(std::string(story) + ", " + layout.label + ", " + encoding.charset);
                const QString text = layout.layout(lines);
                ImportTestEnvironment env;
                const ImportResult page
                    = OpenedAsText(env, LibraryPage(author, title, text, encoding.charset), encoding.codePage);
                ASSERT_FALSE(page.failed);
                EXPECT_EQ(page.author, author);
                EXPECT_EQ(page.title, title);
                const VisibleBook visible = VisibleParagraphs(readBytes(page.workingFile));
                const std::string shown = Joined(visible);
                static const QRegularExpression markup(QStringLiteral("[<>]|href|meta|html"));
                EXPECT_FALSE(QString::fromStdString(shown).contains(markup)) << shown;
                EXPECT_EQ(FirstLostWord(WordsOf(lines.join(u'\n').toLower()), LowerCase(visible)).toStdString(), "")
                    << shown;

                ImportTestEnvironment plainEnv;
                const ImportResult plain = OpenedAsText(plainEnv, text, encoding.codePage);
                ASSERT_FALSE(plain.failed);
                const QStringList plainEntries = ParagraphWords(VisibleParagraphs(readBytes(plain.workingFile)));
                const QStringList entries = ParagraphWords(visible);
                qsizetype from = 0;
                for (const QString &paragraph : lines.mid(2)) {
                    const QString words = WordsOf(paragraph).join(u' ');
                    const qsizetype at = entries.indexOf(words, from);
                    EXPECT_EQ(at >= 0, layout.paragraphsWhole || plainEntries.contains(words))
                        << paragraph.left(60).toStdString();
                    from = at < 0 ? from : at + 1;
                }
            }
        }
    }
}

} // namespace
