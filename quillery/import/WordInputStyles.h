// Style text of a page handed to the word processor (a sheet, a STYLE element,
// a style attribute) written back so that it names no address but the ones
// the caller lets through. The text is read as a browser reads it: comments,
// escapes ("u\72l(") and quoting decide what is an address, and everything is
// written back in one plain form (no comments, no escapes that hide a name),
// so that a reader with a simpler style parser finds the same addresses.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// The address to write in place of `address` (an url() or an @import's
// string), as written in the style text; "" writes "none", which names nothing.
// `import` tells an @import's sheet from a picture or a font.
using StyleAddressConfiner = std::function<QString(const QString &address, bool import)>;

QString ConfinedStyleText(QStringView css, const StyleAddressConfiner &confine);
