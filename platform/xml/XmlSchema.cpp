/*
 * Loads an XML Schema file with libxml2 and keeps the compiled schema in Impl, which frees it with
 * the XmlSchema. Load replaces any earlier schema, allows reads from the schema's own folder only
 * while parsing, and stores the first parser message in the reason on failure; the other methods
 * read the compiled schema or hand its pointer to XmlDocument.
 */
#include "platform/xml/XmlSchema.h"

#include "platform/xml/XmlSafety.h"

#include <QFileInfo>

#include <libxml/schemasInternals.h>
#include <libxml/xmlschemas.h>

struct XmlSchema::Impl {
    xmlSchemaPtr schema = nullptr;
    QString reason;
    ~Impl() { xmlSchemaFree(schema); }
};

namespace {

// Keeps only the first message and ignores the rest, trimmed of surrounding white space such as a
// trailing newline.
void keepFirstSchemaError(void *data, xmlErrorPtr error)
{
    auto *reason = static_cast<QString *>(data);
    if (reason->isEmpty() && error && error->message)
        *reason = QString::fromUtf8(error->message).trimmed();
}

} // namespace

XmlSchema::XmlSchema() : d(std::make_unique<Impl>()) {}
XmlSchema::~XmlSchema() = default;

bool XmlSchema::Load(const QString &path)
{
    // The old schema is freed first, so a failed Load leaves IsLoaded false instead of keeping an
    // earlier schema.
    xmlSchemaFree(d->schema);
    d->schema = nullptr;
    d->reason.clear();
    const QFileInfo file(path);
    if (!file.isFile()) {
        d->reason = QStringLiteral("schema not found: ") + path;
        return false;
    }
    // Declared before parsing, so the schema's imports and includes beside it can be read during
    // xmlSchemaParse; its destructor restores the previous allowance on every return path.
    const XmlFolderAllowance allowance(file.absolutePath());
    QString firstError;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(file.absoluteFilePath().toUtf8().constData());
    if (!parser) {
        d->reason = QStringLiteral("schema cannot be read: ") + path;
        return false;
    }
    xmlSchemaSetParserStructuredErrors(parser, keepFirstSchemaError, &firstError);
    d->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!d->schema) {
        d->reason = QStringLiteral("schema cannot be read: ") + path
                    + (firstError.isEmpty() ? QString() : QStringLiteral(": ") + firstError);
        return false;
    }
    return true;
}

bool XmlSchema::IsLoaded() const
{
    return d->schema != nullptr;
}

const QString &XmlSchema::Reason() const
{
    return d->reason;
}

QString XmlSchema::TargetNamespace() const
{
    return d->schema ? QString::fromUtf8(reinterpret_cast<const char *>(d->schema->targetNamespace)) : QString();
}

QStringList XmlSchema::GlobalElementNames() const
{
    QStringList names;
    if (!d->schema || !d->schema->elemDecl)
        return names;
    // The scan order of a libxml2 hash is not defined, so the names are sorted afterwards for a
    // stable list.
    xmlHashScan(
        d->schema->elemDecl,
        [](void *, void *names, const xmlChar *name) {
            static_cast<QStringList *>(names)->append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
        },
        &names);
    names.sort();
    return names;
}

// The pointer stays owned by Impl and is valid until the next Load or the XmlSchema's destruction.
void *XmlSchema::Handle() const
{
    return d->schema;
}
