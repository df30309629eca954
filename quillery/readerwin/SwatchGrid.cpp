/*
 * Renders the colour grid into an offscreen image that paintEvent only copies. load fills the
 * colour texts and redraws. highlight and a left press redraw with one swatch framed and record it
 * as selected, and a press also emits the swatch number with its text.
 */
#include "quillery/readerwin/SwatchGrid.h"

#include "quillery/readerwin/ColourTable.h"
#include "quillery/windows/SmallServices.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

QColor ScreenColour(const QString &text)
{
    quint8 blue = 0, green = 0, red = 0;
    SplitHexColor(text, blue, green, red);
    return QColor(red, green, blue);
}

} // namespace

SwatchGrid::SwatchGrid(QWidget *parent)
    : QWidget(parent)
{
    // The size comes from the rectangle of swatch SwatchCount plus a 3-pixel margin, so it stays
    // the same however many colours the file holds.
    const QRect last = SwatchRect(SwatchCount, 0);
    setFixedSize(last.right() + 3, last.bottom() + 3);
}

void SwatchGrid::load(const QString &path)
{
    colours = LoadColourTable(path);
    selectedSwatch = 1;
    draw(0);
}

void SwatchGrid::draw(int framed)
{
    // The image is rebuilt on each draw, so every swatch is repainted and an earlier frame
    // disappears.
    image = QImage(size(), QImage::Format_RGB32);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    for (int n = 1; n <= count(); ++n) {
        painter.setBrush(ScreenColour(colourText(n)));
        // A cosmetic pen outlines one pixel beyond the size: 12 x 12 with the outline.
        painter.drawRect(SwatchRect(n, 0).adjusted(0, 0, -1, -1));
    }
    framedSwatch = framed;
    if (framed > 0)
        qDrawShadePanel(&painter, SwatchRect(framed, 0).adjusted(-1, -1, 1, 1), palette(), true, 1);
    painter.end();
    update();
}

void SwatchGrid::highlight(int n)
{
    // An n outside the grid clears the frame but keeps the previous selection.
    const bool inGrid = n >= 1 && n <= count();
    draw(inGrid ? n : 0);
    if (inGrid)
        selectedSwatch = n;
}

int SwatchGrid::swatchOf(const QString &colourText) const
{
    const QString wanted = colourText.trimmed().toUpper();
    for (int n = 1; n <= count(); ++n)
        if (colours.at(n - 1).trimmed().toUpper() == wanted)
            return n;
    return 0;
}

void SwatchGrid::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, image);
}

void SwatchGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A miss returns 0 and leaves the frame, the selection and the signal untouched.
    const int hit = SwatchAt(event->position(), 0, count());
    if (hit == 0)
        return;
    draw(hit);
    selectedSwatch = hit;
    emit swatchPressed(hit, colourText(hit));
}
