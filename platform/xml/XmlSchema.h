// An XML Schema loaded from a file. While it loads, only files in the schema's
// own folder may be read (its imports and includes); nothing else, and never the network.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class XmlSchema
{
public:
    XmlSchema();
    ~XmlSchema();
    XmlSchema(const XmlSchema &) = delete;
    XmlSchema &operator=(const XmlSchema &) = delete;

    // False with a reason: "schema not found: " and the path, or why it did not load.
    [[nodiscard]] bool Load(const QString &path);
    bool IsLoaded() const;
    const QString &Reason() const;
    // What the schema takes as a document's root: its target namespace and the
    // names of its global elements (sorted); empty when nothing is loaded.
    QString TargetNamespace() const;
    QStringList GlobalElementNames() const;
    void *Handle() const; // the libxml2 schema, for XmlDocument

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
