// The preformatted blocks of a page ("<pre>" or "<pre ...>" through "</pre>",
// in any case of letters): lines of text, a program or its output, that keep
// their line ends and blanks as written.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// Each block replaced by what `rewrite` makes of its start tag and its
// content; the blocks are found in one pass. A block that never ends is left
// as it is.
void RewritePreformattedBlocks(QString &text,
                               const std::function<QString(QStringView startTag, QStringView content)> &rewrite);

// `rewrite` applied to each stretch of the text outside the blocks, which
// stay as they are: the tidying of blanks that suits markup and running text.
void RewriteOutsidePreformattedBlocks(QString &text, const std::function<void(QString &stretch)> &rewrite);
