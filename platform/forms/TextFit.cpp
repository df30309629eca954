/*
 * Widens controls placed by coordinates until their text shows whole, and reports how much wider
 * their window must become. FitControlsToText runs a ContainerFit on the window. That first fits
 * each child container (every tab or stack page, every plain widget) and pushes its row right by
 * the growth. It then widens each text control to WidthForText and clears its text line, by
 * shrinking a field from the left or shifting the row. Frames then grow around what moved, and
 * header sections widen. Controls that reached the right edge stretch or move with the container,
 * and the window takes the growth as its width and minimum.
 */
#include "platform/forms/TextFit.h"

#include "platform/forms/ScreenMetrics.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// True for a child of a widget that has a layout. WidthForText asks nothing of such a control, and
// a container with a layout only passes its minimum width on.
bool PlacedByLayout(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return parent && !w->isWindow() && parent->layout();
}

// Qt::TextShowMnemonic measures "&Save" without its ampersand, as the control shows it.
int TextWidth(const QWidget *w, const QString &text)
{
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

} // namespace

// Only labels, buttons and group boxes count. For any other widget the empty result means
// WidthForText's tooltip test never applies.
QString ShownText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    return {};
}

namespace {

int PushButtonWidth(const QPushButton *button)
{
    const QStyle *style = button->style();
    int width = TextWidth(button, button->text());
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    if (button->menu())
        width += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    // The text stands centred inside the button's bevel, with a pixel of air on each side.
    QStyleOptionButton option;
    option.initFrom(button);
    // The frame is at least one pixel even when the style reports none. A default or auto-default
    // button adds the style's default indicator on each side.
    int frame = std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button));
    if (button->autoDefault() || button->isDefault())
        frame += style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
    // For example, text 50 pixels wide with frame 2 gives 50 + 4 + 2 = 56.
    return width + 2 * frame + 2;
}

int GroupBoxWidth(const QGroupBox *box)
{
    // The title plus one trailing space plus 16 pixels. A checkable box adds its check indicator
    // and the gap to the title.
    int width = TextWidth(box, box->title() + u' ') + 16;
    if (box->isCheckable())
        width += box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                 box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    return width;
}

int ComboBoxWidth(const QComboBox *combo)
{
    // An editable combo must also show what was typed, which need not be one of its items. A
    // non-editable one starts from zero.
    int widest = combo->isEditable() ? TextWidth(combo, combo->currentText()) : 0;
    for (int i = 0; i < combo->count(); ++i) {
        int item = TextWidth(combo, combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            item += combo->iconSize().width() + 4;
        widest = std::max(widest, item);
    }
    // With no item text and no current text there is nothing to fit, and the frame below is never
    // measured.
    if (widest == 0)
        return 0;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    // All of the combo's current width outside its edit field (arrow, frame) is added to the
    // widest text, so the result is an outer width.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // The field's own margins: a line edit's when editable, the label's otherwise.
    return widest + combo->width() - field.width() + 6;
}

int ListWidth(const QListView *list)
{
    const QAbstractItemModel *model = list->model();
    // Icon views, wrapping lists and empty lists ask for nothing. Only a single column of rows is
    // measured.
    if (!model || model->rowCount(list->rootIndex()) == 0 || list->viewMode() != QListView::ListMode ||
        list->isWrapping())
        return 0;
    // When every row carries a tooltip the full text is reachable that way, so the list is not
    // widened. One row without a tooltip is enough to measure it.
    bool allTipped = true;
    for (int row = 0; row < model->rowCount(list->rootIndex()) && allTipped; ++row)
        allTipped = !model->index(row, list->modelColumn(), list->rootIndex()).data(Qt::ToolTipRole).toString().isEmpty();
    if (allTipped)
        return 0;
    int width = list->sizeHintForColumn(list->modelColumn()) + 2 * list->frameWidth() + 4;
    // The rows' height is the first row's hint times the row count.
    const int rowsHeight = list->sizeHintForRow(0) * model->rowCount(list->rootIndex());
    const Qt::ScrollBarPolicy policy = list->verticalScrollBarPolicy();
    // The scroll bar's width is counted when the bar is always shown, or when it is shown as
    // needed and the rows are taller than the inside of the frame.
    if (policy == Qt::ScrollBarAlwaysOn ||
        (policy == Qt::ScrollBarAsNeeded && rowsHeight > list->height() - 2 * list->frameWidth()))
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    return width;
}

// Controls whose children are their own parts, never fitted one by one.
bool IsComposite(const QWidget *w)
{
    // FitChildContainers recurses only into widgets not listed here. In Run, a listed control at
    // the right edge moves rather than stretches, unless it is a field.
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTabBar *>(w) || qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenu *>(w) ||
           qobject_cast<const QMenuBar *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLabel *>(w);
}

// Fields that can give up part of their width to the caption on their left.
bool IsField(const QWidget *w)
{
    // Only editable combos count. A non-editable one is never shrunk by ClearLine; it is shifted
    // with its row instead.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           (qobject_cast<const QComboBox *>(w) && qobject_cast<const QComboBox *>(w)->isEditable()) ||
           qobject_cast<const QAbstractScrollArea *>(w);
}

// Plain containers paint nothing over their neighbours: only their children do.
bool IsPlainContainer(const QWidget *w)
{
    if (w->autoFillBackground())
        return false;
    const QMetaObject *meta = w->metaObject();
    // The exact class is compared, so no subclass of QWidget, QStackedWidget or QFrame is taken
    // for a plain container.
    if (meta == &QWidget::staticMetaObject || meta == &QStackedWidget::staticMetaObject)
        return true;
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && meta == &QFrame::staticMetaObject && frame->frameShape() == QFrame::NoFrame;
}

// Any group box, or an exact QFrame with a visible shape. These grow around their contents in
// FitFrames and across a shifted row in ShiftRow.
bool IsFrame(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && frame->metaObject() == &QFrame::staticMetaObject && frame->frameShape() != QFrame::NoFrame;
}

// The line a control's text stands on, in its parent's coordinates.
QRect TextBand(const QWidget *w)
{
    const QRect rect = w->geometry();
    if (qobject_cast<const QAbstractScrollArea *>(w))
        return rect;
    // The band is one font line high, capped at the control's height.
    const int lineHeight = std::min(rect.height(), w->fontMetrics().height());
    // A group box's title stands on its top line.
    if (qobject_cast<const QGroupBox *>(w))
        return QRect(rect.x(), rect.y(), rect.width(), lineHeight);
    // For example, a control 25 high with a 15 pixel line gets a band from y + 5 to y + 19.
    return QRect(rect.x(), rect.y() + (rect.height() - lineHeight) / 2, rect.width(), lineHeight);
}

// What a control paints over its neighbours, in its parent's coordinates: a
// transparent caption only its text, a plain container or a frame nothing but
// its title.
QRect PaintedRect(const QWidget *w)
{
    // An empty rect means this sibling never blocks a text line in Collisions or VisibleSpan.
    if (IsPlainContainer(w))
        return {};
    if (!w->autoFillBackground()) {
        if (auto *box = qobject_cast<const QGroupBox *>(w))
            return box->title().isEmpty() ? QRect() : TextBand(w).intersected(QRect(w->x(), w->y(), GroupBoxWidth(box), w->height()));
        if (IsFrame(w))
            return {};
        if (qobject_cast<const QLabel *>(w) || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
            // Only the width the text needs counts: its size hint, at most its width. A
            // right-aligned or centred label has that part moved to match, while check boxes and
            // radio buttons keep it at the left.
            const int need = std::min(w->width(), w->sizeHint().width());
            QRect band = TextBand(w);
            if (auto *label = qobject_cast<const QLabel *>(w)) {
                if (label->alignment() & Qt::AlignRight)
                    band.setLeft(band.right() + 1 - need);
                else if (label->alignment() & Qt::AlignHCenter)
                    band.setLeft(band.left() + (band.width() - need) / 2);
            }
            band.setWidth(need);
            return band;
        }
    }
    return w->geometry();
}

int VerticalOverlap(const QRect &a, const QRect &b)
{
    // The pixel rows the two rects share, bottom inclusive, and zero or negative when they are
    // apart. Callers ignore overlaps under 3, so rows that touch by a pixel or two are not one
    // line.
    return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
}

std::vector<QWidget *> ShownChildren(const QWidget *parent)
{
    std::vector<QWidget *> children;
    for (QObject *object : parent->children()) {
        // A control placed wholly outside its parent is out of sight, as some layouts keep a spare one.
        auto *child = qobject_cast<QWidget *>(object);
        // isHidden is true only for an explicitly hidden child, so fitting also works before the
        // window is shown.
        if (child && !child->isWindow() && !child->isHidden() && child->geometry().intersects(parent->rect()))
            children.push_back(child);
    }
    return children;
}

// The siblings that paint over the line a control's text needs, from x to right (parent coordinates).
std::vector<QWidget *> Collisions(const QWidget *control, int right, const std::vector<QWidget *> &siblings)
{
    const QRect band = TextBand(control);
    std::vector<QWidget *> hit;
    for (QWidget *sibling : siblings) {
        if (sibling == control)
            continue;
        const QRect painted = PaintedRect(sibling);
        // A sibling counts when its painted part shares at least 3 rows with the text band and
        // reaches into the span from the band's left edge to `right`.
        if (painted.isEmpty() || VerticalOverlap(painted, band) < 3)
            continue;
        if (painted.left() < right && painted.right() >= band.left())
            hit.push_back(sibling);
    }
    // Sorted by x, so callers meet the leftmost hit first.
    std::sort(hit.begin(), hit.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return hit;
}

int FieldMinimum(const QWidget *field)
{
    // A field stays usable at the largest of these: its minimum size hint, four average characters
    // plus 8 pixels, or the width its own text asks for.
    return std::max({field->minimumSizeHint().width(), 4 * field->fontMetrics().averageCharWidth() + 8,
                     WidthForText(field)});
}

// Declared ahead because its definition follows WidthForText, which stands outside the anonymous
// namespace.
std::pair<int, int> VisibleSpan(const QWidget *control);

// Fits the children of one container placed by coordinates.
class ContainerFit
{
public:
    // Geometry is recorded before any change. Run, FitFrames and FitChildContainers compare
    // against these originals to tell what moved and where each frame's margin was.
    ContainerFit(QWidget *container, int minimumWidth, int widenedBefore)
        : container_(container), minimumWidth_(minimumWidth), layoutWidth_(container->width() - widenedBefore),
          children_(ShownChildren(container))
    {
        for (QWidget *child : children_)
            original_[child] = child->geometry();
        originalRight_ = RightEdge();
    }

    // Fits the children and returns how much wider the container must become.
    int Run();

private:
    // One past the rightmost pixel of any shown child, or 0 when there are none.
    int RightEdge() const
    {
        int right = 0;
        for (QWidget *child : children_)
            right = std::max(right, child->geometry().right() + 1);
        return right;
    }
    void FitChildContainers();
    void FitTexts();
    void FitFrames();
    void FitHeaders();
    void Grow(QWidget *child, int growth);
    void ClearLine(QWidget *control, int right);
    void ShiftRow(const QRect &band, int from, int delta, const QWidget *keep);

    QWidget *container_;
    int minimumWidth_;
    int layoutWidth_; // the width the container's own layout code placed its controls in
    std::vector<QWidget *> children_;
    std::map<const QWidget *, QRect> original_;
    int originalRight_ = 0;
};

// How much wider than `widenedBefore` the container must be for its texts.
int FitContainer(QWidget *container, int minimumWidth = 0, int widenedBefore = 0)
{
    // For example, a container widened by 30 earlier that now needs 30 over its original width
    // returns 0, so repeated fits report only new growth.
    return ContainerFit(container, minimumWidth, widenedBefore).Run() - widenedBefore;
}

int ContainerFit::Run()
{
    FitChildContainers();
    // A container with a layout leaves its controls to that layout. Only its minimum width, such
    // as the title bar's, can ask for growth.
    if (container_->layout())
        return std::max(0, minimumWidth_ - layoutWidth_);
    FitTexts();
    FitFrames();
    FitHeaders();
    // The empty space right of the controls before fitting is kept. For example, layout width 300
    // with controls ending at 290 keeps a margin of 10; once a control ends at 320 the growth is
    // 320 + 10 - 300 = 30.
    const int margin = std::max(0, layoutWidth_ - originalRight_);
    const int growth = std::max(RightEdge() + margin, minimumWidth_) - layoutWidth_;
    if (growth <= 0)
        return 0;
    // What reached the right edge stays there: frames and fields stretch, the rest moves.
    for (QWidget *child : children_) {
        const QRect was = original_[child];
        // Only children that fitting left unmoved and unresized follow the container's edge, and
        // only when their right edge plus the margin came within 2 pixels of that edge.
        if (child->geometry() != was || was.right() + 1 + margin < layoutWidth_ - 2)
            continue;
        // Frames, fields and plain containers stretch by the growth. Buttons, labels and other
        // composite controls move right by it.
        if (IsFrame(child) || IsField(child) || !IsComposite(child))
            child->resize(child->width() + growth, child->height());
        else
            child->move(child->x() + growth, child->y());
    }
    return growth;
}

void ContainerFit::FitChildContainers()
{
    // Pages of a tab or stack widget are fitted one by one, and the widest page's need counts for
    // the whole widget.
    for (QWidget *child : children_) {
        int growth = 0;
        if (auto *tabs = qobject_cast<QTabWidget *>(child)) {
            for (int i = 0; i < tabs->count(); ++i)
                growth = std::max(growth, FitContainer(tabs->widget(i)));
        } else if (auto *stack = qobject_cast<QStackedWidget *>(child)) {
            for (int i = 0; i < stack->count(); ++i)
                growth = std::max(growth, FitContainer(stack->widget(i)));
        } else if (!IsComposite(child)) {
            growth = FitContainer(child);
        }
        if (growth <= 0)
            continue;
        // In a container with a layout the child only gets a minimum width, and the layout places
        // it.
        if (container_->layout()) {
            child->setMinimumWidth(child->width() + growth);
            continue;
        }
        Grow(child, growth);
        // Everything on the child's rows right of its original edge moves by the same growth, and
        // frames spanning that edge grow.
        ShiftRow(child->geometry(), original_[child].right() + 1, growth, child);
    }
}

void ContainerFit::FitTexts()
{
    std::vector<QWidget *> byLeft = children_;
    // Left to right, so a control's growth has already pushed the controls to its right before
    // they are measured. stable_sort keeps child order among equal x.
    std::stable_sort(byLeft.begin(), byLeft.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    for (QWidget *control : byLeft) {
        const int text = WidthForText(control);
        if (text <= 0)
            continue;
        // A neighbour drawn over the control's start keeps that part.
        const int need = text + VisibleSpan(control).first;
        // For example, text 80 wide with a neighbour covering the first 6 pixels needs 86, so a
        // control 70 wide grows by 16.
        if (control->width() < need)
            Grow(control, need - control->width());
        // This runs even for a control already wide enough, since a neighbour may paint over its
        // text.
        ClearLine(control, control->x() + need);
    }
}

void ContainerFit::Grow(QWidget *child, int growth)
{
    child->resize(child->width() + growth, child->height());
    if (PlacedByLayout(child))
        child->setMinimumWidth(child->width());
}

// Makes room on a control's text line up to `right`: a field there gives up its
// left part while it stays usable, anything else moves right with its row.
void ContainerFit::ClearLine(QWidget *control, int right)
{
    // At most one pass per child, so a chain of shifts always ends. Each pass handles the leftmost
    // sibling that starts right of the control and still covers the line.
    for (int guard = 0; guard < int(children_.size()); ++guard) {
        QWidget *hit = nullptr;
        for (QWidget *sibling : Collisions(control, right, children_)) {
            // What starts under the control's own start cannot be moved away from its text.
            if (sibling->x() > control->x()) {
                hit = sibling;
                break;
            }
        }
        if (!hit)
            return;
        const int deficit = right - hit->x();
        // For example, if the need ends at 90 and a field starts at 70, the deficit is 20. A field
        // 100 wide becomes x 90, width 80, if FieldMinimum allows 80; otherwise the field and its
        // row move right by 20.
        if (IsField(hit) && hit->width() - deficit >= FieldMinimum(hit))
            hit->setGeometry(hit->x() + deficit, hit->y(), hit->width() - deficit, hit->height());
        else
            ShiftRow(hit->geometry(), hit->x(), deficit, control);
    }
}

// Moves right by delta everything on the band from `from` on; what spans
// `from` on that band (a frame around the row) grows by delta.
void ContainerFit::ShiftRow(const QRect &band, int from, int delta, const QWidget *keep)
{
    std::vector<QWidget *> moving, growing;
    for (QWidget *child : children_) {
        // The control that asked for room never moves. Only children sharing at least 3 rows with
        // the band are touched.
        if (child == keep || VerticalOverlap(child->geometry(), band) < 3)
            continue;
        if (child->x() >= from)
            moving.push_back(child);
        else if (child->geometry().right() >= from && IsFrame(child))
            growing.push_back(child);
    }
    // A frame that moves takes along what it holds, on every row.
    for (size_t i = 0; i < moving.size(); ++i) {
        // The loop indexes by position because push_back below can reallocate the vector. Children
        // added here are visited too, so frames inside a moving frame bring their contents as
        // well.
        if (!IsFrame(moving[i]))
            continue;
        for (QWidget *child : children_)
            if (child != keep && moving[i]->geometry().contains(child->geometry()) &&
                std::find(moving.begin(), moving.end(), child) == moving.end())
                moving.push_back(child);
    }
    for (QWidget *child : moving)
        child->move(child->x() + delta, child->y());
    for (QWidget *child : growing)
        child->resize(child->width() + delta, child->height());
}

// Frames drawn around controls (siblings of them, as the layout code places
// them) keep their margin around what they hold.
void ContainerFit::FitFrames()
{
    // Repeated until a pass grows no frame, at most once per child, because a frame that grows
    // shifts its row and may push another frame's contents.
    for (int guard = 0; guard < int(children_.size()); ++guard) {
        bool grown = false;
        for (QWidget *frame : children_) {
            if (!IsFrame(frame))
                continue;
            const QRect frameWas = original_[frame];
            int originalInside = -1, inside = -1;
            for (QWidget *child : children_) {
                // What a frame holds is judged by original geometry, so a child moved since still
                // counts as inside it.
                if (child == frame || !frameWas.contains(original_[child]) || frameWas == original_[child])
                    continue;
                originalInside = std::max(originalInside, original_[child].right());
                inside = std::max(inside, child->geometry().right());
            }
            if (originalInside < 0)
                continue;
            // A child that reached past the frame's original right edge leaves a margin of 0.
            const int margin = std::max(0, frameWas.right() - originalInside);
            // For example, a frame with right edge 200 whose contents ended at 190 keeps margin
            // 10; contents now ending at 230 make it grow by 230 + 10 - 200 = 40.
            const int growth = inside + margin - frame->geometry().right();
            if (growth <= 0)
                continue;
            // Taken before the resize, so ShiftRow moves what stood right of the old edge.
            const int from = frame->geometry().right() + 1;
            frame->resize(frame->width() + growth, frame->height());
            ShiftRow(frame->geometry(), from, growth, frame);
            grown = true;
        }
        if (!grown)
            return;
    }
}

void ContainerFit::FitHeaders()
{
    for (QWidget *child : children_) {
        // Only the visible horizontal headers of tree and table views are fitted. Their columns
        // widen inside the view and do not change the container's width.
        QHeaderView *header = nullptr;
        if (auto *tree = qobject_cast<QTreeView *>(child))
            header = tree->isHeaderHidden() ? nullptr : tree->header();
        else if (auto *table = qobject_cast<QTableView *>(child))
            header = table->horizontalHeader()->isHidden() ? nullptr : table->horizontalHeader();
        if (!header)
            continue;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QHeaderView::ResizeMode mode = header->sectionResizeMode(i);
            const bool last = header->visualIndex(i) == header->count() - 1;
            // Only Interactive and Fixed sections are widened. Stretching or content-sized
            // sections, and a stretched last section, are left to the header.
            if ((mode != QHeaderView::Interactive && mode != QHeaderView::Fixed) || (last && header->stretchLastSection()))
                continue;
            // Never narrows: a section wider than its hint keeps its width.
            header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
        }
    }
}

} // namespace

int WidthForText(const QWidget *control)
{
    // Zero means nothing to fit: there is no control, it is a window, or a layout places it.
    if (!control || control->isWindow() || PlacedByLayout(control))
        return 0;
    const QString shown = ShownText(control);
    // When the tooltip holds the whole shown text, ampersands removed, the text is reachable
    // there, so no width is asked.
    if (!shown.isEmpty() && control->toolTip().contains(QString(shown).remove(u'&')))
        return 0;
    // Word-wrapped labels take more lines rather than more width, so they ask for nothing.
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
    if (auto *button = qobject_cast<const QPushButton *>(control))
        return button->text().isEmpty() ? 0 : PushButtonWidth(button);
    if (auto *tool = qobject_cast<const QToolButton *>(control))
        return tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ? 0 : tool->sizeHint().width();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title().isEmpty() ? 0 : GroupBoxWidth(box);
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return ComboBoxWidth(combo);
    if (auto *list = qobject_cast<const QListView *>(control))
        return ListWidth(list);
    return 0;
}

namespace {

// The part of a control's width its text can use: from what covers its start to what covers its line on the right.
std::pair<int, int> VisibleSpan(const QWidget *control)
{
    int right = control->width();
    for (const QWidget *ancestor = control->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // The right end is clipped by each ancestor up to the window, so a control running past
        // its parent's right edge only counts up to that edge.
        right = std::min(right, ancestor->width() - control->mapTo(ancestor, QPoint(0, 0)).x());
        if (ancestor->isWindow())
            break;
    }
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return {0, right};
    // What covers the control's start (a neighbour drawn over its edge) takes its part from the left.
    int left = 0;
    for (QWidget *sibling : Collisions(control, control->x() + right, ShownChildren(parent))) {
        const QRect painted = PaintedRect(sibling);
        // A sibling starting at or left of the control's x covers its start, so the span begins
        // after it. One starting further right ends the span where its paint begins.
        if (painted.left() <= control->x())
            left = std::max(left, painted.right() + 1 - control->x());
        else
            right = std::min(right, painted.left() - control->x());
    }
    return {left, right};
}

} // namespace

int RoomForText(const QWidget *control)
{
    const auto [left, right] = VisibleSpan(control);
    return std::max(0, right - left);
}

int FitControlsToText(QWidget *window, int widenedBefore)
{
    // A titled, framed window must be wide enough for its title bar. The two frame widths are
    // taken off because QWidget::width excludes the frame.
    const int titleWidth = window->windowTitle().isEmpty() || (window->windowFlags() & Qt::FramelessWindowHint)
                               ? 0
                               : TitleBarTextWidth(window, window->windowTitle()) - 2 * ReadSystemMetrics().SizeFrameWidth;
    const int growth = FitContainer(window, titleWidth, widenedBefore);
    if (growth <= 0)
        return 0;
    const int width = window->width() + growth;
    // A maximum width below the new width would stop the resize, so it is raised first.
    if (window->maximumWidth() < width)
        window->setMaximumWidth(width);
    // The minimum width keeps the window from being resized narrower than its texts need.
    window->setMinimumWidth(std::max(window->minimumWidth(), width));
    window->resize(width, window->height());
    return growth;
}
