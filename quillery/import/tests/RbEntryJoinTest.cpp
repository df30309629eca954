#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/import/RbEntryJoin.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString JoinedText(const QString &path)
{
    QString text;
    EXPECT_TRUE(ReadByteTextFile(path, text));
    return text;
}

} // namespace

TEST(RbEntryJoin, PagesGiveTheirBodiesOnceEach)
{
    ImportTestEnvironment env;
    const QStringList entries{
        env.WriteInput("p1.html", "<html><head><title>Head</title><style>p{}</style></head>\r\n"
                                  "<body bgcolor=white><p>One   two</p>^<p>x^</p></body></html>"),
        env.WriteInput("p2.htm", "<HTML><BODY><P>Three <B>four</B></P>\r\n</BODY></HTML>"),
        env.WriteInput("p3.html", "<html><head><TITLE>Again</TITLE></HEAD><p>Five</p></html>"),
    };
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    writeBytes(output, "an earlier join");
    RbJoinEntriesToHtml(entries, output);
    EXPECT_EQ(JoinedText(output), "<html><body>\r\n<p>One two</p><p>x^</p><br>"
                                  "<P>Three <B>four</B></P>\r\n<br><p>Five</p><br></body></html>");
    for (const QString &entry : entries)
        EXPECT_FALSE(QFileInfo::exists(entry)) << "entries are used up";
}

TEST(RbEntryJoin, APageThatIsNotHtmlGoesThroughTheTextEngine)
{
    ImportTestEnvironment env;
    const QStringList entries{
        env.WriteInput("p1.html", "<html><head></head><body><p>First page</p></body></html>"),
        env.WriteInput("notes.txt", "Plain words of the second page.\r\n"),
    };
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    RbJoinEntriesToHtml(entries, output);
    const QString joined = JoinedText(output);
    EXPECT_TRUE(joined.startsWith("<html><body><p>First page</p><br>")) << joined.toStdString();
    EXPECT_TRUE(joined.contains("Plain words of the second page.")) << joined.toStdString();
    EXPECT_TRUE(joined.endsWith("<br></body></html>"));
    EXPECT_EQ(joined.count("<html>", Qt::CaseInsensitive), 1);
    EXPECT_EQ(QDir(InstanceTempFolder).entryList({"0000_005.*"}, QDir::Files), QStringList());
}
