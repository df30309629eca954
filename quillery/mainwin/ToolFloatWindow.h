#pragma once

#include <QWidget>

// The floating tool window beside the main window. Its toolbars come later;
// the main window keeps it docked at its right edge.
class ToolFloatFWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ToolFloatFWindow(QWidget *owner);
};

// The tool window, created on first use (owned by the main window when `owner` is given).
ToolFloatFWindow *ToolFloatF(QWidget *owner = nullptr);
bool ToolFloatFLoaded();
void UnloadToolFloatF();
