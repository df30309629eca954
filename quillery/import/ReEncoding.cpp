/*
 * Decodes the one-byte-per-character text from the source code page and has HtmlCharset encode it
 * into the target charset, with status messages unless quiet; keepMarkup is not used.
 */
#include "quillery/import/ReEncoding.h"

#include "quillery/core/StatusLine.h"
#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlCharset.h"

void ConvertFileEncodingWithBrowser(QString &text, const QString &sourceCharset, const QString &targetCharset,
                                    bool keepMarkup, bool quiet)
{
    Q_UNUSED(keepMarkup);
    const int source = HtmlCharset::codePageOf(sourceCharset);
    // A source outside the supported code pages, or a target HtmlCharset does not know, leaves the
    // text untouched.
    if (!IsSupportedCodePage(source) || HtmlCharset::codePageOf(targetCharset) < 0)
        return;
    if (!quiet)
        ShowStatusMessage("...converting to " + targetCharset + "...", true);
    text = BytesToByteText(HtmlCharset::encodePage(DecodeByteText(text, source), targetCharset));
    if (!quiet)
        EndStatusMessage(QString());
}
