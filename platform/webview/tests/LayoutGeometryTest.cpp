// Geometry of the layout, headless: element bands, hit tests, caret and line
// rectangles, scrolling and zoom, with DejaVu Sans at a fixed size.

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutEngine.h"
#include "platform/webview/LayoutPainter.h"
#include "platform/web/TextRange.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

const QString LongText = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while the cat watches it from the old wooden fence nearby.");

struct Fixture
{
    // `url`: the address the page came from ("": none, as a page made in memory).
    explicit Fixture(const QString &bodyHtml, int width = 400, const QString &url = QString())
        : engine(doc)
    {
        engine.setDefaultFont(QStringLiteral("DejaVu Sans"), 12);
        engine.setViewport(QSize(width, 300));
        doc.loadHtml(QStringLiteral("<HTML><BODY>") + bodyHtml + QStringLiteral("</BODY></HTML>"), url);
    }
    HtmlElement byId(const QString &id) { return doc.getElementById(id); }

    HtmlDocument doc;
    LayoutEngine engine;
};

const QString BandPage = QStringLiteral("<DIV id=p1>") + LongText
    + QStringLiteral("</DIV><DIV id=p2></DIV><BR id=br><HR id=hr>"
                     "<DIV id=pic align=center><IMG id=img src=\"missing.png\" width=100 height=100></DIV>"
                     "<TABLE id=t border=1><TR id=tr><TD id=c1>a</TD><TD id=c2>bb</TD></TR></TABLE>"
                     "<DIV id=last>end</DIV>");

TEST(LayoutGeometry, BandsAreOrderedAndHitTestsFindTheirElement)
{
    Fixture f(BandPage);
    HtmlElement body = f.doc.body();
    const QStringList bands = {"p1", "p2", "br", "hr", "pic", "t", "last"};
    int previousBottom = -1;
    for (const QString &id : bands) {
        HtmlElement e = f.byId(id);
        SCOPED_TRACE(id.toStdString());
        EXPECT_GT(e.offsetHeight(), 0);
        EXPECT_GE(e.offsetTop(), previousBottom);
        previousBottom = e.offsetTop() + e.offsetHeight();
        EXPECT_EQ(e.offsetParent(), body);
        int y = e.offsetTop() + e.offsetHeight() / 2;
        body.setScrollTop(0);
        body.setScrollTop(y - 100);
        int clientY = y - body.scrollTop();
        Node *hit = f.engine.elementFromPoint(QPoint(e.offsetLeft() + 2, clientY));
        if (id == u"br") {
            EXPECT_EQ(hit, body.node()); // the empty line of a body-level BR belongs to BODY
        } else if (id == u"pic") {
            EXPECT_EQ(hit, f.byId("pic").node()); // beside the centred picture
            HtmlElement img = f.byId("img");
            Node *onPicture
                = f.engine.elementFromPoint(QPoint(img.offsetLeft() + 50, img.offsetTop() + 50 - body.scrollTop()));
            EXPECT_EQ(onPicture, img.node());
        } else if (id == u"t") {
            EXPECT_EQ(hit, f.byId("t").node()); // the border and the cell spacing
            HtmlElement c2 = f.byId("c2");
            QPoint inCell(e.offsetLeft() + c2.offsetLeft() + c2.offsetWidth() / 2, clientY);
            EXPECT_EQ(f.engine.elementFromPoint(inCell), c2.node());
        } else {
            EXPECT_EQ(hit, e.node());
        }
    }
    EXPECT_GE(f.byId("p1").offsetHeight(), 3 * 14); // wrapped on several lines
    body.setScrollTop(0);
    EXPECT_EQ(f.engine.elementFromPoint(QPoint(3, 50)), body.node()); // the left margin
    EXPECT_EQ(f.engine.elementFromPoint(QPoint(-1, 50)), nullptr);
    EXPECT_EQ(f.engine.elementFromPoint(QPoint(50, 300)), nullptr);
}

TEST(LayoutGeometry, ContentOverflowingItsBlockIsHit)
{
    // A picture wider than the line runs past its paragraph's right edge; what shows there is clickable.
    Fixture f(QStringLiteral("<P id=p>ab <IMG id=w src=\"missing.png\" width=300 height=20></P><P id=q>x</P>"), 200);
    HtmlElement p = f.byId("p");
    HtmlElement w = f.byId("w");
    ASSERT_GT(w.offsetLeft() + w.offsetWidth(), p.offsetLeft() + p.offsetWidth());
    const int y = w.offsetTop() + 3;
    EXPECT_EQ(f.engine.elementFromPoint(QPoint(p.offsetLeft() + p.offsetWidth() + 4, y)), w.node());
    // Beside the short paragraph below, the body is hit, not that paragraph.
    HtmlElement q = f.byId("q");
    EXPECT_EQ(f.engine.elementFromPoint(QPoint(q.offsetLeft() + q.offsetWidth() + 4, q.offsetTop() + 3)),
              f.doc.body().node());
}

TEST(LayoutGeometry, TableCellsAreRelativeToTheirTable)
{
    Fixture f(BandPage);
    HtmlElement table = f.byId("t");
    HtmlElement c1 = f.byId("c1");
    HtmlElement c2 = f.byId("c2");
    EXPECT_EQ(c1.offsetParent(), table);
    EXPECT_EQ(c1.offsetLeft(), 1 + 2); // border + spacing
    EXPECT_EQ(c2.offsetLeft(), c1.offsetLeft() + c1.offsetWidth() + 2);
    EXPECT_EQ(table.clientLeft(), 1);
    // The sum rule of the table resizer: cells + 2 x border + 2 x n + 2.
    EXPECT_EQ(table.offsetWidth(), c1.offsetWidth() + c2.offsetWidth() + 2 * 1 + 2 * 2 + 2);
    // A cell over two columns is as wide as they are with the spacing between.
    Fixture spans(QStringLiteral("<TABLE id=t border=1><TR><TD id=a>aaaa</TD><TD id=b>bbbbbbbb</TD></TR>"
                                 "<TR><TD id=ab colspan=2>x</TD></TR></TABLE>"));
    HtmlElement a = spans.byId("a");
    HtmlElement b = spans.byId("b");
    HtmlElement ab = spans.byId("ab");
    EXPECT_EQ(ab.offsetLeft(), a.offsetLeft());
    EXPECT_EQ(ab.offsetWidth(), a.offsetWidth() + 2 + b.offsetWidth());
    EXPECT_GT(ab.offsetTop(), a.offsetTop() + a.offsetHeight());
    HtmlElement img = f.byId("img");
    EXPECT_EQ(img.offsetWidth(), 100);
    EXPECT_EQ(img.offsetHeight(), 100);
    int content = 400 - 20;
    EXPECT_NEAR(img.offsetLeft(), 10 + (content - 100) / 2, 1);
}

TEST(LayoutGeometry, LineProbeFindsEveryLine)
{
    Fixture f(BandPage);
    HtmlElement body = f.doc.body();
    // The line bands, as the probe reports them at every pixel of the document.
    TextRange r = TextRange::create(f.doc);
    std::vector<std::pair<int, int>> bands;
    int height = body.scrollHeight();
    for (int y = 0; y < height; ++y) {
        body.setScrollTop(y - 150);
        ASSERT_TRUE(r.moveToPoint(0, y - body.scrollTop()));
        QRect box = r.getBoundingClientRect();
        std::pair<int, int> band(box.top() + body.scrollTop(), box.bottom() + 1 + body.scrollTop());
        if (bands.empty() || bands.back() != band)
            bands.push_back(band);
        EXPECT_EQ(box.width(), 0);
    }
    ASSERT_GE(bands.size(), 8u);
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_GE(bands[i].first, bands[i - 1].second) << "bands overlap or repeat";
    // Every y inside a band finds that band; a y in a gap finds the nearer neighbour.
    for (int scroll : {0, 37, 120}) {
        body.setScrollTop(scroll);
        int s = body.scrollTop();
        for (int y = -20; y < 320; y += 3) {
            ASSERT_TRUE(r.moveToPoint(0, y));
            QRect box = r.getBoundingClientRect();
            int docY = y + s;
            int top = box.top() + s;
            int bottom = box.bottom() + 1 + s;
            SCOPED_TRACE(testing::Message() << "scroll " << s << " y " << y);
            auto inside
                = std::find_if(bands.begin(), bands.end(), [&](auto b) { return b.first <= docY && docY < b.second; });
            if (inside != bands.end()) {
                EXPECT_EQ(top, inside->first);
            } else {
                int distance = docY < top ? top - docY : docY - bottom + 1;
                for (auto b : bands) {
                    int d = docY < b.first ? b.first - docY : docY - b.second + 1;
                    EXPECT_LE(distance, d);
                }
            }
        }
    }
    // The picture's line is at least as high as the picture.
    body.setScrollTop(0);
    HtmlElement img = f.byId("img");
    body.setScrollTop(img.offsetTop());
    ASSERT_TRUE(r.moveToPoint(0, img.offsetTop() - body.scrollTop() + 50));
    EXPECT_GE(r.getBoundingClientRect().height(), 100);
    // Probing at the end of a line and one unit on reaches the next line.
    body.setScrollTop(0);
    HtmlElement p1 = f.byId("p1");
    ASSERT_TRUE(r.moveToPoint(body.scrollWidth(), p1.offsetTop() + 1));
    int firstTop = r.getBoundingClientRect().top();
    r.move("character", 1);
    EXPECT_GT(r.getBoundingClientRect().top(), firstTop);
}

TEST(LayoutGeometry, CaretRectanglesFollowTheText)
{
    Fixture f(QStringLiteral("<DIV id=p>Wide words</DIV><DIV id=q>x</DIV>"));
    TextRange r = TextRange::create(f.doc);
    ASSERT_TRUE(r.moveToElementText(f.byId("p")));
    r.collapse(true);
    std::vector<QRect> rects = r.getClientRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left(), 10);
    EXPECT_EQ(r.boundingWidth(), 0);
    EXPECT_GT(r.boundingHeight(), 10);
    r.move("character", 1);
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    double advance = QFontMetricsF(font).horizontalAdvance(u'W');
    EXPECT_NEAR(r.getClientRects()[0].left(), 10 + advance, 1.0);
    // A selection over two blocks gives one rectangle per line, in order.
    TextRange all = TextRange::create(f.doc);
    std::vector<QRect> lines = all.getClientRects();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(lines[0].top(), lines[1].top());
    EXPECT_GT(lines[0].width(), lines[1].width());
}

TEST(LayoutGeometry, AlignedPicturesFloatBesideTheText)
{
    Fixture f(QStringLiteral("<DIV id=l><IMG id=a align=left src=x.png width=50 height=60>") + LongText
              + QStringLiteral("</DIV><DIV id=r><IMG id=b align=right src=x.png width=40 height=30 hspace=3>")
              + LongText + QStringLiteral("</DIV>"));
    HtmlElement a = f.byId("a");
    HtmlElement l = f.byId("l");
    EXPECT_EQ(a.offsetLeft(), 10);
    EXPECT_EQ(a.offsetTop(), l.offsetTop());
    EXPECT_GE(l.offsetHeight(), 60);
    TextRange r = TextRange::create(f.doc);
    r.moveToElementText(l);
    r.collapse(true);
    EXPECT_GE(r.getClientRects()[0].left(), 10 + 50); // the first line goes around the picture
    HtmlElement b = f.byId("b");
    EXPECT_EQ(b.offsetLeft() + b.offsetWidth() + 3, 400 - 10);
    EXPECT_EQ(f.engine.elementFromPoint(QPoint(b.offsetLeft() + 5, b.offsetTop() + 5)), b.node());
}

TEST(LayoutGeometry, NbspMarkIsAsWideAsABlankAndNbspRunsKeepTheirWidth)
{
    Fixture f(
        QStringLiteral("<DIV><SPAN id=a>x x</SPAN></DIV><DIV><SPAN id=b>x\u007Fx</SPAN></DIV>"
                       "<DIV><SPAN id=c>x    x</SPAN></DIV><DIV><SPAN id=d>x\u00A0\u00A0\u00A0\u00A0x</SPAN></DIV>"));
    EXPECT_EQ(f.byId("b").offsetWidth(), f.byId("a").offsetWidth());
    EXPECT_EQ(f.byId("c").offsetWidth(), f.byId("a").offsetWidth()); // blanks collapse
    EXPECT_GE(f.byId("d").offsetWidth(), f.byId("a").offsetWidth() + 12); // three blanks more
}

TEST(LayoutGeometry, ScrollingClampsAndAligns)
{
    Fixture shortPage(QStringLiteral("<DIV>one</DIV>"));
    HtmlElement body = shortPage.doc.body();
    EXPECT_LT(body.scrollHeight(), body.clientHeight());
    body.setScrollTop(50);
    EXPECT_EQ(body.scrollTop(), 0);

    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("<DIV id=d%1>line %1</DIV>").arg(i);
    Fixture f(many);
    body = f.doc.body();
    EXPECT_EQ(body.clientHeight(), 300);
    body.setScrollTop(1000000000);
    EXPECT_EQ(body.scrollTop(), body.scrollHeight() - body.clientHeight());
    HtmlElement d30 = f.byId("d30");
    d30.scrollIntoView(true);
    EXPECT_EQ(body.scrollTop(), d30.offsetTop());
    d30.scrollIntoView(false);
    EXPECT_EQ(body.scrollTop(), d30.offsetTop() + d30.offsetHeight() - body.clientHeight());
    // select() scrolls only when the selection is outside the view.
    int before = body.scrollTop();
    TextRange r = TextRange::create(f.doc);
    r.moveToElementText(f.byId("d29"));
    r.select();
    EXPECT_EQ(body.scrollTop(), before);
    r.moveToElementText(f.byId("d2"));
    r.select();
    EXPECT_LE(body.scrollTop(), f.byId("d2").offsetTop());
}

TEST(LayoutGeometry, ZoomGrowsTextButNotPictures)
{
    Fixture f(QStringLiteral("<DIV>") + LongText + LongText
              + QStringLiteral("</DIV><IMG id=img src=none.png width=40 height=30>"));
    EXPECT_EQ(f.engine.zoomLevel(), 2);
    int previous = 0;
    for (int level = 0; level <= 4; ++level) {
        f.engine.setZoomLevel(level);
        EXPECT_EQ(f.engine.zoomLevel(), level);
        int height = f.doc.body().scrollHeight();
        EXPECT_GT(height, previous);
        previous = height;
        EXPECT_EQ(f.byId("img").offsetWidth(), 40);
        EXPECT_EQ(f.byId("img").offsetHeight(), 30);
    }
}

TEST(LayoutGeometry, EditsRelayOutOnlyWhatChanged)
{
    Fixture f(QStringLiteral("<DIV id=a>short</DIV><DIV id=b>next</DIV>"));
    int top = f.byId("b").offsetTop();
    f.byId("a").setInnerHTML(LongText + LongText);
    EXPECT_GT(f.byId("b").offsetTop(), top);
    f.byId("a").setOuterHTML(QString());
    EXPECT_EQ(f.byId("b").offsetTop(), 15);
    f.doc.body().insertAdjacentHTML("afterBegin", "<DIV id=c>first</DIV>");
    EXPECT_EQ(f.byId("c").offsetTop(), 15);
    EXPECT_GT(f.byId("b").offsetTop(), 15);
    // A style on an inline element around blocks reaches the blocks.
    f.doc.body().setInnerHTML("<SPAN id=s><DIV id=in>text</DIV></SPAN>");
    int height = f.byId("in").offsetHeight();
    f.byId("s").style().setFontSize("36pt");
    EXPECT_GT(f.byId("in").offsetHeight(), height + 20);
    // A whole new content: nothing of the old boxes survives.
    for (int round = 0; round < 3; ++round) {
        f.doc.body().setInnerHTML("<DIV id=n>new</DIV>text<BR><DIV id=m>more</DIV>");
        EXPECT_EQ(f.byId("n").offsetTop(), 15);
        EXPECT_GT(f.byId("m").offsetTop(), f.byId("n").offsetTop() + f.byId("n").offsetHeight());
    }
}

TEST(LayoutGeometry, ABurstOfChangesWithoutQueriesLaysOutAsAFreshPage)
{
    // Body-level spans, a block inside one, attribute and text changes, one
    // after the other with nothing laid out between them.
    QString page;
    for (int i = 0; i < 12; ++i)
        page += QStringLiteral("<SPAN id=s%1><DIV id=d%1>%2</DIV></SPAN><DIV id=p%1>%3</DIV>")
                    .arg(i)
                    .arg(i % 3 ? QStringLiteral("title") : LongText)
                    .arg(LongText);
    Fixture changed(page);
    ASSERT_GT(changed.byId("p11").offsetTop(), 0); // laid out once before the burst
    for (int i = 0; i < 12; i += 2) {
        HtmlElement span = changed.byId(QStringLiteral("s%1").arg(i));
        span.setOuterHTML(QStringLiteral("<SPAN id=s%1><DIV id=d%1>%2</DIV></SPAN>").arg(i).arg(LongText + LongText));
        changed.byId(QStringLiteral("p%1").arg(i + 1)).setInnerHTML(QStringLiteral("short"));
        changed.byId(QStringLiteral("d%1").arg(i + 1)).style().setFontSize("24pt");
    }
    Fixture fresh(changed.doc.body().innerHTML());
    for (int i = 0; i < 12; ++i)
        for (const QString &id : {QStringLiteral("d%1").arg(i), QStringLiteral("p%1").arg(i)}) {
            EXPECT_EQ(changed.byId(id).offsetTop(), fresh.byId(id).offsetTop()) << id.toStdString();
            EXPECT_EQ(changed.byId(id).offsetHeight(), fresh.byId(id).offsetHeight()) << id.toStdString();
        }
}

TEST(LayoutGeometry, PaintsBackgroundTextPicturesAndSelection)
{
    Fixture f(QStringLiteral("<DIV id=p>Selected words here</DIV><IMG id=i src=gone.png width=30 height=20>"));
    f.doc.body().setAttribute("bgColor", "FFFF00");
    TextRange r = TextRange::create(f.doc);
    r.moveToElementText(f.byId("p"));
    PaintSelection selection {f.engine.locate(r.startPoint()), f.engine.locate(r.endPoint()), nullptr};
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    LayoutPainter::paint(painter, f.engine, image.rect(), selection);
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 0));
    QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    HtmlElement p = f.byId("p");
    int highlighted = 0;
    for (int x = p.offsetLeft(); x < p.offsetLeft() + 100; ++x)
        highlighted += image.pixelColor(x, p.offsetTop() + 1) == highlight ? 1 : 0;
    EXPECT_GT(highlighted, 50);
    // The missing picture leaves a placeholder frame of its size.
    HtmlElement img = f.byId("i");
    EXPECT_NE(image.pixelColor(img.offsetLeft(), img.offsetTop() + 10), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(img.offsetLeft() + 15, img.offsetTop() + 10), QColor(255, 255, 0));
}

// A page of more short lines than the view keeps laid out: the first lines, let
// go while the rest was laid out, are made again where they were and paint the same.
TEST(LayoutGeometry, LinesLetGoAreMadeAgainAsTheyWere)
{
    QString body = QStringLiteral("<DIV id=first><B>Bold</B> ") + LongText + QStringLiteral("</DIV>");
    for (int i = 0; i < 1500; ++i)
        body += QStringLiteral("<DIV>line</DIV>");
    Fixture f(body, 200);
    TextRange r = TextRange::create(f.doc);
    ASSERT_TRUE(r.moveToElementText(f.byId("first")));
    const auto paintFirstScreen = [&] {
        QImage image(200, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LayoutPainter::paint(painter, f.engine, image.rect(), {});
        return image;
    };
    const std::vector<QRect> lines = r.getClientRects();
    ASSERT_GT(lines.size(), 2u);
    const QImage painted = paintFirstScreen();
    f.engine.documentSize(); // lays out the rest
    EXPECT_EQ(r.getClientRects(), lines);
    EXPECT_EQ(paintFirstScreen(), painted);
}

// A part of a scrolled screen painted alone (only the lines in it are drawn) looks as that part of
// the whole page painted at once, lines cut by its edges included.
TEST(LayoutGeometry, PartOfTheScreenPaintsAsTheWholePageDoes)
{
    Fixture f(QStringLiteral("<DIV style=\"TEXT-ALIGN: justify\"><I>") + LongText + LongText + LongText + LongText
                  + QStringLiteral("</I></DIV>"),
              200);
    const auto paint = [&](const QRect &area, int height) {
        QImage image(200, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LayoutPainter::paint(painter, f.engine, area, {});
        return image;
    };
    const QImage page = paint(QRect(0, 0, 200, 600), 600);
    f.engine.documentSize(); // lays it all out, so the page can be scrolled
    ASSERT_TRUE(f.engine.scrollTo(QPoint(0, 45)));
    for (const QRect &part : {QRect(0, 37, 200, 23), QRect(0, 101, 200, 1), QRect(0, 250, 200, 50)})
        EXPECT_EQ(paint(part, 300).copy(part), page.copy(part.translated(0, 45))) << part.y();
}

// A long first paragraph is laid out for the first screen from its first lines only. That screen,
// the caret in it and the paragraph made whole later (boxes behind it moved down) are as the whole
// layout has them.
// Words of 1 to 13 letters, some joined by no-break spaces.
QString variedWords(int size)
{
    QString words;
    for (int i = 0; words.size() < size; ++i)
        words += QString(1 + i * 7 % 13, QChar(u'a' + i % 26)) + (i % 5 ? u' ' : u'\u00A0');
    return words;
}

TEST(LayoutGeometry, FirstScreenOfALongParagraphIsTheWholeLayouts)
{
    const QString words = variedWords(90000);
    const QString pages[] = {
        QStringLiteral("<P id=p style=\"TEXT-ALIGN: justify\">") + words + QStringLiteral("<B id=end>end</B></P>"),
        QStringLiteral("<DIV style=\"BORDER: 2px solid\"><P id=p>") + words
            + QStringLiteral("<B id=end>end</B></P><P id=after>after</P></DIV><P>next</P>"),
    };
    for (const QString &page : pages) {
        Fixture part(page);
        Fixture whole(page);
        whole.engine.documentSize();
        const auto screen = [](Fixture &f) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            LayoutPainter::paint(painter, f.engine, image.rect(), {});
            return image;
        };
        const auto caret = [](Fixture &f, const char *id) {
            return f.engine.caretRect(f.engine.locate({f.byId(id).node()->children.front(), 0}));
        };
        EXPECT_EQ(screen(part), screen(whole));
        EXPECT_EQ(caret(part, "p"), caret(whole, "p"));
        EXPECT_TRUE(part.engine.layoutMore(0)); // the paragraph's later lines wait
        EXPECT_LT(part.engine.estimatedHeight(), 2 * whole.engine.documentSize().height());
        EXPECT_EQ(caret(part, "end"), caret(whole, "end")); // beyond the first lines
        EXPECT_EQ(part.engine.documentSize(), whole.engine.documentSize());
        for (const char *id : {"p", "end", "after"}) {
            if (HtmlElement e = part.byId(id)) {
                EXPECT_EQ(QRect(e.offsetLeft(), e.offsetTop(), e.offsetWidth(), e.offsetHeight()),
                          QRect(whole.byId(id).offsetLeft(), whole.byId(id).offsetTop(), whole.byId(id).offsetWidth(),
                                whole.byId(id).offsetHeight()))
                    << id;
            }
        }
    }
}

// A short line before a long paragraph: the first estimate of the page height, and the one after
// the page narrowed for a scroll bar, must say the page is longer than a screen. Saying it fits
// hides the bar again, which widens the page and lays it out anew, for ever.
TEST(LayoutGeometry, PageHeightEstimateKeepsTheScrollBarOfALongPage)
{
    Fixture f(QStringLiteral("<DIV>Title</DIV><DIV style=\"TEXT-ALIGN: justify\">") + variedWords(90000)
              + QStringLiteral("</DIV>"));
    EXPECT_GT(f.engine.estimatedHeight(), 300);
    f.engine.setViewport(QSize(386, 300));
    EXPECT_GT(f.engine.estimatedHeight(), 300);
    EXPECT_TRUE(f.engine.layoutMore(0)); // the estimate laid out no more than the paragraph's first lines
}

// A screen inside a long justified paragraph, and a selection on it, paint as the same lines of a
// paragraph short enough to be drawn from its whole layout.
TEST(LayoutGeometry, ALongParagraphPaintsItsLinesAsAShortOneDoes)
{
    const QString words = variedWords(90000);
    const auto screen = [&](int length) {
        Fixture f(QStringLiteral("<P id=p style=\"TEXT-ALIGN: justify\">") + words.left(length)
                  + QStringLiteral("</P>"));
        const NodePtr text = f.byId("p").node()->children.front();
        const PaintSelection selection {f.engine.locate({text, 20000}), f.engine.locate({text, 20300})};
        f.engine.documentSize();
        f.engine.scrollTo(QPoint(0, int(f.engine.caretRect(selection.from).top()) - 100));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LayoutPainter::paint(painter, f.engine, image.rect(), selection);
        return image;
    };
    EXPECT_EQ(screen(90000), screen(60000));
}

// An inline element's background lies behind its text and the text of the inline elements in it.
TEST(LayoutGeometry, InlineBackgroundsLieBehindTheirText)
{
    Fixture f(QStringLiteral("<DIV id=p>ab <FONT id=m style=\"BACKGROUND-COLOR: #ffb848\">marked <B id=b>bold</B></FONT>"
                             " <SPAN id=s>plain</SPAN></DIV>"));
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    LayoutPainter::paint(painter, f.engine, image.rect(), {});
    painter.end();
    const int y = f.byId("p").offsetTop() + f.byId("p").offsetHeight() / 2;
    const auto markedShare = [&](const char *id) {
        const HtmlElement e = f.byId(id);
        int marked = 0;
        for (int x = e.offsetLeft(); x < e.offsetLeft() + e.offsetWidth(); ++x)
            marked += image.pixelColor(x, y) == QColor(0xff, 0xb8, 0x48) ? 1 : 0;
        return double(marked) / std::max(1, e.offsetWidth());
    };
    EXPECT_GT(markedShare("m"), 0.25); // the rest of the row is the letters
    EXPECT_GT(markedShare("b"), 0.25);
    EXPECT_EQ(markedShare("s"), 0.0);
}

// Only list items carry a marker in the margin; ordinary blocks leave it blank.
TEST(LayoutGeometry, MarkersOnlyBesideListItems)
{
    Fixture f(QStringLiteral("<DIV id=d>Plain block</DIV><UL><LI id=li>Item</LI></UL>"));
    f.doc.body().setAttribute("bgColor", "FFFFFF");
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    LayoutPainter::paint(painter, f.engine, image.rect(), PaintSelection {});
    painter.end();
    auto inkLeftOf = [&](const HtmlElement &e) {
        int ink = 0;
        for (int y = e.offsetTop(); y < e.offsetTop() + e.offsetHeight(); ++y)
            for (int x = 0; x < e.offsetLeft(); ++x)
                ink += image.pixelColor(x, y) != QColor(255, 255, 255) ? 1 : 0;
        return ink;
    };
    EXPECT_EQ(inkLeftOf(f.byId("d")), 0);
    EXPECT_GT(inkLeftOf(f.byId("li")), 0);
}

QString repeated(const QString &piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

void paintScreen(LayoutEngine &engine)
{
    QImage image(engine.clientSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    LayoutPainter::paint(painter, engine, image.rect(), PaintSelection {});
}

// Hostile nesting lays out, paints and saves: deep blocks, lists, quotes,
// block-displayed spans, inline spans and tables nested inside each other
// (whose layout once doubled with every level).
TEST(LayoutGeometry, HostileNestingLaysOutPaintsAndSaves)
{
    const int n = 3000;
    struct Case
    {
        const char *name;
        QString html;
    } cases[] = {
        {"divs", repeated("<DIV>x", n)},
        {"lists", repeated("<UL><LI>x", n)},
        {"blockquotes", repeated("<BLOCKQUOTE>x", n)},
        {"block spans", repeated("<SPAN style='display:block'>x", n)},
        {"inline spans", repeated("<SPAN>", n) + "x"},
        {"tables", repeated("<TABLE border=1><TR><TD>x<BR>", 26) + "<SPAN id=inner>x</SPAN>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.html);
        EXPECT_GT(f.engine.documentSize().height(), 0);
        paintScreen(f.engine);
        EXPECT_NE(f.engine.elementFromPoint(QPoint(20, 20)), nullptr);
        EXPECT_GT(f.doc.documentElement().outerHTML().count(u'x'), 0);
    }
    Fixture tables(cases[5].html);
    EXPECT_GT(tables.byId("inner").offsetWidth(), 0);
}

// Edits may nest deeper than any parsed page: boxes beyond a fixed depth are
// not laid out, and everything above them still is.
TEST(LayoutGeometry, NestingBuiltByEditsStaysWithinTheLayoutDepth)
{
    Fixture f(QStringLiteral("<DIV id=d0>top</DIV>"));
    for (int level = 0; level < 4; ++level) {
        f.byId(QString("d%1").arg(level))
            .setInnerHTML(repeated("<DIV>", 400) + QString("<DIV id=d%1>level</DIV>").arg(level + 1));
    }
    EXPECT_GT(f.engine.documentSize().height(), 0);
    paintScreen(f.engine);
    EXPECT_GT(f.byId("d1").offsetHeight(), 0);
    EXPECT_EQ(f.byId("d4").offsetHeight(), 0);
    EXPECT_TRUE(f.doc.documentElement().outerHTML().contains("<DIV id=d4>level</DIV>"));
}

// A picture is read once per file, however the page names it.
TEST(LayoutGeometry, OnePictureNamedManyWaysIsReadOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.path() + "/p.png"));
    const QString d = dir.path();
    const QStringList names = {d + "/p.png",    d + "/./p.png",         d + "/././p.png",
                               d + "//p.png",   d + "/sub/../p.png",    "file://" + d + "/p.png"};
    QString html;
    for (int i = 0; i < names.size(); ++i)
        html += QString("<IMG id=i%1 src=\"%2\">").arg(i).arg(names[i]);
    Fixture f(html, 400, "file://" + d + "/page.htm");
    const QImage &first = f.engine.images().imageFor(*f.byId("i0").node());
    ASSERT_EQ(first.size(), QSize(40, 30));
    for (int i = 1; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(f.engine.images().imageFor(*f.byId(QString("i%1").arg(i)).node()).cacheKey(), first.cacheKey());
    }
}

// A page shows the pictures of its own folder and below; no reference reads
// another file of the reader's, however it is written.
TEST(LayoutGeometry, PicturesComeOnlyFromThePagesFolder)
{
    QTemporaryDir dir;
    const QString book = dir.path() + "/book";
    const QString other = dir.path() + "/other";
    ASSERT_TRUE(QDir().mkpath(book + "/pics") && QDir().mkpath(other));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const QString &path : {book + "/p.png", book + "/pics/q.png", other + "/o.png"})
        ASSERT_TRUE(picture.save(path));
    ASSERT_TRUE(QFile::link(other + "/o.png", book + "/pics/link.png"));
    const struct
    {
        QString src;
        bool shown;
    } cases[] = {
        {"p.png", true},
        {"pics/q.png", true},
        {"./pics/../p.png", true},
        {book + "/pics/q.png", true},
        {"file://" + book + "/p.png", true},
        {"../other/o.png", false},
        {"pics/../../other/o.png", false},
        {"pics\\..\\..\\other\\o.png", false},
        {other + "/o.png", false},
        {"file://" + other + "/o.png", false},
        {"file:" + other + "/o.png", false},
        {"pics/link.png", false},
    };
    QString html;
    for (size_t i = 0; i < std::size(cases); ++i)
        html += QString("<IMG id=i%1 src=\"%2\">").arg(i).arg(cases[i].src);
    Fixture f(html, 400, "file://" + book + "/page.htm");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].src.toStdString());
        EXPECT_EQ(!f.engine.images().imageFor(*f.byId(QString("i%1").arg(i)).node()).isNull(), cases[i].shown);
    }
    // A page made in memory has no folder: it shows no file at all.
    Fixture made("<IMG id=i src=\"" + book + "/p.png\">");
    EXPECT_TRUE(made.engine.images().imageFor(*made.byId("i").node()).isNull());
}

} // namespace
