// Replacement of HTML character references, for UTF-8 byte text and for byte
// text in the system code page. Both decode in one left-to-right pass: what a
// reference becomes is never read again, so a literal "&amp;copy;" stays text.
#pragma once

#include <QString>

// UTF-8 byte text: every named reference of the entity groups becomes the
// UTF-8 bytes of its character ("&amp;" becomes "&"); other references stay.
void ReplaceNamedEntities(QString &text);

// Byte text in the system code page: removes "&amp;" and soft hyphens, turns
// quotation, dash and space references, the Latin-1 named references, the
// decimal references 128..255 and the typographic references into single
// characters of the code page, and for Polish or Czech books (BookLanguage) the
// decimal references of their letters into Windows-1250 codes. "&nbsp;" stays.
void ReplaceEntitiesWithChars(QString &text);
