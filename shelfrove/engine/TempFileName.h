#pragma once

#include <QString>

// A path in the system's temporary folder whose name (eight random letters and digits, then ".tmp") no file
// has yet.
QString MakeTempFileName();
