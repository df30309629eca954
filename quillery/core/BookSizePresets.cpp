/*
 * Fills the four parallel book-size tables: a full-screen entry at index 0, then the fixed presets
 * in their listed order. Each preset's outer window size in twips is its client size, plus twice
 * the edge and sizing-frame widths (and, for the height, the caption height), times the twips per
 * pixel. Both lookups build the tables on first use.
 */
#include "quillery/core/BookSizePresets.h"

#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

namespace {

// One preset, given as the client-area size in pixels.
struct Preset
{
    const char *name;
    int width, height;
};

constexpr Preset Presets[] = {
    {"standard book", 430, 650}, {"pocket book", 320, 500},     {"Palm (160x160)", 160, 160},
    {"Palm (320x320)", 320, 320}, {"Palm (320x480)", 320, 480}, {"Franklin", 200, 240},
    {"PPC (240x320)", 240, 320}, {"REB 1200", 480, 640},
};

} // namespace

void InitBookSizePresets()
{
    // Each table is reassigned rather than appended to, so calling this again rebuilds the tables
    // from the current screen metrics.
    BookSizeNames = {FullScreenPresetName};
    BookSizeWidthsPx = {static_cast<int>(ScreenWidthPx)};
    BookSizeHeightsPx = {static_cast<int>(ScreenWidthPx)};
    BookSizeWindowWidths = {static_cast<float>(ScreenWidthPx * TwipsPerPixelX)};
    BookSizeWindowHeights = {static_cast<float>(ScreenHeightPx * TwipsPerPixelY)};
    for (const Preset &preset : Presets) {
        BookSizeNames.append(QLatin1String(preset.name));
        BookSizeWidthsPx.append(preset.width);
        BookSizeHeightsPx.append(preset.height);
        // For example, with an edge of 2, a frame of 4 and 15 twips a pixel, the 430-pixel
        // standard book gives (430 + 2 * (2 + 4)) * 15 = 6630 twips.
        BookSizeWindowWidths.append(
            static_cast<float>((preset.width + 2 * (EdgeWidthPx + SizeFrameWidthPx)) * TwipsPerPixelX));
        BookSizeWindowHeights.append(static_cast<float>(
            (preset.height + 2 * (EdgeHeightPx + SizeFrameHeightPx) + CaptionHeightPx) * TwipsPerPixelY));
    }
}

int BookSizePresetIndex(const QString &name)
{
    // An empty name table means the tables were never built, so they are built here before the
    // lookup.
    if (BookSizeNames.isEmpty())
        InitBookSizePresets();
    return BookSizeNames.indexOf(name);
}

QString BookSizePresetNameFor(bool maximised, const QSize &client)
{
    if (maximised)
        return FullScreenPresetName;
    if (BookSizeNames.isEmpty())
        InitBookSizePresets();
    // Starts at 1 so that a window the size of the screen is never reported as full screen unless
    // it is maximised. The first preset whose size matches wins.
    for (qsizetype i = 1; i < BookSizeNames.size(); ++i)
        if (client == QSize(BookSizeWidthsPx[i], BookSizeHeightsPx[i]))
            return BookSizeNames[i];
    return UserPresetName;
}
