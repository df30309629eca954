// The way back from the source view to the DuredirBook text.
#pragma once

#include <QString>
#include <QStringList>

class HtmlDocument;

namespace verexa {

// Each BODY child of the view's document in IE form: the view's lines.
QStringList ViewLinesOfDocument(const HtmlDocument &document);

// `lines` are the view's lines as the page writes them (each BODY child in IE
// form); blank ones are left out. Tags go, the page's "&lt;" and "&gt;" become
// brackets, its "&amp;" stays but where it is the "&" of a reference shown as
// written (ViewAmpersands.h), the no-break-space mark a no-break space, and what
// stands before "<?xml version" is dropped. Lines are joined by CR LF. The
// stand-ins U+2039 and U+203A stay characters.
QString Fb2TextFromViewLines(const QStringList &lines);
// The stand-ins back to "&lt;" and "&gt;", as saving writes them.
void RestoreBracketEntities(QString &text);

} // namespace verexa
