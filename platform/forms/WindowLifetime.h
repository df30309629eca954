#pragma once

class QWidget;

// Deletes `window` as the application ends, while widgets can still be deleted.
// For a single window that a library keeps for the program's life: held by a
// static owner, it would be deleted after the application is gone.
void DeleteWithApplication(QWidget *window);
