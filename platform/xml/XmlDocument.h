// One XML document parsed from Unicode text with libxml2, safely: no network,
// no DTD loading, no entity substitution, no XInclude, libxml2's size limits on.
// A DOCTYPE that declares entities or names an external subset is refused.
// Bounds, so that time and memory stay a small multiple of the text: elements
// nested at most 256 deep (libxml2's own limit), at most 1,000 attributes on one
// element, at most 10 MB of text in one run.
//
// Errors carry a reason and a position in the parsed text (an index into the
// QString, so a caret can be moved there): where parsing stopped, or just after
// the "<" of a comment left open; for a schema error, just after the "<" of the
// offending element's start tag (an unexpected element or attribute), at the
// text an element of elements only may not hold, or just after the "</" of its
// end tag (its value or its children).
#pragma once

#include <QString>

#include <memory>

class XmlSchema;

struct XmlError {
    QString reason; // empty when there is no error
    qsizetype position = -1;
    // A bound or a safety rule turned the document away (nesting, attributes, text
    // length, entities), rather than a fault of its form.
    bool refused = false;
    // The first error broke a rule of namespaces (an undeclared prefix, say), not of the XML form.
    bool namespaceRule = false;
};

class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Well-formedness and namespaces. dropBlanks leaves out white-space-only
    // text between elements (as a tree layout wants). False on the first error.
    [[nodiscard]] bool Parse(const QString &text, bool dropBlanks = false);
    // The same for text already in UTF-8 (no byte-order mark), without a copy through UTF-16.
    [[nodiscard]] bool ParseUtf8(const QByteArray &utf8, bool dropBlanks = false);
    // Validates the parsed document; false on the first error (also when
    // nothing was parsed or the schema is not loaded).
    [[nodiscard]] bool Validate(const XmlSchema &schema);

    const XmlError &Error() const;
    bool IsParsed() const;
    // The document laid out as a tree: elements of element-only content one a
    // line, each after CR LF and a TAB per level (see XmlTreeWriter.h); the
    // characters of asReferences are written as "&#N;".
    QString TreeText(const QString &asReferences = QString()) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
