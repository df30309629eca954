// The five groups of HTML 4.01 named character references that
// ReplaceNamedEntities turns into UTF-8 bytes. Each group is a pair of
// parallel global lists (MainDefinition): the reference ("&ndash;") and the
// UTF-8 bytes of its character held as byte text.
#pragma once

// Builds the ten lists anew; the start-up initialiser calls it once.
void InitHtmlEntityTables();
