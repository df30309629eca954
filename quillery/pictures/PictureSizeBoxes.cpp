/*
 * Keeps the texts of the picture window's size boxes consistent: the new width and height in
 * pixels, the two percents, and the picture's own width and height. setText stores a text and,
 * when it differs, calls changed(), which recomputes the dependent boxes through setText again.
 * The cascade ends when the texts stop changing or depth reaches CascadeLimit. keyDown records
 * which box the user is typing in, so that values the cascade writes into other boxes do not
 * recompute back. When keepRatio is on, width and height move together through the percents or
 * aspectRatio.
 */
#include "quillery/pictures/PictureSizeBoxes.h"

#include "quillery/text/RoundHalfEven.h"
#include "quillery/text/StringOperations.h"

#include <cmath>

namespace {
// Rounding keeps every cascade short; the cap only guards the stack against a
// picture whose proportions never settle.
constexpr int CascadeLimit = 32;

// A percent to two decimals: times 100, rounded half to even, divided back
// (12.125 gives 12.12, 12.375 gives 12.38).
double TwoDecimals(double value)
{
    return RoundHalfEven(value * 100) / 100.0;
}
} // namespace

PictureSizeBoxes::PictureSizeBoxes(const QLocale &locale) : locale(locale)
{
    // numberText then writes 1500 as "1500", with no group separator.
    this->locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

void PictureSizeBoxes::setText(Box box, const QString &value)
{
    // An unchanged text returns at once; this is what normally ends a cascade.
    if (texts[box] == value)
        return;
    texts[box] = value;
    // At the cap the text is still stored, but nothing further is recomputed from it.
    if (depth >= CascadeLimit)
        return;
    ++depth;
    changed(box);
    --depth;
}

void PictureSizeBoxes::keyDown(Box box)
{
    if (box == NewWidthB || box == NewHeightB) {
        pixelBoxActive = true;
        percentBoxActive = false;
        widthPixelActive = box == NewWidthB;
        heightPixelActive = box == NewHeightB;
    } else if (box == WidthPercentB || box == HeightPercentB) {
        pixelBoxActive = false;
        percentBoxActive = true;
        widthPixelActive = false;
        heightPixelActive = false;
    }
}

void PictureSizeBoxes::stepPercent(Box percentBox, bool up)
{
    // Marks the percent box as active, so pixel boxes written by the cascade are not turned back
    // into percents.
    keyDown(percentBox);
    double value = 0;
    if (texts[percentBox].isEmpty() || !number(percentBox, value))
        return;
    value = TwoDecimals(value) + (up ? 0.5 : -0.5);
    // 12.125 becomes 12.12 + 0.5 = 12.62. Steps reaching 1000 or more going up, or 1 or less going
    // down, are refused: 1.5 down would give 1.0 and is refused.
    if (up ? value >= 1000 : value <= 1)
        return;
    if (percentBox == WidthPercentB)
        SetWidthPercent(value);
    else
        SetHeightPercent(value);
}

void PictureSizeBoxes::SetWidthPercent(double percent)
{
    setText(WidthPercentB, numberText(percent));
    double shown = 0, own = 0;
    // The percent is reread from its text, so the value used is exactly what the box shows; 50 %
    // of 641 gives 320.5, stored as 320.
    const bool read = number(WidthPercentB, shown);
    if (read && number(WidthB, own))
        setText(NewWidthB, numberText(RoundHalfEven(shown * own / 100)));
    if (!keepRatio)
        return;
    // The text is copied rather than a number, so both percent boxes show the same thing.
    setText(HeightPercentB, texts[WidthPercentB]);
    if (read && number(HeightB, own))
        setText(NewHeightB, numberText(RoundHalfEven(shown * own / 100)));
}

void PictureSizeBoxes::SetHeightPercent(double percent)
{
    setText(HeightPercentB, numberText(percent));
    double shown = 0, own = 0;
    const bool read = number(HeightPercentB, shown);
    if (read && number(HeightB, own))
        setText(NewHeightB, numberText(RoundHalfEven(shown * own / 100)));
    if (!keepRatio)
        return;
    setText(WidthPercentB, texts[HeightPercentB]);
    if (read && number(WidthB, own))
        setText(NewWidthB, numberText(RoundHalfEven(shown * own / 100)));
}

bool PictureSizeBoxes::number(Box box, double &value) const
{
    bool ok = false;
    value = locale.toDouble(texts[box].trimmed(), &ok);
    // Trimmed and parsed in the window's locale; infinities and NaN count as unreadable.
    return ok && std::isfinite(value);
}

QString PictureSizeBoxes::numberText(double value) const
{
    // Up to 15 significant digits, with no trailing zeros: 320 gives "320", 12.5 gives "12.5".
    return locale.toString(value, 'g', 15);
}

void PictureSizeBoxes::changed(Box box)
{
    switch (box) {
    case NewWidthB:
    case NewHeightB:
        pixelsChanged(box == NewWidthB);
        break;
    case WidthPercentB:
    case HeightPercentB: {
        double percent = 0;
        // Percent changes are ignored while a pixel box is active, since then pixelsChanged wrote
        // them; unfinished or unreadable text also waits.
        if (pixelBoxActive || unfinished(box) || !number(box, percent))
            return;
        percent = TwoDecimals(percent);
        if (box == WidthPercentB)
            SetWidthPercent(percent);
        else
            SetHeightPercent(percent);
        break;
    }
    default:
        break;
    }
}

void PictureSizeBoxes::pixelsChanged(bool width, bool checkActiveBox)
{
    const Box pixels = width ? NewWidthB : NewHeightB;
    // Skipped when the user is typing in a percent box or in the other pixel box, since this value
    // was then written by the cascade.
    if (checkActiveBox && (percentBoxActive || (width ? heightPixelActive : widthPixelActive)))
        return;
    if (unfinished(pixels))
        return;
    // Stops when the picture's own size is unreadable or zero, or when the ratio is not kept.
    if (!setPercentOf(width ? WidthPercentB : HeightPercentB, pixels, width ? WidthB : HeightB) || !keepRatio)
        return;
    double value = 0;
    if (!number(pixels, value))
        return;
    const Box other = width ? NewHeightB : NewWidthB;
    // aspectRatio is width over height: a new width of 400 with a ratio of 1.6 gives a height of
    // 250.
    setText(other, numberText(RoundHalfEven(width ? value / aspectRatio : value * aspectRatio)));
    setPercentOf(width ? HeightPercentB : WidthPercentB, other, width ? HeightB : WidthB);
}

bool PictureSizeBoxes::unfinished(Box box) const
{
    const QString &t = texts[box];
    // Text ending in the decimal point, like "12.", is still being typed; "12.5" is finished.
    return t.isEmpty() || t.indexOf(locale.decimalPoint()) == t.size() - locale.decimalPoint().size();
}

bool PictureSizeBoxes::setPercentOf(Box percentBox, Box pixels, Box own)
{
    double value = 0, whole = 0;
    if (!number(pixels, value) || !number(own, whole) || whole == 0)
        return false;
    // 320 pixels of a 640-pixel picture gives "50".
    setText(percentBox, numberText(TwoDecimals(value / whole * 100)));
    return true;
}

DefaultWidth CorrectDefaultPictureWidth(const QString &text)
{
    DefaultWidth result{text, 0};
    QString typed = text;
    // TextToSingle takes its argument by reference, hence the copies.
    const int width = RoundHalfEven(TextToSingle(typed));
    // Zero or less gives "200" and 1 to 31 gives "32"; any other text is kept as typed. The width
    // is then read again from the corrected text: "10" gives 32, "250.6" gives 251.
    if (width <= 0)
        result.text = QStringLiteral("200");
    else if (width < 32)
        result.text = QStringLiteral("32");
    QString corrected = result.text;
    result.width = RoundHalfEven(TextToSingle(corrected));
    return result;
}
