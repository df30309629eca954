#pragma once

#include <QWidget>

class QLabel;

// The floating tool window beside the main window. Its toolbars come later;
// the main window keeps it docked at its right edge.
class ToolFloatFWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ToolFloatFWindow(QWidget *owner);

    // The kind of the element selected in the book, as the status panel "SymNum" shows it.
    QLabel *ElNameL;
};

// The tool window, created on first use (owned by the main window when `owner` is given).
ToolFloatFWindow *ToolFloatF(QWidget *owner = nullptr);
bool ToolFloatFLoaded();
void UnloadToolFloatF();
