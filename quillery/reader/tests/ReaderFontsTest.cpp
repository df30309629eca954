// The base font in the document and its read-back per mode.
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderFonts.h"

#include <QSignalSpy>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Both rows set the same face and size, but only the first book has a BASEFONT, so it shows where
// the font lands in each case.
TEST(ReaderFonts, BaseFontOrBodyStyleTakesTheFontWithoutEditingTheBook)
{
    struct Row
    {
        const char *body;
        const char *face;
        const char *size;
        const char *style;
    };
    // With a BASEFONT the face and size go into its attributes, "large" showing as size 5, and the
    // body style stays empty; without one, both go into the body's style.
    for (const Row &row : {Row {"<BASEFONT face=Arial size=3><P>x</P>", "Georgia", "5", ""},
                           Row {"<P>x</P>", nullptr, nullptr, "font-family: Georgia; font-size: large"}}) {
        HtmlDocument doc;
        doc.loadHtml(QStringLiteral("<HTML><BODY>") + QLatin1String(row.body) + QStringLiteral("</BODY></HTML>"));
        // The book is editable here, so the spy and the undo count below can show whether setting
        // the font edited it.
        doc.setDesignMode(QStringLiteral("On"));
        QSignalSpy changes(&doc, &HtmlDocument::contentChanged);
        SetReaderFontFace(doc, QStringLiteral("Georgia"));
        SetReaderFontSize(doc, QStringLiteral("large"));
        // In the second row no BASEFONT exists, so this element is only read when the row names a
        // face.
        const HtmlElement baseFont = doc.getElementsByTagName(QStringLiteral("BASEFONT")).item(0);
        if (row.face) {
            EXPECT_EQ(baseFont.getAttribute(QStringLiteral("face")), QLatin1String(row.face));
            EXPECT_EQ(baseFont.getAttribute(QStringLiteral("size")), QLatin1String(row.size));
        }
        // Case, spaces and semicolons are stripped on both sides, so only the declarations
        // themselves are compared.
        EXPECT_EQ(doc.body().getAttribute(QStringLiteral("style")).toLower().remove(u' ').remove(u';'),
                  QString::fromLatin1(row.style).toLower().remove(u' ').remove(u';'));
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(DocumentEditing::of(doc).undoStack().undoCount(), 0);
    }
}

TEST(ReaderFonts, ReadBackFillsOnlyTheModeOnView)
{
    HtmlDocument doc;
    doc.loadHtml(QStringLiteral("<HTML><BODY text=#112233 bgColor=#fafafa style=\"font-weight: 700\">"
                                "<BASEFONT face=Verdana size=5><P>x</P></BODY></HTML>"));
    ViewFontFace = QStringLiteral("editor face");
    ReaderFontFace.clear();
    // True reads into the reader's settings: BASEFONT size 5 reads back as "large", weight 700 as
    // "bold", and the face goes first in the recent list, while the editor's face stays as set.
    ReadReaderFontsFromDocument(doc, true);
    EXPECT_EQ(ReaderFontFace, QStringLiteral("Verdana"));
    EXPECT_EQ(ReaderFontSize, QStringLiteral("large"));
    EXPECT_EQ(ReaderFontWeight, QStringLiteral("bold"));
    EXPECT_EQ(ReaderBackColor, doc.bgColor());
    EXPECT_EQ(RecentReaderFontFaces.value(0), QStringLiteral("Verdana"));
    EXPECT_EQ(ViewFontFace, QStringLiteral("editor face"));

    // Without a BASEFONT the stored face and size stay; the weight and colours are taken.
    doc.loadHtml(QStringLiteral("<HTML><BODY><P>x</P></BODY></HTML>"));
    ViewFontSize = QStringLiteral("small");
    // False reads into the editor's settings only; with no BASEFONT its face and size keep their
    // values, the plain body gives weight "normal", and the reader's face stays Verdana.
    ReadReaderFontsFromDocument(doc, false);
    EXPECT_EQ(ViewFontFace, QStringLiteral("editor face"));
    EXPECT_EQ(ViewFontSize, QStringLiteral("small"));
    EXPECT_EQ(ViewFontWeight, QStringLiteral("normal"));
    EXPECT_EQ(ReaderFontFace, QStringLiteral("Verdana"));
}

} // namespace
