// What a DuredirBook import leaves for the rest of its run and for the exports:
// the description block and page, the head-of-book pieces and the cover tag.
#pragma once

#include <QString>

inline QString Fb2DescriptionHtml; // the description block, empty without a description
inline QString Fb2DescriptionPage; // the whole description page
inline QString Fb2SequenceSubtitle; // a subtitle span naming the series, or empty
inline QString Fb2AnnotationHtml; // the annotation span under the book's headings
inline QString Fb2CoverTag; // the cover picture's markup
