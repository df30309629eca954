// The listing's own layout: edits lay out only their blocks, yet every block
// ends where laying the whole listing out afresh puts it; positions and points
// map to each other; blocks not laid out yet are laid out when asked for.
#include "quillery/fragment/ListingLayout.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct Listing
{
    explicit Listing(int lines)
    {
        layout = new ListingLayout(&doc);
        doc.setDocumentLayout(layout);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("<P class=line%1>words and more words</P>").arg(i);
        doc.setPlainText(text.join(u'\n'));
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat indent;
            indent.setLeftMargin(4 * (b.blockNumber() % 5));
            QTextCursor(b).setBlockFormat(indent);
        }
        doc.setPageSize(QSizeF(300, -1));
    }
    QTextCursor at(int block, int offset = 0)
    {
        QTextCursor c(&doc);
        c.setPosition(doc.findBlockByNumber(block).position() + offset);
        return c;
    }
    // Each block's top, laid out through to the end.
    std::vector<double> tops() const
    {
        std::vector<double> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out.push_back(layout->blockBoundingRect(b).top());
        return out;
    }
    // The tops laying the whole listing out afresh gives.
    std::vector<double> freshTops()
    {
        doc.setPageSize(QSizeF(300, -1));
        return tops();
    }

    QTextDocument doc;
    ListingLayout *layout;
};

} // namespace

TEST(ListingLayout, EditsPlaceEveryBlockAsAFreshLayoutDoes)
{
    Listing listing(60);
    const double lineHeight = listing.layout->blockBoundingRect(listing.doc.begin()).height();
    const struct
    {
        const char *label;
        std::function<void(Listing &)> edit;
    } edits[] = {
        {"a word typed", [](Listing &l) { l.at(10, 3).insertText(QStringLiteral("x")); }},
        {"a block made to wrap", [](Listing &l) { l.at(12, 5).insertText(QString(80, u'w')); }},
        {"a line break typed", [](Listing &l) { l.at(20, 8).insertBlock(); }},
        {"two blocks joined", [](Listing &l) { l.at(30).deletePreviousChar(); }},
        {"blocks deleted",
         [](Listing &l) {
             QTextCursor c = l.at(40, 2);
             c.setPosition(l.at(45, 4).position(), QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"lines pasted", [](Listing &l) { l.at(5, 1).insertText(QStringLiteral("<B>\n<I>\n</I>\n</B>")); }},
        {"the last block grown", [](Listing &l) { l.at(l.doc.blockCount() - 1, 2).insertText(QString(90, u'z')); }},
    };
    listing.tops(); // all laid out, so each edit patches the layout in place
    for (const auto &e : edits) {
        e.edit(listing);
        const std::vector<double> patched = listing.tops();
        EXPECT_EQ(patched, listing.freshTops()) << e.label;
        EXPECT_EQ(listing.layout->documentSize().height(),
                  std::ceil(patched.back() + listing.layout->blockBoundingRect(listing.doc.lastBlock()).height()
                            + listing.doc.documentMargin()))
            << e.label;
    }
    EXPECT_GT(listing.layout->blockBoundingRect(listing.doc.find(QStringLiteral("wwww")).block()).height(), lineHeight);
}

TEST(ListingLayout, PointsAndPositionsMapBothWays)
{
    Listing listing(30);
    listing.at(7, 10).insertText(QString(120, u'a')); // block 7 wraps
    for (int block : {0, 3, 7, 29}) {
        const QTextBlock b = listing.doc.findBlockByNumber(block);
        const QRectF rect = listing.layout->blockBoundingRect(b);
        const QTextLine last = b.layout()->lineAt(b.layout()->lineCount() - 1);
        // The block's last character, hit in the middle of its last line.
        const QPointF point(rect.left() + last.cursorToX(b.length() - 2) + 1, rect.top() + last.y() + last.height() / 2);
        EXPECT_EQ(listing.layout->hitTest(point, Qt::FuzzyHit), b.position() + b.length() - 2) << block;
        EXPECT_GE(rect.left() + last.x(), listing.doc.documentMargin() + 4 * (block % 5)) << block;
    }
    EXPECT_EQ(listing.layout->hitTest(QPointF(1000, 1e6), Qt::ExactHit), -1);
    EXPECT_EQ(listing.layout->hitTest(QPointF(1000, 1e6), Qt::FuzzyHit), listing.doc.characterCount() - 1);
}

TEST(ListingLayout, BlocksAreLaidOutWhenAskedFor)
{
    Listing listing(5000);
    EXPECT_FALSE(listing.layout->isComplete());
    // The size counts the blocks not laid out yet, so the view's scroll bars do not jump.
    const double lineHeight = QFontMetricsF(listing.doc.defaultFont()).lineSpacing();
    EXPECT_GE(listing.layout->documentSize().height(), 5000 * lineHeight);
    const QRectF deep = listing.layout->blockBoundingRect(listing.doc.findBlockByNumber(4000));
    EXPECT_TRUE(deep.isValid());
    EXPECT_FALSE(listing.layout->isComplete());
    const double estimated = listing.layout->documentSize().height();
    EXPECT_EQ(listing.doc.findBlock(listing.layout->hitTest(deep.center(), Qt::FuzzyHit)).blockNumber(), 4000);
    listing.tops();
    EXPECT_TRUE(listing.layout->isComplete());
    EXPECT_NEAR(listing.layout->documentSize().height(), estimated, estimated * 0.05);
}
