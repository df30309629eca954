/*
 * Turns the settings dialog's values into stored settings and a preview page. The shown fields
 * move as one set through copyShownFields, both when storing and when resetting from a
 * default-constructed record. wholeNumber parses the node shift text for both the store and the
 * preview. MakePreviewPage decodes a sample book, cuts its binary parts into a local string and
 * converts it with ConvertFb2ToHtmlView, reading the global encoding state only for its
 * declaration.
 */
#include "verexa/core/SettingsStore.h"

#include "verexa/core/FbLoading.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaDefinition.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace verexa {

namespace {

// The fields the dialog shows, copied as one set wherever it stores or resets them.
void copyShownFields(VerexaSettingsRecord &to, const VerexaSettingsRecord &from)
{
    to.InputEncoding = from.InputEncoding;
    to.NamespaceErrorWarning = from.NamespaceErrorWarning;
    to.OutputEncoding = from.OutputEncoding;
    to.OutputStyle = from.OutputStyle;
    to.TagHighlighting = from.TagHighlighting;
    to.PreviewOnChange = from.PreviewOnChange;
    to.ViewFontFamily = from.ViewFontFamily;
    to.ViewFontSize = from.ViewFontSize;
    to.ViewFontWeight = from.ViewFontWeight;
    to.ViewTextAlign = from.ViewTextAlign;
    to.ViewLeftMargin = from.ViewLeftMargin;
    to.ViewRightMargin = from.ViewRightMargin;
    to.ViewForeColor = from.ViewForeColor;
    to.ViewBackColor = from.ViewBackColor;
    to.TagColor = from.TagColor;
    to.AttrNameColor = from.AttrNameColor;
    to.AttrValueColor = from.AttrValueColor;
    to.TagFontWeight = from.TagFontWeight;
    to.SoundsOn = from.SoundsOn;
    to.ShowNbsp = from.ShowNbsp;
    to.CommandLineInfo = from.CommandLineInfo;
}

// A whole number that fits the record's 16-bit field, rounded; false for any other text.
bool wholeNumber(const QString &text, qint16 &value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::abs(number) > std::numeric_limits<qint16>::max())
        return false;
    // lround rounds halves away from zero, so "12.5" gives 13 and "-12.5" gives -13. The bound is
    // symmetric: -32768 and 32767.6 both fail it, so the cast never leaves the 16-bit range. On
    // failure value is never written, which keeps the caller's old one.
    value = qint16(std::lround(number));
    return true;
}

} // namespace

void StoreSettingsValues(VerexaSettingsRecord &record, const VerexaSettingsRecord &shown,
                         const QString &nodeShiftText)
{
    copyShownFields(record, shown);
    // Normalized after the copy, so the list check sees the value the dialog showed.
    SetDefaultIfNotInList(EncodingNames, record.OutputEncoding, QStringLiteral("original"));
    SetDefaultIfNotInList(OutputStyleNames, record.OutputStyle, QStringLiteral("tags tree"));
    (void)wholeNumber(nodeShiftText, record.NodeShift);
}

qint16 PreviewNodeShift(const QString &nodeShiftText)
{
    static const QRegularExpression px(QStringLiteral("px"), QRegularExpression::CaseInsensitiveOption);
    qint16 value = 0;
    // The px is removed from a copy, so "12PX" yields 12 while the caller's text is left as typed;
    // value starts at 0 and is returned unchanged by any failure.
    return wholeNumber(QString(nodeShiftText).remove(px), value) ? value : qint16(0);
}

void SetDefaultSettings(VerexaSettingsRecord &record)
{
    const VerexaSettingsRecord defaults;
    copyShownFields(record, defaults);
    record.NodeShift = defaults.NodeShift;
    record.ValidateAgainst = defaults.ValidateAgainst;
}

PreviewPage MakePreviewPage(const QByteArray &sampleBytes, const VerexaSettingsRecord &shown,
                            const QStringList &inlineTags)
{
    PreviewPage preview;
    DecodedBook sample = DecodeBookBytes(sampleBytes, QStringLiteral("original"));
    QString sampleBinaries;
    // A failed cut leaves ok false and the page empty; the binaries go to a local string, so the
    // loaded book's own are not replaced.
    if (!CutBinaryParts(sample.text, sampleBinaries))
        return preview;
    // With no book loaded yet the sample keeps its own declaration.
    const QString declaration = DocumentEncodingState.xmlDeclaration.isEmpty() ? sample.encoding.xmlDeclaration
                                                                               : DocumentEncodingState.xmlDeclaration;
    const ViewConversion view = ConvertFb2ToHtmlView(sample.text, shown, inlineTags, declaration);
    preview.ok = true;
    preview.page = view.page;
    preview.treeLayout = view.treeLayout;
    return preview;
}

} // namespace verexa
