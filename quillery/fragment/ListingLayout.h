// The layout of the code listing: its blocks stacked top to bottom, each
// wrapped to the page width and indented by its left margin. A key typed in a
// listing of a whole book lays out only its own block and moves the tops of the
// blocks below as numbers in an array; the general document layout moves every
// block below on every key. The blocks are laid out from the top, a step at a
// time in the background, and at once as far as a query reaches.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTimer>

#include <vector>

class ListingLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    explicit ListingLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Whether every block is laid out.
    bool isComplete() const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Queries are const but lay blocks out when they reach past the laid-out ones.
    void layOutThrough(int block) const;
    void layOutToY(double y) const;
    double layOutBlock(const QTextBlock &block) const;
    // Brings the running sums of the heights up to date.
    void updateTops() const;
    double topOf(int block) const;
    double bottom() const;
    // The laid-out block at `y` (the last one below the laid-out part).
    int blockAtY(double y) const;
    double margin() const;
    double availableWidth() const;
    void stepInBackground();

    mutable std::vector<double> heights; // of the laid-out blocks, from the first
    mutable std::vector<double> tops;    // running sums of `heights`, valid below `validTops`
    mutable size_t validTops = 0;
    mutable double widest = 0;
    int knownBlocks = 0; // the block count at the last change heard
    QTimer background;
};
