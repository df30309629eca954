/*
 * Checks how shown settings go into the stored record, how defaults are reset, and that building a
 * preview page leaves the loaded book's global state alone. StoreSettingsValues takes the output
 * encoding, the output style and the typed node shift text from what is shown. The input encoding,
 * font size and schema path shown are left as the record had them. The preview test sets the
 * BinaryPartsText and DocumentEncodingState globals, checks them afterwards and resets them at its
 * end.
 */
#include "verexa/core/SettingsStore.h"
#include "verexa/core/VerexaDefinition.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

QByteArray sampleBytes()
{
    QFile file(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/SampleForPreview.fb2"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(SettingsStore, ShownValuesAreStoredByTheRules)
{
    // An encoding or style not in the lists, including one that differs only in letter case,
    // becomes "original" or "tags tree". "7.6" is rounded to 8. "12px" and an empty text are not
    // numbers, so the record keeps the 4 it already held.
    const struct {
        const char *name;
        const char *outputEncoding, *outputStyle, *nodeShift;
        const char *storedEncoding, *storedStyle;
        qint16 storedShift;
    } cases[] = {
        {"values from the lists", "utf-8", "compact", "3", "utf-8", "compact", 3},
        {"unknown encoding and style", "koi8-r", "tree", "10", "original", "tags tree", 10},
        {"the list texts compare exactly", "UTF-8", "Compact", "7.6", "original", "tags tree", 8},
        {"a node shift with px is no number", "original", "line ends", "12px", "original", "line ends", 4},
        {"an empty node shift", "original", "line ends", "", "original", "line ends", 4},
    };
    for (const auto &c : cases) {
        VerexaSettingsRecord record;
        record.NodeShift = 4;
        record.SchemaFilePath = QStringLiteral("/s/a.xsd");
        VerexaSettingsRecord shown;
        shown.OutputEncoding = QString::fromUtf8(c.outputEncoding);
        shown.OutputStyle = QString::fromUtf8(c.outputStyle);
        shown.InputEncoding = QStringLiteral("no such encoding");
        shown.ViewFontSize = QStringLiteral("12px");
        shown.NodeShift = 99; // the typed text decides, not the preview's number
        shown.SchemaFilePath = QStringLiteral("/elsewhere.xsd");
        StoreSettingsValues(record, shown, QString::fromUtf8(c.nodeShift));
        EXPECT_EQ(record.OutputEncoding, QString::fromUtf8(c.storedEncoding)) << c.name;
        EXPECT_EQ(record.OutputStyle, QString::fromUtf8(c.storedStyle)) << c.name;
        EXPECT_EQ(record.NodeShift, c.storedShift) << c.name;
        EXPECT_EQ(record.InputEncoding, QStringLiteral("no such encoding")) << c.name;
        EXPECT_EQ(record.ViewFontSize, QStringLiteral("12px")) << c.name;
        EXPECT_EQ(record.SchemaFilePath, QStringLiteral("/s/a.xsd")) << c.name;
    }
    // Unlike StoreSettingsValues, PreviewNodeShift reads a leading number before px in any letter
    // case. A text with no number gives 0.
    EXPECT_EQ(PreviewNodeShift(QStringLiteral("12px")), 12);
    EXPECT_EQ(PreviewNodeShift(QStringLiteral("3PX")), 3);
    EXPECT_EQ(PreviewNodeShift(QStringLiteral("wide")), 0);
}

TEST(SettingsStore, DefaultResetsTheShownFieldsOnly)
{
    VerexaSettingsRecord record;
    record.ViewFontFamily = QStringLiteral("Arial");
    record.NodeShift = 9;
    record.TagColor = QStringLiteral("#123456");
    record.ValidateAgainst = QStringLiteral("namespace");
    record.SoundsOn = 0;
    record.LastFilePath = QStringLiteral("/b/book.fb2");
    // Font, node shift, tag colour, validation target and sounds go back to their defaults, but
    // the last file path is kept.
    SetDefaultSettings(record);
    EXPECT_EQ(record.ViewFontFamily, QStringLiteral("Verdana"));
    EXPECT_EQ(record.NodeShift, 5);
    EXPECT_EQ(record.TagColor, QStringLiteral("#0000FF"));
    EXPECT_EQ(record.ValidateAgainst, QStringLiteral("schema"));
    EXPECT_EQ(record.SoundsOn, 1);
    EXPECT_EQ(record.LastFilePath, QStringLiteral("/b/book.fb2"));
}

TEST(SettingsStore, APreviewLeavesTheLoadedBookAlone)
{
    // Values the preview must not touch: the sample's own picture and declaration must not replace
    // them.
    BinaryPartsText = QStringLiteral("<binary id=\"own.png\">AAAA</binary>");
    DocumentEncodingState = DocumentEncoding{QStringLiteral("windows-1252"), 1252,
                                             QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"), {}};
    VerexaSettingsRecord shown;
    shown.ViewFontFamily = QStringLiteral("Courier New");
    shown.NodeShift = PreviewNodeShift(QStringLiteral("12px"));
    // The page uses the shown font, the 12px margin and the declaration from
    // DocumentEncodingState. The sample's picture is left out.
    const PreviewPage preview = MakePreviewPage(sampleBytes(), shown, {QString()});
    EXPECT_TRUE(preview.ok);
    EXPECT_TRUE(preview.treeLayout);
    EXPECT_TRUE(preview.page.contains(QStringLiteral("Courier New")));
    EXPECT_TRUE(preview.page.contains(QStringLiteral("MARGIN-LEFT: 12px")));
    EXPECT_TRUE(preview.page.contains(QStringLiteral("windows-1252")));
    EXPECT_FALSE(preview.page.contains(QStringLiteral("iVBORw0KGgo"))); // the sample's picture stays out of the view
    EXPECT_EQ(BinaryPartsText, QStringLiteral("<binary id=\"own.png\">AAAA</binary>"));
    EXPECT_EQ(DocumentEncodingState.codePage, 1252);

    // A sample whose picture is never closed gives no page.
    EXPECT_FALSE(MakePreviewPage("<DuredirBook><body/><binary id=\"a\">AAAA</DuredirBook>", shown, {QString()}).ok);
    // Restores the globals so that later tests start from empty state.
    BinaryPartsText.clear();
    DocumentEncodingState = DocumentEncoding();
}
