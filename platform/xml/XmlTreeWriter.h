// Writes a libxml2 document as text: the declaration, then the root; an element
// whose children are all elements, comments or processing instructions puts
// each child on a line of its own after CR LF and one TAB per level, and its
// end tag on a line of its own; other content stays inline. Text escapes
// "&", "<" and ">"; attribute values escape "&", "<", a double quote, TAB, CR and LF.
// The characters of `asReferences` are written as "&#N;" wherever they stand.
#pragma once

#include <QString>

struct _xmlDoc;

QString WriteXmlTree(_xmlDoc *document, const QString &asReferences = QString());
