// The schema list: the main schema and the files it uses, each with its type,
// whether it was found and its date. A click on a found file shows it in the
// schema viewer; closing the list closes the viewer too.
#pragma once

#include "verexa/core/SchemaFiles.h"

#include <QWidget>

class QTreeWidget;

namespace verexa {

class SchemasWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SchemasWindow(QWidget *parent = nullptr);
    // Builds the table from SchemaFilePath and its rows.
    void FillSchemasList();
    void SchemasL_Click(int row);

    QTreeWidget *SchemasL = nullptr;
    QVector<SchemaFileRow> schemaTable;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// Opens the list, built anew.
void ShowSchemasF();
SchemasWindow *SchemasF();
void UnloadSchemasF();

} // namespace verexa
