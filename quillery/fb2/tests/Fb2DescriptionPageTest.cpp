// The description page and the description head made from it: ids, escaping
// of awkward values, typed values reaching the head, and the head's rules.
#include "platform/web/HtmlDocument.h"
#include "quillery/fb2/Fb2DescriptionHead.h"
#include "quillery/fb2/Fb2DescriptionPage.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString Awkward = QStringLiteral("O'Brien & <Co> \"x\"");

Fb2PageValues fullValues()
{
    Fb2PageValues v;
    for (int i = 0; i <= 20; ++i)
        v.fields[i] = QStringLiteral("f%1").arg(i);
    // The trailing comma and space leave an empty genre entry, which the golden head drops: only
    // two genre elements come out.
    v.fields[0] = QStringLiteral("sf_history, prose_classic,");
    v.fields[4] = QStringLiteral("2001-02-03");
    v.fields[14] = QStringLiteral("QLY-1");
    // The texts go, in order, to the annotation (b_annot), the history (b_history) and the custom
    // info (c_info). The fourth is empty and nothing in the head is expected from it.
    v.texts = {QStringLiteral("About it"), QStringLiteral("made"), QStringLiteral("extra"), QString()};
    v.bookAuthors = {{QStringLiteral("Ann"), QStringLiteral("B."), QStringLiteral("Cole")},
                     {QStringLiteral("Dan"), QString(), QStringLiteral("Eyre")}};
    v.translators = {{QString(), QString(), QStringLiteral("Only")}, {QString(), QString(), QString()}};
    // A document author has five parts; index 3 is the nickname and index 4 the e-mail, as the
    // reader test reads them. The empty middle name and e-mail are left out of the golden head.
    v.documentAuthors = {{QStringLiteral("Doc"), QString(), QStringLiteral("Maker"), QStringLiteral("dm"), QString()}};
    return v;
}

// The page is rendered with a default geometry. The same HTML is both loaded by LoadedPage and
// searched as text by the tests.
QString pageOf(const Fb2DescriptionPieces &pieces)
{
    return Fb2DescriptionPageHtml(pieces, Fb2PageGeometry());
}

// The page loaded as the view would load it.
struct LoadedPage {
    HtmlDocument document;
    explicit LoadedPage(const Fb2DescriptionPieces &pieces) { document.loadHtml(pageOf(pieces)); }
    // The first element carrying that name. A missing name gives a null element, which is what the
    // id test checks with isNull.
    HtmlElement first(const char *id) const { return document.getElementsByName(QLatin1String(id)).item(0); }
    // Copies the kept pieces and swaps the six block pieces for the outerHTML of the loaded
    // document. Values set with setValue on the page therefore reach Fb2MakeDescriptionXml, while
    // every other piece passes through unchanged.
    Fb2DescriptionPieces live(const Fb2DescriptionPieces &kept) const
    {
        Fb2DescriptionPieces p = kept;
        p.titleInfo = first("title_inf").outerHTML();
        p.annotation = first("ann_cont").outerHTML();
        p.documentInfo = first("doc_inf").outerHTML();
        p.history = first("his_cont").outerHTML();
        p.publishInfo = first("pub_inf").outerHTML();
        p.customInfo = first("cus_inf").outerHTML();
        return p;
    }
};

// Wraps the head in a root that declares the l prefix, because a linked cover uses l:href. It
// writes the result as UTF-8 and runs xmllint --noout. Only exit code 0 counts as accepted. A file
// that cannot be opened, or an xmllint that cannot be started (execute then returns a negative
// code), gives false.
bool xmllintAccepts(const QString &head)
{
    // The temporary folder and its file are removed when this function returns. QProcess::execute
    // blocks, so xmllint has finished reading by then.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/head.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root xmlns:l=\"http://www.w3.org/1999/xlink\">")
                   .toUtf8()
               + head.toUtf8() + "</root>");
    // Closing flushes the written bytes before xmllint opens the file.
    file.close();
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}) == 0;
}

TEST(Fb2DescriptionPage, HoldsEveryFieldAndGroupId)
{
    // The third argument is the icon name used for the genre drop-down.
    LoadedPage page(Fb2BuildDescriptionPieces(fullValues(), Fb2PageGeometry(), QStringLiteral("GenreDrop.ico")));
    for (const char *id : {"b_genre", "ShowGenreList", "AddBookAuthor", "RemoveBookAuthor", "b_first", "b_middle",
                           "b_last", "btitle", "b_title", "title_ann", "ann_inf", "InsAnnCont", "ann_cont", "b_annot",
                           "b_keywords", "b_date", "b_date_val", "b_lang", "b_lang_orig", "b_seqname", "b_seqnum",
                           "AddTransAuthor", "RemoveTransAuthor", "t_first", "t_middle", "t_last",
                           "AddTransAuthorBefore", "AddDocAuthor", "RemoveDocAuthor", "d_first", "d_middle", "d_last",
                           "d_nick", "d_e-mail", "AddDocAuthorBefore", "d_program", "d_date", "d_date_val",
                           "d_src-url", "d_src-ocr", "d_id", "d_version", "doc_his", "his_inf", "InsHisCont",
                           "his_cont", "b_history", "p_book-name", "p_publisher", "p_city", "p_year", "p_isbn",
                           "c_info", "cus_inf", "title_tit", "title_inf", "InsInfCont", "title_doc", "doc_inf",
                           "InsDocInfCont", "title_pub", "pub_inf", "InsPubInfCont", "title_cus", "InsCusInfCont"})
        EXPECT_FALSE(page.first(id).isNull()) << id;
    // The author group counts match fullValues exactly, the empty translator included.
    EXPECT_EQ(page.document.getElementsByName(QStringLiteral("bookauthor")).length(), 2);
    EXPECT_EQ(page.document.getElementsByName(QStringLiteral("transauthor")).length(), 2);
    EXPECT_EQ(page.document.getElementsByName(QStringLiteral("docauthor")).length(), 1);
    // b_title shows fields[1] and b_annot shows texts[0], the values set up in fullValues.
    EXPECT_EQ(page.first("b_title").value(), QStringLiteral("f1"));
    EXPECT_EQ(page.first("b_annot").value(), QStringLiteral("About it"));
    // Every block starts expanded.
    EXPECT_EQ(pageOf(Fb2BuildDescriptionPieces(fullValues(), {}, {})).count(QStringLiteral("src=minus.gif")), 6);
}

TEST(Fb2DescriptionPage, AwkwardValuesSurviveThePageTypingAndTheHead)
{
    Fb2PageValues v;
    v.fields[1] = Awkward;
    v.texts[2] = QStringLiteral("</TEXTAREA><B>x</B>");
    v.bookAuthors = {{Awkward, QString(), QStringLiteral("Z")}};
    const Fb2DescriptionPieces pieces = Fb2BuildDescriptionPieces(v, {}, {});
    LoadedPage page(pieces);
    EXPECT_EQ(page.first("b_title").value(), Awkward);
    EXPECT_EQ(page.first("b_first").value(), Awkward);
    EXPECT_EQ(page.first("c_info").value(), QStringLiteral("</TEXTAREA><B>x</B>"));
    // setValue stands in for the user typing into the loaded page. live() then carries the typed
    // value into the head.
    ASSERT_TRUE(page.first("b_keywords").setValue(Awkward)); // what typing does
    ASSERT_TRUE(page.first("b_history").setValue(QStringLiteral("fixed <b>it</b> & more")));

    const QString head = Fb2MakeDescriptionXml(page.live(pieces), {});
    // All five characters come out as entities inside element text, the apostrophe and quote
    // included.
    EXPECT_TRUE(head.contains(QStringLiteral("<book-title>O&apos;Brien &amp; &lt;Co&gt; &quot;x&quot;</book-title>")))
        << head.toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("<keywords>O&apos;Brien &amp; &lt;Co&gt; &quot;x&quot;</keywords>")));
    // In the history, angle brackets become the single angle quotation marks U+2039 and U+203A
    // rather than entities, the ampersand becomes &amp;, and the paragraph gains a space before
    // </p>.
    EXPECT_TRUE(head.contains(QStringLiteral("<p>fixed \u2039b\u203Ait\u2039/b\u203A &amp; more </p>"))) << head.toStdString();
    EXPECT_TRUE(xmllintAccepts(head)) << head.toStdString();
}

TEST(Fb2DescriptionHead, GoldenHeadOfAFullPage)
{
    const Fb2DescriptionPieces pieces = Fb2BuildDescriptionPieces(fullValues(), {}, {});
    const QString head = Fb2MakeDescriptionXml(LoadedPage(pieces).live(pieces), {});
    // The head uses CRLF line ends and two-space indents. Annotation paragraphs are not indented,
    // while the history paragraph is indented and gains a trailing space. Custom info gets
    // info-type="general" and a CRLF after its text.
    const QString expected = QStringLiteral(
        "<description>\r\n<title-info>\r\n    <genre>sf_history</genre>\r\n    <genre>prose_classic</genre>\r\n"
        "  <author>\r\n    <first-name>Ann</first-name>\r\n    <middle-name>B.</middle-name>\r\n"
        "    <last-name>Cole</last-name>\r\n  </author>\r\n  <author>\r\n    <first-name>Dan</first-name>\r\n"
        "    <last-name>Eyre</last-name>\r\n  </author>\r\n  <book-title>f1</book-title>\r\n  <annotation>\r\n"
        "<p>About it</p>\r\n  </annotation>\r\n  <keywords>f2</keywords>\r\n"
        "  <date value=\"2001-02-03\">f3</date>\r\n  <lang>f5</lang>\r\n  <src-lang>f6</src-lang>\r\n"
        "  <translator>\r\n    <last-name>Only</last-name>\r\n  </translator>\r\n"
        "  <sequence name=\"f7\" number=\"f8\"/>\r\n</title-info>\r\n<document-info>\r\n"
        "  <author>\r\n    <first-name>Doc</first-name>\r\n    <last-name>Maker</last-name>\r\n"
        "    <nickname>dm</nickname>\r\n  </author>\r\n  <program-used>f9</program-used>\r\n"
        "  <date value=\"f11\">f10</date>\r\n  <src-url>f12</src-url>\r\n  <src-ocr>f13</src-ocr>\r\n"
        "  <id>QLY-1</id>\r\n  <version>f15</version>\r\n  <history>\r\n  <p>made </p>\r\n  </history>\r\n"
        "</document-info>\r\n<publish-info>\r\n  <book-name>f16</book-name>\r\n  <publisher>f17</publisher>\r\n"
        "  <city>f18</city>\r\n  <year>f19</year>\r\n  <isbn>f20</isbn>\r\n</publish-info>\r\n"
        "<custom-info info-type=\"general\">extra\r\n</custom-info>\r\n</description>\r\n");
    // Both sides are compared as std::string, so a mismatch prints as readable text.
    EXPECT_EQ(head.toStdString(), expected.toStdString());
    EXPECT_TRUE(xmllintAccepts(head));
}

TEST(Fb2DescriptionHead, EdgeCases)
{
    QTemporaryDir folder;
    const QString jpeg = folder.path() + QStringLiteral("/c.JPEG");
    const QString jpg = folder.path() + QStringLiteral("/c.JPG");
    // Real pictures: only a cover that decodes is linked (its binary is written).
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // Both files are real JPEG data, so the cover decodes whatever its extension.
    ASSERT_TRUE(picture.save(jpeg, "JPG") && picture.save(jpg, "JPG"));

    Fb2PageValues v;
    v.texts[0] = QStringLiteral("<p>one</p><p>two</p>");
    v.texts[2] = QStringLiteral("a&nbsp;b <i>c</i>");
    const Fb2DescriptionPieces pieces = Fb2BuildDescriptionPieces(v, {}, {});
    const QString blank = Fb2MakeDescriptionXml(pieces, jpeg);
    // The schema wants an author in title-info and in document-info: an empty one each.
    EXPECT_EQ(blank.count(QLatin1String("<author>\r\n    <first-name></first-name>\r\n    <last-name></last-name>\r\n  </author>")), 2);
    EXPECT_FALSE(blank.contains(QLatin1String("<translator>")));
    // An empty date is written with no value attribute.
    EXPECT_TRUE(blank.contains(QLatin1String("  <date></date>")));
    // An empty version becomes 1.0.
    EXPECT_TRUE(blank.contains(QLatin1String("<version>1.0</version>")));
    EXPECT_TRUE(blank.contains(QLatin1String("<publish-info></publish-info>")));
    EXPECT_TRUE(blank.contains(QLatin1String("<p>one</p>\r\n <p>two</p>")));
    EXPECT_TRUE(blank.contains(QLatin1String("#cover.png")));
    EXPECT_TRUE(blank.contains(QLatin1String("<custom-info info-type=\"general\">a b c\r\n")));
    EXPECT_TRUE(Fb2MakeDescriptionXml(pieces, jpg).contains(QLatin1String("#cover.jpg")));
    // Empty annotation and history texts give no paragraph at all.
    EXPECT_TRUE(Fb2MakeDescriptionXml(Fb2BuildDescriptionPieces(Fb2PageValues(), {}, {}), {}).contains(QLatin1String("<p>")) == false);
    // Empty custom text leaves the custom-info element out entirely.
    EXPECT_FALSE(Fb2MakeDescriptionXml(Fb2BuildDescriptionPieces(Fb2PageValues(), {}, {}), {}).contains(QLatin1String("custom-info")));
}

} // namespace
