// The schema viewer: a read-only, coloured view of one schema file, opened from
// the schema list and by the genre help of a validation.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace verexa {

class XmlHighlighter;

class SchemaViewerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SchemaViewerWindow(QWidget *parent = nullptr);
    // Shows an existing file (600 x 450 pixels, not modal); a missing one changes nothing.
    void ShowShemaInWB(const QString &path);

    QPlainTextEdit *ShWb = nullptr;

private:
    XmlHighlighter *highlighter = nullptr;
};

SchemaViewerWindow *SchemaViewerF();
void UnloadSchemaViewerF();

} // namespace verexa
