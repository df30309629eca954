// Line breaks and page breaks of a finished book text (byte text of the
// working document), as the importers leave them at the end of a conversion.
#pragma once

#include <QString>

// When InsertPageBreaks is on: a rule ("<HR>") before every title, no line
// break before a rule and no rule repeated. Otherwise nothing changes.
void AddRulesBeforeTitles(QString &html);
// A line end after every "<BR>", runs of line ends made one, and every "<BR>"
// written as an empty paragraph. Only the upper-case "<BR>" is touched.
QString NormalizeBrLineBreaks(QString &html);
