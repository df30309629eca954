#pragma once

// The grid of 204 colour squares of the colour windows, drawn once into an
// image the widget paints from. A left press strictly inside a square frames
// it sunken and reports it; the owning window applies the square's text as
// the file has it.

#include <QImage>
#include <QStringList>
#include <QWidget>

class SwatchGrid : public QWidget
{
    Q_OBJECT

public:
    explicit SwatchGrid(QWidget *parent = nullptr);

    // Reads the palette file (written first when missing) and draws the grid.
    void load(const QString &path);
    QString colourText(int n) const { return colours.value(n - 1); }
    int selected() const { return selectedSwatch; }
    int highlighted() const { return framedSwatch; } // 0 while no swatch is framed
    int count() const { return static_cast<int>(colours.size()); }
    // Frames swatch n and selects it; 0 (or a swatch beyond the file) takes the frame away.
    void highlight(int n);
    // The first swatch whose text equals `colourText` (case and blanks ignored), 0 when none.
    int swatchOf(const QString &colourText) const;

signals:
    void swatchPressed(int n, const QString &colourText);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void draw(int framed);

    QImage image;
    QStringList colours;
    int selectedSwatch = 1; // no frame until the first press
    int framedSwatch = 0;
};
