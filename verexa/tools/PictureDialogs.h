// The file dialogs of the picture and schema commands, shown through the modal seam.
#pragma once

#include <QString>

class QWidget;

namespace verexa {

// A PNG or JPEG file for the picture `href` names, starting in LastImageFolder; the filters follow the
// href's extension. Empty when cancelled.
QString AskImageFileName(QWidget *owner, const QString &href);
// A schema file, proposed as "DuredirBook" in the current schema's folder. Empty when cancelled.
QString AskSchemaFileName(QWidget *owner);

} // namespace verexa
