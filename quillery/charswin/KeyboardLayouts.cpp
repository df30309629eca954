/*
 * Builds the key-code tables of the five on-screen keyboards and works out where each key goes.
 * LayoutOf hands out one fixed layout per KeyboardKind. GeometryOf turns a layout into key
 * rectangles and a window size in twips, given the screen's twips per pixel.
 */
#include "quillery/charswin/KeyboardLayouts.h"

namespace {

void AddRange(QVector<char16_t> &codes, char16_t first, char16_t last)
{
    // The counter is an int, so a range ending at 0xFFFF still stops. Both ends are included, and
    // a range with first above last adds nothing.
    for (int code = first; code <= last; ++code)
        codes.append(char16_t(code));
}

QVector<char16_t> MiscCodes()
{
    QVector<char16_t> codes;
    AddRange(codes, 0x2160, 0x2169);
    AddRange(codes, 0x2170, 0x2179);
    AddRange(codes, 0x2474, 0x2482);
    AddRange(codes, 0x2190, 0x2199);
    for (char16_t code : {0x21A8, 0x21D2, 0x21D4, 0x2660, 0x2661, 0x2663, 0x2664, 0x2665, 0x2666, 0x2667, 0x2669,
                          0x266A, 0x266B, 0x266C, 0x266D, 0x266F, 0x263C, 0x260E, 0x261E})
        codes.append(code);
    return codes;
}

QVector<char16_t> GreekCodes()
{
    QVector<char16_t> codes;
    AddRange(codes, 0x0391, 0x03A1); // U+03A2 is unassigned
    AddRange(codes, 0x03A3, 0x03A9);
    AddRange(codes, 0x03B1, 0x03C9);
    return codes;
}

QVector<char16_t> MatchCodes()
{
    return {0x2202, 0x2206, 0x2207, 0x222B, 0x222C, 0x222E, 0x220F, 0x2211, 0x221A, 0x2212, 0x221E, 0x221D,
            0x223C, 0x2248, 0x2260, 0x2261, 0x2264, 0x2265, 0x2153, 0x2154, 0x215B, 0x215C, 0x215D, 0x215E,
            0x2200, 0x2208, 0x220B, 0x2220, 0x2227, 0x2228, 0x2229, 0x222A, 0x2282, 0x2283, 0x2286, 0x2287};
}

QVector<char16_t> RangeCodes(char16_t first, char16_t last)
{
    QVector<char16_t> codes;
    AddRange(codes, first, last);
    return codes;
}

// The keys' faces: the system's sans and serif faces stand in for the bitmap faces.
const QString Sans = QStringLiteral("DejaVu Sans");
const QString Serif = QStringLiteral("DejaVu Serif");

} // namespace

const KeyboardLayout &LayoutOf(KeyboardKind kind)
{
    // Built once, on the first call. The order must follow KeyboardKind. Each row's key counts add
    // up to the size of its code table: 36, 49, 64, 128 and 64 keys.
    static const KeyboardLayout layouts[] = {
        {"KeyMatchF", " match", {18, 18}, 340, 400, 3, 3, Serif, 8.25, {0}, MatchCodes()},
        {"KeyGreekF", " greek", {24, 25}, 290, 360, 3, 3, Serif, 8.25, {0}, GreekCodes()},
        {"KeyWesternF", " western europe", {32, 32}, 320, 360, 3, 2, Sans, 8, {}, RangeCodes(0x00C0, 0x00FF)},
        {"KeyMiddleF", " middle europe", {32, 32, 32, 32}, 320, 380, 3, 2, Sans, 8, {}, RangeCodes(0x0100, 0x017F)},
        {"KeyMiscF", " misc", {32, 32}, 360, 400, 5, 3, Sans, 8.25, {0, 54}, MiscCodes()},
    };
    // There is no bounds check, so kind must be one of the five enumerators.
    return layouts[int(kind)];
}

// Keys are laid left to right, each overlapping the one before by overlapX pixels, with rows
// overlapping by overlapY. At 15 twips per pixel the western layout steps 320-45=275 twips per
// key. Thirty-two keys from x=15 end at 8815, so the width is 8815+75=8890. Rows start at
// y=13*15-30=165 and 495, so the height is 495+360-30+30=855.
KeyboardGeometry GeometryOf(const KeyboardLayout &layout, double twipsPerPixelX, double twipsPerPixelY)
{
    KeyboardGeometry geometry;
    const double dX = layout.overlapX * twipsPerPixelX;
    const double dY = layout.overlapY * twipsPerPixelY;
    const double x0 = twipsPerPixelX;
    double x = x0;
    double y = KeyboardCaptionHeight * twipsPerPixelY - dY;
    for (int row = 0; row < layout.keysPerRow.size(); ++row) {
        if (row > 0) {
            x = x0;
            y += layout.keyHeight - dY;
        }
        for (int k = 0; k < layout.keysPerRow[row]; ++k) {
            geometry.keys.append(QRectF(x, y, layout.keyWidth, layout.keyHeight));
            x += layout.keyWidth - dX;
        }
    }
    // The width is taken from the x left after the last row, so it assumes that row is as long as
    // the widest one.
    geometry.width = x + 5 * twipsPerPixelX;
    geometry.height = y + layout.keyHeight - dY + 2 * twipsPerPixelY;
    return geometry;
}
