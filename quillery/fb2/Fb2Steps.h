// Small steps the body stages share.
#pragma once

#include "quillery/fb2/Fb2Run.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

// Runs of blanks become one blank.
inline void Fb2CollapseBlanks(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

// The start of an id mark, as the element writer looks for it.
inline QString Fb2CiteMarkOpen()
{
    return Fb2Mark::IdOpen + QStringLiteral("cite ");
}
