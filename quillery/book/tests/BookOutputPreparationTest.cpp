#include "quillery/book/BookOutputPreparation.h"

#include <gtest/gtest.h>

namespace {

// A text of `length` characters of filler ("x") followed by `tail`.
QString At(int position, const QString &tail)
{
    return QString(position - 1, u'x') + tail;
}

} // namespace

TEST(PrepareBookHtmlForOutput, JoinsLinesRemovesMarksAndAnEarlyEmptyParagraph)
{
    const QString mark1 = "<A id=()*^^^%^*></A>";
    const QString mark2 = "<A name=$890^^@@ id=()*^^^%^*></A>";
    const QString mark3 = "<A id=()*^^^%^* name=$890^^@@></A>";
    const std::pair<QString, QString> cases[] = {
        {"a \r\nb\r\nc", "a b\r\nc"},
        {"1" + mark1 + "2" + mark2 + "3" + mark3, "123"},
        // other ids, other attributes or another order stay
        {"<A id=x></A><A id=()*^^^%^* class=k></A><A name=$890^^@@></A>",
         "<A id=x></A><A id=()*^^^%^* class=k></A><A name=$890^^@@></A>"},
        // the empty paragraph at position 399 goes, at 400 it stays
        {At(399, "<DIV> </DIV>"), At(399, "")},
        {At(400, "<DIV> </DIV>"), At(400, "<DIV></DIV>")},
        // only the first empty paragraph can go
        {"<DIV></DIV>a<DIV> </DIV>", "a<DIV></DIV>"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        PrepareBookHtmlForOutput(text, true);
        EXPECT_EQ(text, expected) << input.left(60).toStdString();
    }
    QString aliased = "a" + mark3 + "b";
    ConvertAnchorIdsToNames(aliased);
    EXPECT_EQ(aliased, "ab");
}

TEST(RemoveAnnotationSpan, RemovesTheAnnotationNearTheStartWithItsNestedSpans)
{
    const QString annotation = "<SPAN id=annotation><DIV>a <SPAN id=txtaut>who</SPAN> b</DIV></SPAN>";
    const std::pair<QString, QString> cases[] = {
        {At(4000, annotation + "<DIV>body</DIV>"), At(4000, "<DIV>body</DIV>")},
        {At(4001, annotation), At(4001, annotation)},
        {"<DIV>no annotation</DIV>", "<DIV>no annotation</DIV>"},
        // an annotation whose end is missing stays rather than taking the book with it
        {"<SPAN id=annotation><SPAN id=x>a</SPAN><DIV>book</DIV>", "<SPAN id=annotation><SPAN id=x>a</SPAN><DIV>book</DIV>"},
        {"<SPAN id=annotation>a</SPAN><SPAN id=annotation>b</SPAN>", "<SPAN id=annotation>b</SPAN>"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        RemoveAnnotationSpan(text, 4000);
        EXPECT_EQ(text, expected) << input.right(80).toStdString();
    }
}
