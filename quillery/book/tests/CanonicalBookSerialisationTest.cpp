// The canonical book is written in the form the HTML engine serialises: every
// element of the fixture comes back unchanged from the parsed document, apart
// from the line breaks and blanks the engine puts between block elements.
#include "CanonicalBook.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString WithoutBlanksBetweenTags(const QString &html)
{
    static const QRegularExpression between(QStringLiteral(">\\s+<"));
    return QString(html).replace(between, QStringLiteral("><"));
}

} // namespace

TEST(CanonicalBook, EngineSerialisesItUnchanged)
{
    const QString book = ReadCanonicalBook();
    ASSERT_FALSE(book.isEmpty());
    HtmlDocument document;
    document.loadHtml(book);
    const QString body = WithoutBlanksBetweenTags(document.body().innerHTML());
    const QStringList lines = book.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // From the book-author heading to the closing paragraph: the body's elements.
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("<H2 id=BookAuthor.*")));
    const qsizetype last = lines.indexOf(QRegularExpression(QStringLiteral("<DIV id=LastPar.*")));
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    for (qsizetype i = first; i <= last; ++i) {
        QString element = lines.at(i);
        // Like the browser, the engine writes a picture's address quoted.
        element.replace(QLatin1String("<IMG src=river.jpg>"), QLatin1String("<IMG src=\"river.jpg\">"));
        EXPECT_TRUE(body.contains(element)) << element.toStdString();
    }
}
