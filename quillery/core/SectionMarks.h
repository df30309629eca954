// The marks that show section levels in the editor, set once at start.
#pragma once

#include <QString>
#include <QStringList>

inline QStringList SectionLevelColors;
inline int SectionLevelColorsMax = 0;
inline QString SectionMarkOpenHtml;
inline QString SectionEndMarkOpenHtml;
inline QString SectionMarkColorPart;
inline QString SectionMarkBackPart;
inline QString SectionMarkCloseHtml;
