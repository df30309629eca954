// A real story as a web page, with what pages hold that no reader sees:
// a "<!--" inside an attribute value or a script, comments that hold markup,
// and a script, style sheet or comment that never ends. Opened as a .txt, as an .html
// re-formatted, as an .html whose tags are kept, and through the word
// processor, every paragraph and line of talk of the story comes through
// apart and whole, and nothing of a comment shows.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The story's lines: the author, the title, then one paragraph a line.
QStringList StoryLines()
{
    return QString::fromUtf8(readBytes(QStringLiteral(LW_TEST_DATA "/realtexts/Хамелеон.txt"))).trimmed().split(u'\n');
}

struct Hazard
{
    const char *label;
    const char *afterFirst; // markup after the first paragraph
    const char *secondTag; // the start tag of the second paragraph
    const char *beforeLast; // markup before the last paragraph
};

const Hazard Hazards[] = {
    {"comment opener in an attribute", "", "<p class=\"talk\" title=\"<!--\">", "<!-- counter -->"},
    {"comment opener in a script", "<script>var open = \"<!--\";</script>", "<p>", "<!-- counter -->"},
    {"comments that hold markup",
     "<!--[if gte mso 9]><xml><w:View>Normal</w:View></xml><![endif]--><!-- <p>Old draft</p> -->", "<p>",
     "<!-- a > b counter -->"},
    {"script written as empty, never ended", "<script src=\"counter.js\" />", "<p>", ""},
    {"style sheet never ended", "<style type=\"text/css\">", "<p>", ""},
    {"script writing a script, never ended",
     "<script language=\"JavaScript\"><!-- document.write('<script src=\"c.js\"></script>'); //-->", "<p>", ""},
    {"comment never closed", "<!-- counter, a note left open", "<p>", ""},
};

QString Page(const QStringList &lines, const Hazard &hazard)
{
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1. %2</title></head><body>\n"
                                  "<h2>%1</h2>\n<h2>%2</h2>\n")
                       .arg(lines.at(0), lines.at(1));
    const QStringList paragraphs = lines.mid(2);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i == paragraphs.size() - 1)
            page += QString::fromUtf8(hazard.beforeLast);
        page += (i == 1 ? QString::fromUtf8(hazard.secondTag) : QStringLiteral("<p>")) + paragraphs.at(i)
            + QStringLiteral("</p>\n");
        if (i == 0)
            page += QString::fromUtf8(hazard.afterFirst) + u'\n';
    }
    return page + QStringLiteral("</body></html>\n");
}

void ExpectWholeStory(const QStringList &lines, const VisibleBook &book)
{
    EXPECT_EQ(FirstLostWord(WordsOf(lines.join(u'\n')), book).toStdString(), "") << Joined(book);
    // Every paragraph and line of talk begins a paragraph of the book.
    for (const QString &paragraph : lines.mid(2)) {
        const QStringList opening = WordsOf(paragraph).mid(0, 6);
        EXPECT_TRUE(std::any_of(book.body.cbegin(), book.body.cend(),
                                [&](const QString &entry) { return WordsOf(entry).mid(0, 6) == opening; }))
            << opening.join(u' ').toStdString();
    }
    const QString shown = QString::fromStdString(Joined(book));
    for (const char *hidden : {"counter", "Normal", "Old draft", "-->", "<"})
        EXPECT_FALSE(shown.contains(QLatin1String(hidden))) << hidden << " in " << shown.toStdString();
}

struct Route
{
    const char *label;
    const char *extension;
    bool keepStyles; // the .html's tags kept: the tagged-text engine
};

TEST(PageComments, TextRoutesKeepTheWholeStory)
{
    const QStringList lines = StoryLines();
    const Route routes[] = {{"txt", "txt", false}, {"html re-formatted", "html", false},
                            {"html with its tags kept", "html", true}};
    for (const Route &route : routes) {
        for (const Hazard &hazard : Hazards) {
            SCOPED_TRACE(std::string(route.label) + ", " + hazard.label);
            ImportTestEnvironment env;
            KeepBookFormat = 0;
            ReformatHtml = 1;
            TxtKeepStyles = route.keepStyles ? 1 : 0;
            const QString path
                = env.WriteInput(QStringLiteral("story.") + QLatin1String(route.extension), Page(lines, hazard).toUtf8());
            const ImportResult result = RunImportDriver(*ImportDriverFor(QLatin1String(route.extension)), RequestFor(path));
            ASSERT_FALSE(result.failed);
            ExpectWholeStory(lines, VisibleParagraphs(readBytes(result.workingFile)));
        }
    }
}

// The word processor reads a copy of the page rebuilt from a parse of it: a
// script, style sheet or comment that never ends takes nothing of the story along.
class PageCommentsThroughWordProcessor : public ToolsFolderTest
{
};

TEST_F(PageCommentsThroughWordProcessor, KeptFormatKeepsTheWholeStory)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    const QStringList lines = StoryLines();
    for (const Hazard &hazard : {Hazards[3], Hazards[4], Hazards[5], Hazards[6]}) {
        SCOPED_TRACE(hazard.label);
        KeepBookFormat = -1;
        ReformatHtml = 0;
        CurrentBookName = QStringLiteral("story");
        const QString path = env.WriteInput(QStringLiteral("story.html"), Page(lines, hazard).toUtf8());
        const ImportResult result = RunImportDriver(*ImportDriverFor(QStringLiteral("html")), RequestFor(path));
        ASSERT_FALSE(result.failed);
        ExpectWholeStory(lines, VisibleParagraphs(readBytes(result.workingFile)));
    }
}

} // namespace
