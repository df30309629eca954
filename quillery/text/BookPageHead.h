// The head every book page opens with ("<HTML>", the charset meta tag, and a
// BODY tag that carries the book's font and colours as an inline style), the
// rewriting of pages styled by BASEFONT into that form, the blank pages the
// program starts from, and the CSS size words.
#pragma once

#include <QString>

// "xx-small" 1 .. "xx-large" 7. The word is lower-cased in the caller's variable;
// any other word gives 3.
int FontSizeNameToNumber(QString &sizeWord);
// 1 and below give "xx-small", 2..6 their words, anything else "xx-large".
QString FontSizeNumberToName(double sizeNumber);
// The same for a number written as text; "" when the text is not a number.
QString FontSizeNumberToName(const QString &sizeNumber);

// "<HTML>", CR LF, the meta tag, CR LF (left out with `bodyOnly`), then
// <BODY style="FONT-WEIGHT:w; FONT-SIZE:s; MARGIN-BOTTOM:m; LINE-HEIGHT:h; FONT-FAMILY:f" text=c bgColor=b>
// and CR LF. The meta tag names the charset of the page shown in the main window
// with `charsetFromView`, else the charset of the two choices (see
// MakeMetaCharsetTag). Values that would end the style or the tag early are
// escaped (the style) or dropped (the unquoted colours).
QString MakeHtmlHeader(const QString &backColor, const QString &textColor, const QString &fontSize,
                       const QString &fontFamily, bool windows1251, bool utf8, bool charsetFromView,
                       const QString &fontWeight, const QString &bottomMargin, const QString &lineHeight,
                       bool bodyOnly);

// Rewrites a page styled by a BASEFONT tag and BODY attributes into one styled
// BODY tag, turns former titles into titles and plain "<BR>" into empty
// paragraphs, removes hidden section marks (unless the DuredirBook import keeps
// sections) and repeated line ends. With `skip` only the last step runs: an
// empty paragraph "<DIV></DIV>" in the first 400 characters is removed.
void NormalizeBookHead(QString &page, bool skip);
// NormalizeBookHead on a page file, written back over it. A missing or empty
// file is left alone; false only when the new page could not be written (the
// old one then stays).
[[nodiscard]] bool RewriteBookFileHead(const QString &path);
// Writes the one-paragraph blank page to `path` ("LeafwrightBlank.htm" in the
// program folder when empty), or the empty page when `path` is ClipEmptyFile.
[[nodiscard]] bool WriteBlankBookFile(const QString &path);
