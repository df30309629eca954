/*
 * Google Test cases for XmlDocument and XmlSchema: parsing of Unicode text, where parse and schema
 * errors place the caret, the layout of TreeText, and schema loading with a sibling import. Each
 * schema case parses first and validates only after a successful parse. Error positions are
 * checked through before, which shows the text just ahead of the reported index.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"

#include <gtest/gtest.h>

namespace {

// The schema imports a file beside it, which Load reads under the folder allowance it sets up.
const QString shopSchema = QStringLiteral(LW_TEST_DATA "/shop.xsd");

// Wraps items in a shop root in the urn:test:shop namespace, behind a declaration that names
// windows-1251, which Parse of a QString does not follow.
QString shop(const QString &items)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<shop xmlns=\"urn:test:shop\">")
           + items + QStringLiteral("</shop>");
}

// Where an error places the caret: the text just before the position.
QString before(const QString &text, qsizetype position)
{
    // At most 12 characters, ending where the caret would stand.
    return text.left(position).right(12);
}

TEST(XmlDocument, ParsesUnicodeTextWhateverItsDeclarationSays)
{
    XmlDocument document;
    // Text outside ASCII must come back unchanged in the tree text, although the declaration names
    // another encoding.
    const QString text = shop(QStringLiteral("<item><name>Чай “зелёный”</name><code>a1</code></item>"));
    ASSERT_TRUE(document.Parse(text));
    EXPECT_TRUE(document.TreeText().contains(QStringLiteral("Чай “зелёный”")));
}

TEST(XmlDocument, ParseErrorsGiveReasonAndWhereParsingStopped)
{
    struct Case {
        const char *name;
        QString text;
        QString textBeforeError;
    };
    // In the unclosed-element case right(6) is "Ёж</a>", so the error stands at the end of the
    // text; in the open-comment cases the expected text ends with the "<" of the comment left
    // open.
    const Case cases[] = {
        {"unclosed element", QStringLiteral("<a>\r\n<b>Ёж</a>"), QStringLiteral("<b>Ёж</a>")},
        {"undeclared prefix", QStringLiteral("<a><img l:href=\"#x\"/><b/></a>"), QStringLiteral("<img l:href=\"#x\"")},
        {"empty text", QString(), QString()},
        // A comment left open is named where it opens, after what only looks like one: in a CDATA section, an
        // instruction or a closed comment, in an element or after the root.
        {"comment left open after a CDATA section holding \"<!--\"",
         QStringLiteral("<a><p><![CDATA[x --> <!-- y]]></p>\r\n<b/> <!-- open\r\n<c/></a>"), QStringLiteral("<b/> <")},
        {"comment left open after an instruction holding \"<!--\"",
         QStringLiteral("<a><?pi <!-- ?>text<!-- open</a>"), QStringLiteral("?>text<")},
        {"comment left open after adjacent CDATA sections",
         QStringLiteral("<a><![CDATA[x]]><![CDATA[<!--]]><!-- open</a>"), QStringLiteral("]]><")},
        {"comment left open after the root", QStringLiteral("<?xml version=\"1.0\"?>\n<!-- c -->\n<a t=\">\"/>\n<!-- open"),
         QStringLiteral("\"/>\n<")},
    };
    // Each case must fail without being refused, and the caret text must end with the last 6
    // characters of textBeforeError; for the empty text both are empty, so only the reason and the
    // refused flag are really checked there.
    for (const Case &c : cases) {
        XmlDocument document;
        EXPECT_FALSE(document.Parse(c.text)) << c.name;
        EXPECT_FALSE(document.Error().reason.isEmpty()) << c.name;
        EXPECT_FALSE(document.Error().refused) << c.name;
        EXPECT_TRUE(before(c.text, document.Error().position).endsWith(c.textBeforeError.right(6)))
            << c.name << ": " << before(c.text, document.Error().position).toStdString();
    }
}

TEST(XmlDocument, TreeTextPutsElementOnlyContentOneElementALine)
{
    XmlDocument document;
    // dropBlanks drops the newline and space after the start tag of a, so a holds only elements
    // and a comment and is laid out one child a line, while p holds text and stays inline.
    ASSERT_TRUE(document.Parse(QStringLiteral("<?xml version=\"1.0\"?><a x=\"1 &amp; &quot;2&quot;\">\n <b><c/></b>"
                                              "<p>text <e>inline</e> &lt;tail&gt;</p><!-- note --></a>"),
                               true));
    // The attribute's "&" and quotes and the text's "<" and ">" come back escaped, and c keeps its
    // short form because it has no children.
    EXPECT_EQ(document.TreeText(),
              QStringLiteral("<?xml version=\"1.0\"?>\r\n<a x=\"1 &amp; &quot;2&quot;\">\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>"
                             "\r\n\t<p>text <e>inline</e> &lt;tail&gt;</p>\r\n\t<!-- note -->\r\n</a>\r\n"));
}

TEST(XmlSchema, ValidatesAgainstASchemaThatImportsASiblingFile)
{
    XmlSchema schema;
    ASSERT_TRUE(schema.Load(shopSchema)) << schema.Reason().toStdString();
    EXPECT_EQ(schema.TargetNamespace(), QStringLiteral("urn:test:shop"));
    // The schema declares a single global element, shop.
    EXPECT_EQ(schema.GlobalElementNames(), QStringList{QStringLiteral("shop")});
    XmlDocument document;
    ASSERT_TRUE(document.Parse(shop(QStringLiteral("<item id=\"i1\"><name>tea</name><code>b2</code></item>"))));
    EXPECT_TRUE(document.Validate(schema)) << document.Error().reason.toStdString();
}

TEST(XmlSchema, ErrorsStandAfterTheStartOrEndTagOfTheirElement)
{
    XmlSchema schema;
    ASSERT_TRUE(schema.Load(shopSchema));
    struct Case {
        const char *name;
        QString items;
        QString textBeforeError;
    };
    // An unexpected element or attribute is placed just after the "<" of its start tag, a missing
    // child or bad value just after the "</" of the end tag, and stray text where it begins. The
    // instruction case ends at the first "?>" inside its quoted value, leaving text inside item,
    // which may hold only elements; the blanks before "Ёж" count as part of what precedes the
    // error.
    const Case cases[] = {
        {"unexpected element", QStringLiteral("<item><name>t</name><code>a1</code><extra/></item>"),
         QStringLiteral("</code><")},
        {"missing child", QStringLiteral("<item><name>t</name></item>"), QStringLiteral("</name></")},
        {"bad value", QStringLiteral("<item><name>t</name><code>zz</code></item>"), QStringLiteral(">zz</")},
        {"bad attribute", QStringLiteral("<item><name>t</name><code>a1</code></item><item size=\"2\"><name>u</name>"
                                         "<code>a1</code></item>"),
         QStringLiteral("</item><")},
        // Text where only elements may stand is named where it stands, not at the end of its element.
        {"text an instruction closed early leaves",
         QStringLiteral("<item>\r\n<?pi a=\"?>\" b\" ?>\r\n<name>t</name>\r\n<code>a1</code>\r\n</item>"),
         QStringLiteral("<?pi a=\"?>")},
        {"text after blanks and a child", QStringLiteral("<item><name>t</name>\r\n   Ёж\r\n<code>a1</code></item>"),
         QStringLiteral("</name>\r\n   ")},
        {"a CDATA section after a comment holding \">\"",
         QStringLiteral("<item><name>t</name><!-- a > b --><![CDATA[x]]><code>a1</code></item>"),
         QStringLiteral("b --><")},
    };
    // Every text must parse, so each failure comes from Validate and not from Parse.
    for (const Case &c : cases) {
        XmlDocument document;
        const QString text = shop(c.items);
        ASSERT_TRUE(document.Parse(text)) << c.name;
        EXPECT_FALSE(document.Validate(schema)) << c.name;
        EXPECT_FALSE(document.Error().reason.isEmpty()) << c.name;
        EXPECT_TRUE(before(text, document.Error().position).endsWith(c.textBeforeError))
            << c.name << ": " << before(text, document.Error().position).toStdString() << " / "
            << document.Error().reason.toStdString();
    }
}

TEST(XmlSchema, AMissingSchemaIsAnErrorNamingThePath)
{
    XmlSchema schema;
    // Load checks that the file exists before libxml2 sees it, giving the fixed reason with the
    // path exactly as passed.
    EXPECT_FALSE(schema.Load(QStringLiteral("/nowhere/book.xsd")));
    EXPECT_EQ(schema.Reason(), QStringLiteral("schema not found: /nowhere/book.xsd"));
    XmlDocument document;
    ASSERT_TRUE(document.Parse(shop(QString())));
    // Validating against a schema that did not load fails and copies the schema's reason as the
    // document's error.
    EXPECT_FALSE(document.Validate(schema));
    EXPECT_EQ(document.Error().reason, schema.Reason());
}

} // namespace
