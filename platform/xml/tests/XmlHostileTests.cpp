/*
 * Feeds XmlDocument and XmlSchema inputs built to exhaust memory, nesting depth or attribute
 * counts, or to pull in outside files, and checks that each is refused or left inert. The refusal
 * test builds every hostile text in memory, parses each into a fresh XmlDocument and expects Parse
 * to fail with the refused flag set and a reason holding a known phrase. The other two tests
 * expect an XInclude element to stay in the tree as plain markup, and a schema whose include
 * leaves its folder to be unable to validate the element declared outside.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds `levels` opening tags followed by as many closing tags, so nested(2) gives
// "<a><a></a></a>"; the result is well formed at any depth.
QString nested(int levels)
{
    return QString(QStringLiteral("<a>")).repeated(levels) + QString(QStringLiteral("</a>")).repeated(levels);
}

// Each document is refused with a clear reason, and nothing outside is read:
// the secret file beside it is never named in a tree.
TEST(XmlHostile, DangerousDocumentsAreRefusedWithAReason)
{
    // The file outside the documents: the external entity and external subset cases point at it
    // through a file URL.
    QTemporaryDir folder;
    const QString secret = folder.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SECRET");
    file.close();
    const QString secretUrl = QStringLiteral("file://") + secret;
    // Each entity l1 to l9 holds ten references to the one before, so &l9; would expand to 10^9
    // copies of "ha", 2,000,000,000 characters, from a text of under 1 KB.
    QString laughs = QStringLiteral("<!DOCTYPE l [<!ENTITY l0 \"ha\">");
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;\">").arg(i).arg(i - 1);
    laughs += QStringLiteral("]><l>&l9;</l>");
    // One 100,000-character entity referenced 20,000 times would expand to 2,000,000,000
    // characters without any nesting.
    const QString quadratic = QStringLiteral("<!DOCTYPE q [<!ENTITY x \"") + QString(100000, QLatin1Char('x'))
                              + QStringLiteral("\">]><q>") + QString(QStringLiteral("&x;")).repeated(20000)
                              + QStringLiteral("</q>");
    // Quoted values may hold ">" and comments "=": neither ends or fills the count.
    QString crowded = QStringLiteral("<a><!-- x=1 y=2 --><b v=\"a>b\"/><c ");
    for (int i = 0; i < 100000; ++i)
        crowded += QStringLiteral("a%1=\"v\" ").arg(i);
    crowded += QStringLiteral("/></a>");
    // name labels the failure output; reasonPart is a phrase the refusal reason must contain.
    struct Case {
        const char *name;
        QString text;
        const char *reasonPart;
    };
    const Case cases[] = {
        {"billion laughs", laughs, "declares entities"},
        {"quadratic blow-up", quadratic, "declares entities"},
        {"external entity", QStringLiteral("<!DOCTYPE p [<!ENTITY s SYSTEM \"") + secretUrl
                                + QStringLiteral("\">]><p>&s;</p>"),
         "declares entities"},
        {"external subset", QStringLiteral("<!DOCTYPE p SYSTEM \"") + secretUrl + QStringLiteral("\"><p/>"),
         "external subset"},
        {"100,000 levels", nested(100000), "deeper than 256"},
        {"100,000 attributes on one element", crowded, "more than 1000 attributes"},
        {"12 MB text", QStringLiteral("<binary>") + QString(12 * 1024 * 1024, QLatin1Char('A'))
                           + QStringLiteral("</binary>"),
         "longer than 10 MB"},
    };
    for (const Case &c : cases) {
        // A fresh document per case keeps one case's error from showing in the next.
        XmlDocument document;
        EXPECT_FALSE(document.Parse(c.text)) << c.name;
        EXPECT_TRUE(document.Error().reason.contains(QLatin1String(c.reasonPart)))
            << c.name << ": " << document.Error().reason.toStdString();
        EXPECT_TRUE(document.Error().refused) << c.name;
    }
}

TEST(XmlHostile, XIncludeIsNeverProcessed)
{
    XmlDocument document;
    // The include names a system file with parse="text"; the test passes only when the element is
    // kept as markup and none of that file's text appears in the tree.
    ASSERT_TRUE(document.Parse(QStringLiteral("<p xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                                              "<xi:include href=\"/etc/passwd\" parse=\"text\"/></p>")));
    EXPECT_FALSE(document.TreeText().contains(QLatin1String("root:")));
    EXPECT_TRUE(document.TreeText().contains(QLatin1String("<xi:include")));
}

TEST(XmlHostile, ASchemaMayReadOnlyItsOwnFolder)
{
    QTemporaryDir folder;
    // outside.xsd sits in schemas/ and includes ../other.xsd, which alone declares element o.
    QDir(folder.path()).mkdir(QStringLiteral("schemas"));
    const QString schemaPath = folder.filePath(QStringLiteral("schemas/outside.xsd"));
    QFile schemaFile(schemaPath);
    ASSERT_TRUE(schemaFile.open(QIODevice::WriteOnly));
    schemaFile.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                     "<xs:include schemaLocation=\"../other.xsd\"/></xs:schema>");
    schemaFile.close();
    QFile other(folder.filePath(QStringLiteral("other.xsd")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"o\"/></xs:schema>");
    other.close();
    XmlSchema schema;
    // libxml2 takes an include it cannot read for a warning; the element it held is then unknown.
    const bool loaded = schema.Load(schemaPath);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(QStringLiteral("<o/>")));
    // Either outcome passes: a load that fails, or a loaded schema that cannot validate <o/>
    // because the outside include was not read.
    EXPECT_FALSE(loaded && document.Validate(schema));
}

} // namespace
