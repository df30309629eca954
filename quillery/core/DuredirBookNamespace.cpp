/*
 * Defines the two namespace strings that the header declares.
 */
#include "quillery/core/DuredirBookNamespace.h"

const QString DuredirBookNamespaceUri = QStringLiteral("urn:leafwright:duredirbook:2.0");
const QString XLinkNamespaceUri = QStringLiteral("http://www.w3.org/1999/xlink");
