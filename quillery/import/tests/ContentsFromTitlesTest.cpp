/*
 * Tests MakeContentsFromTitles on bodies built by bookOfTitles: a BookTitle heading, the insert
 * marker, then each title in a title span followed by `gap` filler characters. The test checks the
 * number of links, that each numbered anchor sits once at its own title, that the contents block
 * replaces the marker right after the book title, and that the heading's words follow
 * DefaultTextEncoding. With titles 500 characters apart no contents is made, yet the marker is
 * still removed.
 */
#include "ImportTestEnvironment.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ContentsFromTitles.h"
#include "quillery/import/Fb2BodyToHtml0.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString bookOfTitles(const QStringList &titles, int gap)
{
    QString text = QStringLiteral("<BODY><H2 id=BookTitle align=center>Book</H2><InsertFb2ContentHere>");
    for (const QString &title : titles)
        text += "<SPAN id=title><DIV align=center><B>" + title + "</B></DIV></SPAN>" + QString(gap, QLatin1Char('x'));
    return text;
}

} // namespace

TEST(MakeContentsFromTitles, EntriesAnchorsAndPlace)
{
    ImportTestEnvironment env;
    const QString marker = QStringLiteral("<InsertFb2ContentHere>");
    // The counter is passed by reference and kept across the three calls in this test.
    int counter = 0;

    QString text = bookOfTitles({"One", "Two", "* * *", "Four", "* * *"}, 3000);
    // With titles 3000 characters apart and 2000 given, a contents block is made. Five titles give
    // four links.
    const QString block = MakeContentsFromTitles(text, 2000, counter, marker, true, true, false);
    EXPECT_EQ(block.count("<A href="), 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(text.count(QStringLiteral("<A name=LwToc_%1></A>").arg(i)), 1) << i;
    // Two titles of the same words are each anchored at their own place.
    EXPECT_TRUE(text.contains("<SPAN id=title><A name=LwToc_2></A><DIV align=center><B>* * *"));
    EXPECT_TRUE(text.contains("<SPAN id=title><A name=LwToc_4></A><DIV align=center><B>* * *"));
    EXPECT_FALSE(text.contains("<SPAN id=title><A name=LwToc_1></A><DIV align=center><B>One"));
    EXPECT_TRUE(text.contains("<H2 id=BookTitle align=center>Book</H2><SPAN id=BCONTENTS>"));
    EXPECT_FALSE(text.contains(marker));
    EXPECT_TRUE(block.contains(Utf8ByteText(QStringLiteral("СОДЕРЖАНИЕ")))); // UTF-8 bytes, one character a byte

    DefaultTextEncoding = QStringLiteral("Win1252");
    text = bookOfTitles({"One", "Two"}, 3000);
    EXPECT_TRUE(MakeContentsFromTitles(text, 2000, counter, marker, true, true, false).contains("Table of Content"));

    text = bookOfTitles({"One", "Two", "Three"}, 500);
    // With titles only 500 apart, the call returns empty, leaves no contents block and still takes
    // the marker out.
    EXPECT_TRUE(MakeContentsFromTitles(text, 2000, counter, marker, true, true, false).isEmpty());
    EXPECT_FALSE(text.contains(marker));
    EXPECT_FALSE(text.contains("BCONTENTS"));
}
