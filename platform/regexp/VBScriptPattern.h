#pragma once

#include <QString>

// Rewrites a VBScript regular expression into a PCRE2 pattern that matches the
// same text (see RegExp.h for what changes and why).
QString TranslateVBScriptPattern(const QString &pattern, bool multiLine);
