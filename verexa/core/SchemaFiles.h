// The schema files validation uses: the main schema and the files its
// xs:import and xs:include elements name, each found or not, with its date.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace verexa {

// How many imported files the list follows, at most.
inline constexpr int MaxSchemaImports = 20;

struct SchemaFileRow {
    QString path;
    QString type; // "main" or "complimentary"
    bool found = false;
    QDate date; // invalid when not found
};

// The main schema first, then every file its own imports and includes name, taken relative to its
// folder. A name that leads out of that folder is listed as not found and never read.
QVector<SchemaFileRow> CollectSchemaFiles(const QString &mainPath);

} // namespace verexa
