#include "verexa/core/Validation.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "verexa/core/VerexaDefinition.h"

namespace verexa {

namespace {

QString cleanedReason(QString reason)
{
    reason.remove(QStringLiteral("\r\n"));
    reason.remove(u'\n');
    if (!DuredirBookNamespace.isEmpty()) {
        reason.remove(u'{' + DuredirBookNamespace + u'}', Qt::CaseInsensitive);
        reason.remove(DuredirBookNamespace, Qt::CaseInsensitive);
    }
    return reason;
}

} // namespace

ValidationResult ValidateFb2Text(const QString &text, bool againstSchema, const QString &schemaPath)
{
    return ValidateFb2Utf8(text.toUtf8(), againstSchema, schemaPath);
}

ValidationResult ValidateFb2Utf8(const QByteArray &utf8, bool againstSchema, const QString &schemaPath)
{
    ValidationResult result;
    XmlDocument document;
    XmlSchema schema;
    if (againstSchema) {
        DuredirBookNamespace = DuredirBookNamespaceUri;
        (void)schema.Load(schemaPath);
    }
    const bool valid = document.ParseUtf8(utf8) && (!againstSchema || document.Validate(schema));
    if (!valid) {
        result.reason = cleanedReason(document.Error().reason);
        result.position = document.Error().position;
    }
    const QString mode = againstSchema ? QStringLiteral("schema") : QStringLiteral("namespace");
    if (result.reason.isEmpty())
        result.resultText = QStringLiteral("No errors (against ") + mode + u')';
    else
        result.resultText = QStringLiteral("Error against ") + mode + QStringLiteral(". ") + result.reason;
    result.genreError = result.resultText.contains(QLatin1String("'genre'"));
    return result;
}

bool HasXmlParseError(const QString &text)
{
    XmlDocument document;
    return !document.Parse(text);
}

qsizetype ViewCaretDistance(const QString &text, qsizetype position)
{
    if (position < 0)
        return 0;
    return position - QStringView(text).left(position).count(u'\r');
}

} // namespace verexa
