/*
 * Draws names that clash with nothing already present. Each public function builds a free-test and
 * passes it, with a prefix and a suffix, to DrawFreeName. Anchor names are tested against the
 * given text or against the open book's elements, and picture names against files in the work
 * folder. MakeUniqueAnchorName can hand out counted names until its first clash; after that the
 * caller's counter stays -1.
 */
#include "quillery/editor/NewNames.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/text/StringOperations.h"

#include <QString>

namespace {

constexpr int TriesPerLength = 20;
constexpr int WideDigits = 64;

// The first candidate `isFree` accepts: 20 of `digits` random digits, then 20
// of 64; empty when all clash.
template <typename Test>
QString DrawFreeName(const QString &prefix, int digits, const QString &suffix, Test isFree)
{
    // Example: with digits 10, up to 20 ten-digit candidates are tried, then up to 20 of 64
    // digits, so at most 40 tests.
    for (int length : {digits, WideDigits}) {
        for (int attempt = 0; attempt < TriesPerLength; ++attempt) {
            const QString candidate = prefix + RandomDigitString(length) + suffix;
            if (isFree(candidate))
                return candidate;
        }
    }
    return {};
}

QString OrDefault(const QString &prefix, const char *fallback)
{
    return prefix.isEmpty() ? QString::fromLatin1(fallback) : prefix;
}

} // namespace

QString MakeUniqueAnchorName(const QString &text, int &counter, bool checkLinks, const QString &prefix, int digits)
{
    const QString start = OrDefault(prefix, "aRan_");
    auto isFree = [&](const QString &candidate) {
        // Both tests are substring searches, so a candidate that begins a longer name already in
        // use counts as taken. For example, "aRan_1" clashes with " name=aRan_12".
        if (text.contains(QStringLiteral(" name=") + candidate, Qt::CaseInsensitive))
            return false;
        return !(checkLinks && text.contains(QStringLiteral(" href=\"") + candidate, Qt::CaseInsensitive));
    };
    if (counter >= 0) {
        // Example: counter 4 gives "aRan_5" when that name is free, and the counter stays 5 for
        // the next call.
        ++counter;
        const QString counted = start + QString::number(counter);
        if (isFree(counted))
            return counted;
        counter = -1; // a clash: this and every later call of the caller go random
    }
    return DrawFreeName(start, digits, QString(), isFree);
}

QString MakeRandomAnchorName(const QString &prefix, const QString &mark, int digits)
{
    const HtmlDocument *book = InstalledBookDocument();
    return DrawFreeName(OrDefault(prefix, "aRan_") + mark, digits, QString(), [book](const QString &candidate) {
        // With no open book every candidate passes, so the first random name is returned.
        return !book || book->getElementsByName(candidate).length() == 0;
    });
}

QString MakeRandomPictureName(const QString &extension, bool nameOnly, const QString &prefix)
{
    constexpr int PictureDigits = 10;
    const QString folder = BookWorkFolder + QLatin1Char('/');
    const QString name
        = DrawFreeName(OrDefault(prefix, "pRnd_"), PictureDigits, QLatin1Char('.') + extension,
                       [&folder](const QString &candidate) { return !FileExists(folder + candidate); });
    // When no free name is found the result is empty even without nameOnly, rather than the bare
    // folder path.
    if (name.isEmpty())
        return {};
    return nameOnly ? name : folder + name;
}
