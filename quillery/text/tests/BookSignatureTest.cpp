/*
 * Tests the signature block added to book pages and its removal from HTML and FB2 text, tests
 * MakeSafeFileName on punctuation and quotes, and checks the exact bytes of the new-book template.
 * Book is a one-paragraph page used as the text to sign.
 */
#include "TextTestGlobals.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ScopedProgramPaths.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/StringOperations.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace {

const QString Book = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Text</DIV>");

} // namespace

// Removing and then appending must give the same text as a single append, in both line-break
// forms. Repeated signing therefore leaves one LWSIGN span and one LastPar paragraph.
TEST_F(TextGlobalsTest, SignatureRemovedAndAppendedAgainLeavesExactlyOne)
{
    for (const bool lineBreaks : {false, true}) {
        QString text = Book;
        AppendSignature(text, lineBreaks);
        const QString once = text;
        RemoveSignature(text);
        AppendSignature(text, lineBreaks);
        EXPECT_EQ(CountOccurrences(text, QStringLiteral("<SPAN id=LWSIGN>"), true), 1);
        EXPECT_EQ(CountOccurrences(text, QStringLiteral("id=LastPar"), true), 1);
        EXPECT_TRUE(text.startsWith(Book));
        EXPECT_EQ(text, once);
    }
}

// Without line breaks the parts run together. With them, the BR, the span and the LastPar
// paragraph each sit on their own CRLF-ended line.
TEST_F(TextGlobalsTest, SignatureForms)
{
    QString compact = Book;
    AppendSignature(compact, false);
    EXPECT_TRUE(compact.startsWith(Book
                                   + "<BR><SPAN id=LWSIGN><DIV align=center>This file was created with "
                                     "Leafwright program</DIV><DIV align=center>"));
    EXPECT_TRUE(compact.endsWith("</DIV>\r\n</SPAN><DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>"));

    QString spread = Book;
    AppendSignature(spread, true);
    EXPECT_TRUE(spread.startsWith(Book + "\r\n<BR><SPAN id=LWSIGN>\r\n<DIV align=center>This file"));
    EXPECT_TRUE(
        spread.endsWith("</DIV>\r\n</SPAN>\r\n<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>\r\n"));
}

// The LWSIGN span is found whatever the case of its tag and attribute. When its end is missing,
// the cut starts at the centered "This file was created" line, so the BR and the opening span
// before it stay. A centered line starting that way is cut even without a span.
TEST_F(TextGlobalsTest, RemoveSignatureFindsSpanInAnyCaseOrCutsAtTheCreatedLine)
{
    const std::pair<QString, QString> cases[] = {
        {"A<span ID=lwsign><DIV>x</DIV></span>B", "AB"},
        // the span lost its end: cut before the created line, with all that follows
        {"A<BR><SPAN id=LWSIGN><DIV align=center>This file was created with Leafwright program</DIV>tail",
         "A<BR><SPAN id=LWSIGN>"},
        {"A<DIV align=center>This file was created by hand</DIV>", "A"},
        {"A no signature", "A no signature"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        RemoveSignature(text);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}

// The subtitle holding "This file was created" is removed and the end tags after it stay. A
// subtitle with other text is kept.
TEST_F(TextGlobalsTest, RemoveFb2Signature)
{
    const std::pair<QString, QString> cases[] = {
        {"<p>x</p><subtitle>This file was created</subtitle></section></body>", "<p>x</p></section></body>"},
        {"<p>x</p><subtitle>This file was created</subtitle></body>", "<p>x</p></body>"},
        {"<p>x</p><subtitle>Other</subtitle></body>", "<p>x</p><subtitle>Other</subtitle></body>"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        RemoveFb2Signature(text);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}

// Some characters vanish: "a/b\c?d'e~f" gives "abcdef". Others become blanks, as the dot in
// "vol.1" does, and runs of blanks shrink to one. Guillemets and "<>;" stay unless angleQuotes is
// true.
TEST_F(TextGlobalsTest, MakeSafeFileName)
{
    const QString guillemets = Codes({171}) + "Title" + Codes({187});
    const std::tuple<QString, bool, QString> cases[] = {
        {"Mr. Smith: \"Notes\", vol.1!", false, "Mr Smith Notes vol 1"},
        {"a/b\\c?d'e~f", false, "abcdef"},
        {"50% #1 $ & * off", false, "50 1 off"},
        {"tab\there|pipe", false, "tab here pipe"},
        {"keeps <>; " + guillemets, false, "keeps <>; " + guillemets},
        {guillemets, true, "Title"},
    };
    for (const auto &[input, angleQuotes, expected] : cases) {
        QString name = input;
        MakeSafeFileName(name, angleQuotes);
        EXPECT_EQ(name, expected) << input.toStdString();
    }
    // When nothing is left, the name becomes untitled_ followed by five digits, so the test checks
    // a pattern rather than a fixed name.
    QString nothingLeft = QStringLiteral("???");
    MakeSafeFileName(nothingLeft, false);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^untitled_[0-9]{5}$")).match(nothingLeft).hasMatch())
        << nothingLeft.toStdString();
}

// Inside the block, NewBookFile points at the fixture folder, and NewBookTemplate writes there.
// The file is then read back as raw bytes and compared with the expected template.
TEST_F(TextGlobalsTest, NewBookFileIsByteExact)
{
    const QString path = folder.filePath(QStringLiteral("NewBook.html0"));
    {
        ScopedProgramPaths paths;
        paths.values().NewBookFile = path;
        EXPECT_TRUE(NewBookTemplate());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected = "<HTML>\r\n"
                                "<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\r\n"
                                "<BODY style=\"FONT-WEIGHT:normal; FONT-SIZE:small; MARGIN-BOTTOM:245px; "
                                "LINE-HEIGHT:normal; FONT-FAMILY:Times New Roman\" text=#000000 bgColor=#FFFFFF>\r\n"
                                "<DIV id=FirstPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Start to type here</DIV>\r\n"
                                "<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>\r\n"
                                "</BODY></HTML>";
    EXPECT_EQ(file.readAll(), expected);
}
