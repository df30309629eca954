/*
 * Checks made DuredirBook file text with libxml2 and counts its words, so tests can compare it
 * with the HTML book it was made from. Each entry point parses the UTF-8 bytes with parse, queries
 * the tree through an XPath helper that binds prefix d to the book namespace and l to XLink, and
 * frees the document only after that helper's context is gone. CheckFb2File joins the faults it
 * finds into one message, Fb2FileWords flattens the bodies to text with appendText, and
 * MissingWords compares two word-count maps.
 */
#include "Fb2XmlChecks.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "quillery/fb2/Fb2FileMaker.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

QString str(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// Owns only the XPath context; the document stays with the caller, who frees it after this object
// is destroyed, which is why the callers wrap it in an inner block.
struct XPath {
    xmlDocPtr doc;
    xmlXPathContextPtr context;
    explicit XPath(xmlDocPtr d)
        : doc(d)
        , context(xmlXPathNewContext(d))
    {
        // XPath 1.0 matches namespaced names only through a bound prefix, so the expressions below
        // write d: and l:.
        xmlXPathRegisterNs(context, BAD_CAST "d", BAD_CAST DuredirBookNamespaceUri.toUtf8().constData());
        xmlXPathRegisterNs(context, BAD_CAST "l", BAD_CAST XLinkNamespaceUri.toUtf8().constData());
    }
    ~XPath() { xmlXPathFreeContext(context); }
    QList<xmlNodePtr> nodes(const char *expression) const
    {
        QList<xmlNodePtr> list;
        // The returned nodes belong to the document, so the list is usable only until xmlFreeDoc;
        // a failed evaluation gives an empty list.
        xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST expression, context);
        if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i)
                list.append(result->nodesetval->nodeTab[i]);
        }
        xmlXPathFreeObject(result);
        return list;
    }
};

QString content(xmlNodePtr node)
{
    // xmlNodeGetContent returns a newly allocated copy, freed here after conversion; for an
    // attribute node it is the attribute's value.
    xmlChar *text = xmlNodeGetContent(node);
    const QString result = str(text);
    xmlFree(text);
    return result;
}

QMap<QString, int> wordsOf(const QString &text)
{
    // Runs of letters and digits count as words: "Hello, world 42 world" gives Hello 1, world 2,
    // 42 1.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QMap<QString, int> words;
    auto it = word.globalMatch(text);
    while (it.hasNext())
        ++words[it.next().captured()];
    return words;
}

xmlDocPtr parse(const QByteArray &utf8, QString *error)
{
    // XML_PARSE_NONET keeps the parser off the network; XML_PARSE_HUGE lifts libxml2's size
    // limits, which a book with embedded binaries can exceed.
    xmlDocPtr doc = xmlReadMemory(utf8.constData(), int(utf8.size()), "made.fb2", nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!doc && error) {
        const xmlError *e = xmlGetLastError();
        *error = QStringLiteral("not well-formed: ") + (e ? QString::fromUtf8(e->message).trimmed() : QString())
                 + QStringLiteral(" line ") + QString::number(e ? e->line : 0);
    }
    return doc;
}

} // namespace

QString CheckFb2File(const QByteArray &utf8, bool strictSections)
{
    QString error;
    xmlDocPtr doc = parse(utf8, &error);
    if (!doc)
        return error;
    QStringList faults;
    {
        const XPath xpath(doc);
        QSet<QString> ids;
        // A repeated id is reported once per extra occurrence: three elements with id "a" give two
        // faults.
        for (xmlNodePtr attribute : xpath.nodes("//@id")) {
            const QString id = content(attribute);
            if (ids.contains(id))
                faults << QStringLiteral("duplicate id ") + id;
            // xmlValidateNCName returns 0 for a valid name without a colon; an id with a colon, or
            // one starting with a digit, is reported.
            if (xmlValidateNCName(BAD_CAST id.toUtf8().constData(), 0) != 0)
                faults << QStringLiteral("id is no XML name: ") + id;
            ids.insert(id);
        }
        // Only hrefs starting with '#' are checked; other links are not looked up.
        for (xmlNodePtr link : xpath.nodes("//d:a/@l:href")) {
            const QString href = content(link);
            if (href.startsWith(u'#') && !ids.contains(href.mid(1)))
                faults << QStringLiteral("link without target ") + href;
        }
        for (xmlNodePtr image : xpath.nodes("//d:image/@l:href")) {
            // mid(1) drops the first character, the '#' of a local reference; the target must be
            // an id and also belong to a binary element, so an id on another element does not
            // satisfy it.
            const QString target = content(image).mid(1);
            if (!ids.contains(target) || xpath.nodes(QStringLiteral("//d:binary[@id='%1']").arg(target).toUtf8()).isEmpty())
                faults << QStringLiteral("image without binary ") + target;
        }
        if (strictSections) {
            // Matches a section none of whose child elements is named other than title: a section
            // with only a title, and also one with no child elements at all.
            if (!xpath.nodes("//d:section[not(*[local-name() != 'title'])]").isEmpty())
                faults << QStringLiteral("a section holds only its title");
        }
        // The root must be DuredirBook with at least one body directly under it.
        if (xpath.nodes("/d:DuredirBook/d:body").isEmpty())
            faults << QStringLiteral("no body");
    }
    xmlFreeDoc(doc);
    // No faults join to an empty string, which callers take as a pass.
    return faults.join(QStringLiteral("; "));
}

// The text of a node as a reader sees it: inline elements run on, every
// other element stands apart.
void appendText(xmlNodePtr node, QString &text)
{
    // Example: a body holding <p>a<emphasis>b</emphasis></p><p>c</p> becomes " ab  c ", so "ab"
    // counts as one word and "c" as another; node types other than text and element add nothing.
    static const QSet<QString> inlineNames{QStringLiteral("a"),   QStringLiteral("strong"), QStringLiteral("emphasis"),
                                           QStringLiteral("sup"), QStringLiteral("sub"),    QStringLiteral("strikethrough")};
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE)
            text += str(child->content);
        else if (child->type == XML_ELEMENT_NODE) {
            // The name compared is the local name without a prefix, so a namespaced emphasis still
            // runs on.
            const bool apart = !inlineNames.contains(str(child->name));
            if (apart)
                text += u' ';
            appendText(child, text);
            if (apart)
                text += u' ';
        }
    }
}

QMap<QString, int> Fb2FileWords(const QByteArray &utf8)
{
    xmlDocPtr doc = parse(utf8, nullptr);
    if (!doc)
        return {};
    QString text;
    {
        const XPath xpath(doc);
        // Only bodies directly under the root are read, so the description's text is never
        // counted.
        for (xmlNodePtr body : xpath.nodes("/d:DuredirBook/d:body"))
            appendText(body, text);
    }
    xmlFreeDoc(doc);
    return wordsOf(text);
}

QMap<QString, int> HtmlBookWords(const QString &html)
{
    // Qt turns the HTML into plain text first, so tags and entities such as &nbsp; do not become
    // words.
    return wordsOf(QTextDocumentFragment::fromHtml(html).toPlainText());
}

QString MissingWords(const QMap<QString, int> &expected, const QMap<QString, int> &actual)
{
    QStringList missing;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // A word absent from actual counts as 0: expected cat 3 and actual cat 1 give "catx2";
        // words found only in actual are ignored.
        if (actual.value(it.key()) < it.value())
            missing << it.key() + u'x' + QString::number(it.value() - actual.value(it.key()));
    }
    return missing.join(u' ');
}

QByteArray Fb2Bytes(const QString &byteText)
{
    return ByteTextToBytes(byteText);
}

QString BookParagraph(const QString &text)
{
    // Four no-break spaces give the indent, and the line ends with CR LF.
    return QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;") + text + QStringLiteral("</DIV>\r\n");
}
