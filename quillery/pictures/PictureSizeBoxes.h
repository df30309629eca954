// The picture window's six size boxes without widgets: the picture's own
// width and height in pixels, the size in percent of it, and the size to
// insert. Setting a box to a different text runs that box's change handling,
// which may set other boxes in turn until no text changes any more; which box
// the user last typed in (or whose arrows were clicked) decides which
// handlers act. Numbers are read and written in the locale's notation.
#pragma once

#include <QLocale>
#include <QString>

class PictureSizeBoxes
{
public:
    enum Box { WidthB, HeightB, WidthPercentB, HeightPercentB, NewWidthB, NewHeightB, BoxCount };

    explicit PictureSizeBoxes(const QLocale &locale = QLocale());

    QString text(Box box) const { return texts[box]; }
    // The window's own code or the user's typing: runs the box's change
    // handling when the text differs from what the box holds.
    void setText(Box box, const QString &value);
    // A key pressed down in the box (the size and percent boxes only).
    void keyDown(Box box);
    // A click on the arrows beside a percent box: +0.5 or -0.5 percent, kept
    // above 1 and below 1000.
    void stepPercent(Box percentBox, bool up);

    // The percents (and with keepRatio the height) that follow from the new
    // width, whichever box was last active.
    void followNewWidth() { pixelsChanged(true, false); }

    // Sets one percent and the pixel sizes that follow from it.
    void SetWidthPercent(double percent);
    void SetHeightPercent(double percent);

    // The number a box holds, read in the locale; false when there is none.
    bool number(Box box, double &value) const;
    // A number as the boxes show it.
    QString numberText(double value) const;

    bool keepRatio = true;
    // Own width divided by own height; 1 until a picture has been measured.
    double aspectRatio = 1;

    // Which box the user last acted on.
    bool pixelBoxActive = false;
    bool percentBoxActive = false;
    bool widthPixelActive = false;
    bool heightPixelActive = false;

private:
    void changed(Box box);
    void pixelsChanged(bool width, bool checkActiveBox = true);
    // Empty, or a decimal separator as its last character: the user is still typing.
    bool unfinished(Box box) const;
    // The percent of `pixels` in `own`, to two decimals; false when it cannot be computed.
    bool setPercentOf(Box percentBox, Box pixels, Box own);

    QLocale locale;
    QString texts[BoxCount];
    int depth = 0;
};

// The default width box's text corrected (nothing or a width of 0 or less
// gives "200", below 32 gives "32"), and the width it stands for.
struct DefaultWidth
{
    QString text;
    int width = 0;
};
DefaultWidth CorrectDefaultPictureWidth(const QString &text);
