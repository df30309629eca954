/*
 * Fits page text to the line-per-field list files: titles get control characters blanked, and
 * addresses holding one are refused while the rest are percent-encoded.
 */
#include "shelfrove/browser/UntrustedText.h"

#include <QUrl>
#include <algorithm>

namespace {

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

QString CleanPageTitle(const QString &title)
{
    QString blanked = title;
    for (QChar &c : blanked) {
        if (IsControl(c))
            c = QLatin1Char(' ');
    }
    return blanked;
}

std::optional<QString> StoredPageUrl(const QString &url)
{
    if (std::any_of(url.begin(), url.end(), IsControl))
        return std::nullopt;
    if (url.isEmpty())
        return url;
    const QUrl parsed(url, QUrl::TolerantMode);
    // An unparsable address is encoded whole, leaving reserved characters and existing escapes as
    // they are.
    if (!parsed.isValid())
        return QString::fromLatin1(QUrl::toPercentEncoding(url, ":/?#[]@!$&'()*+,;=%~"));
    return QString::fromLatin1(parsed.toEncoded(QUrl::FullyEncoded));
}
