// The namespaces of a DuredirBook document: its own, which the export writes
// and the editor validates against, and XLink's for its links and pictures.
#pragma once

#include <QString>

extern const QString DuredirBookNamespaceUri;
extern const QString XLinkNamespaceUri;
