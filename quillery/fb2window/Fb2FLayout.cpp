// The export window's layout: the right column follows the right edge, the
// bottom row the bottom edge, the page fills the rest, and its fields get
// widths that fit the page control.
#include "quillery/fb2window/Fb2F.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/ScreenMetricsGlobals.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <QString>
#include <QStringList>
#include <cmath>

namespace {

// One width class for a set of page element names. With everyGroup set, the number of elements to
// size is taken from the first name. For example, a page with two authors has two "b_first"
// elements, so the first two "b_first", "b_middle" and "b_last" each get the width. Without
// everyGroup, only the first element of each name is sized.
struct WidthRule {
    QStringList ids;
    bool everyGroup; // every element of the ids, counted by the first id; else the first only
    enum { Input, Page, Genre } width;
};

// Kept out of widthRules so that setFieldWidths can apply it on its own, before measureGenreField
// reads the genre field's new size.
const WidthRule &genreRule()
{
    static const WidthRule rule{{QStringLiteral("b_genre")}, false, WidthRule::Genre};
    return rule;
}

const QList<WidthRule> &widthRules()
{
    static const QList<WidthRule> rules{
        {{"b_first", "b_middle", "b_last"}, true, WidthRule::Input},
        {{"b_title", "b_keywords", "b_date", "b_date_val", "b_lang", "b_lang_orig", "b_seqname", "b_seqnum"}, false,
         WidthRule::Input},
        {{"b_annot"}, false, WidthRule::Page},
        {{"t_first", "t_middle", "t_last"}, true, WidthRule::Input},
        {{"d_first", "d_middle", "d_last", "d_nick", "d_e-mail"}, true, WidthRule::Input},
        {{"d_program", "d_date", "d_date_val", "d_src-url", "d_src-ocr", "d_id", "d_version"}, false, WidthRule::Input},
        {{"b_history"}, false, WidthRule::Page},
        {{"p_book-name", "p_publisher", "p_city", "p_year", "p_isbn"}, false, WidthRule::Input},
        {{"c_info"}, false, WidthRule::Page},
    };
    return rules;
}

// Rounds to the nearest pixel. For example, 15 twips at 15 twips per pixel gives 1, and 22 twips
// gives 1 (1.47 rounds down).
int twipsToPx(double twips, double perPixel)
{
    return int(std::lround(twips / perPixel));
}

} // namespace

// The first resize arranges the window with FirstResizePending still set, so ArrangeFb2Window
// leaves out the field widths; they are set once, after the flag is cleared. Later resizes are
// ignored while minimized, because the size is not a working layout then.
void Fb2Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FirstResizePending) {
        ArrangeFb2Window();
        FirstResizePending = false;
        setFieldWidths();
    } else if (!isMinimized()) {
        ArrangeFb2Window();
    }
}

void Fb2Window::ArrangeFb2Window()
{
    // A minimum of zero leaves that dimension unchecked.
    if (MinWindowWidth > 0 && width() < MinWindowWidth)
        resize(int(MinWindowWidth), height());
    if (MinWindowHeight > 0 && height() < MinWindowHeight)
        resize(width(), int(MinWindowHeight));
    // Client pixels: the designed right margin and the bottom row's bottom edge.
    const int margin = twipsToPx(6930 - (5130 + 1785), TwipsPerPixelX);
    // dx is how far Frame1's right edge must move to sit `margin` pixels from the right edge.
    // Every right-column control shifts by the same dx, so the column keeps its inner layout.
    const int dx = width() - (Frame1->x() + Frame1->width()) - margin;
    for (QWidget *w : rightColumn)
        w->move(w->x() + dx, w->y());
    // dy brings MakeBookB's bottom edge to the window's bottom. The bottom row moves by dy, and
    // the page grows by dy, so it ends where the row begins.
    const int dy = height() - (MakeBookB->y() + MakeBookB->height());
    for (QWidget *w : bottomRow)
        w->move(w->x(), w->y() + dy);
    // The page runs from x = 2 to 4 pixels left of Frame1, so it follows the right column as the
    // width changes.
    FB2Header->setGeometry(2, FB2Header->y(), Frame1->x() - 2 - 4, FB2Header->height() + dy);
    Label1->move((FB2Header->width() - Label1->width()) / 2, Label1->y());
    Fb2FileNameB->resize(width() - 12, Fb2FileNameB->height());
    Label3->move((Fb2FileNameB->width() - Label3->width()) / 2, Label3->y());
    // During the first arrangement, resizeEvent sets the field widths after clearing the flag.
    if (FirstResizePending)
        return;
    setFieldWidths();
}

// Records the genre field's place and size in window twips, so the genre list can drop below it.
// The page's scroll offset is subtracted so the drop follows a scrolled page. The drop is as wide
// as the field plus the genre button. With no "b_genre" element, the earlier values stay.
void Fb2Window::measureGenreField()
{
    const HtmlElement genre = FB2Header->document().getElementsByName(QStringLiteral("b_genre")).item(0);
    if (genre.isNull())
        return;
    const QPoint scroll = FB2Header->layout().scrollPos();
    GenreDropLeft = (FB2Header->x() + genre.offsetLeft() - scroll.x() + 2) * TwipsPerPixelX;
    GenreFieldTop = (FB2Header->y() + genre.offsetTop() - scroll.y() + 2) * TwipsPerPixelY;
    GenreDropWidth = (genre.offsetWidth() + geometry.genreButtonWidth) * TwipsPerPixelX;
    GenreFieldHeight = genre.offsetHeight() * TwipsPerPixelY;
}

void Fb2Window::setFieldWidths()
{
    // The geometry is recomputed from the page's current width in twips; every width below comes
    // from it.
    geometry = Fb2PageGeometryFor(FB2Header->width() * TwipsPerPixelX, VScrollWidthTw, TwipsPerPixelX);
    HtmlDocument &document = FB2Header->document();
    const auto widthOf = [this](const WidthRule &rule) {
        // The genre input is narrower by the button's width, so field and button together span one
        // input width.
        return rule.width == WidthRule::Genre  ? geometry.inputWidth - geometry.genreButtonWidth
               : rule.width == WidthRule::Page ? geometry.pageWidth
                                               : geometry.inputWidth;
    };
    const auto apply = [&](const WidthRule &rule) {
        const int count = rule.everyGroup ? document.getElementsByName(rule.ids.first()).length() : 1;
        const QString width = QString::number(widthOf(rule)) + QStringLiteral("px");
        for (const QString &id : rule.ids) {
            const ElementCollection found = document.getElementsByName(id);
            // Bounded by both, so a name with fewer elements than the first name's count is not
            // overrun.
            for (int i = 0; i < count && i < found.length(); ++i)
                found.item(i).style().setWidth(width);
        }
    };
    apply(genreRule());
    measureGenreField();
    for (const WidthRule &rule : widthRules())
        apply(rule);
}
