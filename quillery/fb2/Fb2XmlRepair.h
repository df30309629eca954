// The last guard of a made body before it is written: whatever the stages
// left, the body's markup nests, every id is unique, and every internal link
// has its target.
#pragma once

#include <QString>

// Over "<body>...</body>" texts (UTF-8 byte text, escapes still marked):
// - a tag that is no element of a DuredirBook body goes, its text stays;
// - inline elements (a, strong, emphasis, sup, sub, strikethrough, code) close
//   before a block starts and are reopened after a crossing close; a close tag
//   without its start goes; what is open at the end is closed;
// - a second element with an id already used loses its id attribute;
// - a link to "#x" where no element has the id x keeps only its text.
void Fb2RepairBodyMarkup(QString &text);
