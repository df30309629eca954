#include "quillery/editor/FontSizeWords.h"

#include "quillery/core/FontSizeTables.h"

#include <QString>
#include <QStringList>
#include <array>

namespace {

// The first entry of `sizes` whose keyword in CssFontSizeNames matches, or `missing`.
QString SizeOfWord(const QString &word, const QStringList &sizes, const QString &missing)
{
    const QString wanted = word.toLower();
    for (int i = 0; i < CssFontSizeNames.size() && i < sizes.size(); ++i) {
        if (CssFontSizeNames[i].toLower() == wanted)
            return sizes[i];
    }
    return missing;
}

} // namespace

QString FontSizeWordToHtmlSize(const QString &word)
{
    return SizeOfWord(word, HtmlFontSizes, QStringLiteral("3"));
}

QString FontSizeWordToPoints(const QString &word)
{
    return SizeOfWord(word, FontPointSizes, QString());
}

QString PointsToFontSizeWord(float points)
{
    // Upper bounds of the ranges: 16 and 22 lie between neighbouring keywords' point sizes.
    constexpr std::array<float, 6> UpTo = {8, 9, 10, 12, 16, 22};
    int index = 0;
    while (index < int(UpTo.size()) && points > UpTo[size_t(index)])
        ++index;
    return index < CssFontSizeNames.size() ? CssFontSizeNames[index] : QString();
}
