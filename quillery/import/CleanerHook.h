// The book cleaner's entry as the importers call it. The cleaner's rule sets
// are not part of the program yet: a rule set named "none" (the default of
// both import settings) applies nothing, and so does any other name for now.
#pragma once

#include <QString>

// Applies the enabled rows of the named rule set to `text`. A code page below
// 0 means the input language's; with `checkCodePage` an unknown code page
// becomes -1.
void RunCleanerRules(const QString &ruleSetName, QString &text, int &codePage, bool checkCodePage,
                     const QString &spare);
