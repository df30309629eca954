#pragma once

#include <QString>

// The running program's title: the caption of a shared window's message when it names none. The shared
// windows serve every program of the suite, so each program sets its own title at its start.
inline QString AppTitle = QStringLiteral("Quillery");
