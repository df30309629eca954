/*
 * Finds texts a window does not show whole, and windows whose frame leaves the screen. TextsCutIn
 * walks the visible controls of one window and compares what a text needs with what it has: width
 * for captions and items, height for wrapped labels, and depth against the lower edges of the
 * window and the parents. It also checks tree and table header sections and the title bar.
 * FaultsOfWindowsOpenedBy runs an action and checks the window it brings up, whether a modal
 * dialog answered through the modal seam or a new top-level window found by comparing the visible
 * windows before and after.
 */
#include "platform/testing/WindowTexts.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/forms/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTreeView>

namespace {

QString Name(const QWidget *w)
{
    // Gives, for example, "QPushButton okButton", or only the class name when the object has no
    // name.
    const QString name = w->objectName().isEmpty() ? QString() : u' ' + w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + name;
}

// The text a control shows (for a box or list, its widest item), to name the cut.
QString TextOf(const QWidget *w)
{
    if (const QString shown = ShownText(w); !shown.isEmpty())
        return shown;
    // Reached only when ShownText gives nothing: then the items of a combo box or list view are
    // measured.
    QStringList items;
    if (auto *combo = qobject_cast<const QComboBox *>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto *list = qobject_cast<const QListView *>(w)) {
        for (int row = 0; list->model() && row < list->model()->rowCount(list->rootIndex()); ++row)
            items << list->model()->index(row, list->modelColumn(), list->rootIndex()).data().toString();
    }
    QString widest;
    // Widths are measured in the control's own font; on a tie the earlier item is kept.
    for (const QString &item : items)
        if (w->fontMetrics().horizontalAdvance(item) > w->fontMetrics().horizontalAdvance(widest))
            widest = item;
    return widest;
}

QString Cut(const QWidget *w, const QString &text, int needs, int has, const char *unit = "px")
{
    // %5 appears twice, so the unit follows both numbers: "QLabel name: "Text" needs 120 px, has
    // 90 px".
    return QStringLiteral("%1: \"%2\" needs %3 %5, has %4 %5").arg(Name(w), text).arg(needs).arg(has).arg(QLatin1String(unit));
}

void CheckHeader(const QWidget *view, const QHeaderView *header, QStringList &cuts)
{
    // A hidden header shows no titles, so none of them can be cut.
    if (!header || header->isHidden())
        return;
    for (int i = 0; i < header->count(); ++i) {
        // A section of width 0 is a column kept closed until the user opens it, not a cut title.
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        // The header's own size hint for the section is taken as the room its title needs.
        const int needs = header->sectionSizeHint(i);
        if (header->sectionSize(i) < needs)
            cuts << Cut(view, header->model()->headerData(i, header->orientation()).toString(), needs, header->sectionSize(i));
    }
}

// How far down a control's text line reaches, and how much of the control its window and
// parents leave in sight below its top (pixels, from the control's top).
struct Depth
{
    int needs = 0, has = 0;
};

Depth TextDepth(const QWidget *control)
{
    // A control lower than one text line counts only its own height: 14 px high with a 17 px font
    // gives 14.
    const int line = std::min(control->height(), control->fontMetrics().height());
    // A group box's title stands on its top edge; other texts stand in the middle of their control.
    const int needs = qobject_cast<const QGroupBox *>(control) ? line : (control->height() + line) / 2;
    int has = control->height();
    for (const QWidget *ancestor = control->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Each ancestor leaves its height less the control's offset within it: a control at y 280
        // in a parent 300 high has 20 px.
        has = std::min(has, ancestor->height() - control->mapTo(ancestor, QPoint(0, 0)).y());
        // The walk stops at the window, because the parents above it do not clip this window's
        // controls.
        if (ancestor->isWindow())
            break;
    }
    return {needs, has};
}

} // namespace

QStringList TextsCutIn(const QWidget *window)
{
    QStringList cuts;
    // A frameless window has no title bar whose text could be cut.
    if (!window->windowTitle().isEmpty() && !(window->windowFlags() & Qt::FramelessWindowHint)) {
        const int needs = TitleBarTextWidth(window, window->windowTitle()) - 2 * ReadSystemMetrics().SizeFrameWidth;
        if (window->width() < needs)
            cuts << Cut(window, window->windowTitle(), needs, window->width()) + QStringLiteral(" (title)");
    }
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        // Skips child windows, controls of other windows, controls that are not visible, and
        // controls lying wholly outside their parent's rectangle.
        if (control->isWindow() || control->window() != window || !control->isVisibleTo(window) ||
            !control->geometry().intersects(control->parentWidget()->rect()))
            continue;
        if (auto *tree = qobject_cast<const QTreeView *>(control))
            CheckHeader(tree, tree->isHeaderHidden() ? nullptr : tree->header(), cuts);
        if (auto *table = qobject_cast<const QTableView *>(control))
            CheckHeader(table, table->horizontalHeader(), cuts);
        // A wrapped label is checked only by height: its text may wrap to any width, so `continue`
        // skips the width and depth checks below.
        if (auto *label = qobject_cast<const QLabel *>(control); label && label->wordWrap() && !label->text().isEmpty()) {
            const int needs = label->heightForWidth(label->width());
            if (label->height() < needs)
                cuts << Cut(label, label->text(), needs, label->height(), "px high");
            continue;
        }
        const int needs = WidthForText(control);
        // A control with no positive text width has no text to fit.
        if (needs <= 0)
            continue;
        const int has = RoomForText(control);
        if (has < needs)
            cuts << Cut(control, TextOf(control), needs, has);
        // A window lower than its controls cuts the texts of the last rows.
        if (const Depth depth = TextDepth(control); depth.has < depth.needs)
            cuts << Cut(control, TextOf(control), depth.needs, depth.has, "px high");
    }
    return cuts;
}

QStringList WindowFaults(QWidget *window)
{
    QStringList faults = TextsCutIn(window);
    const QRect screen = window->screen()->availableGeometry(), frame = window->frameGeometry();
    // The frame is clipped to the screen's size first, so a window larger than the screen passes
    // when it starts at the screen's top-left corner.
    if (!screen.contains(QRect(frame.topLeft(), frame.size().boundedTo(screen.size()))))
        faults << QStringLiteral("off the screen at (%1, %2)").arg(frame.x()).arg(frame.y());
    return faults;
}

QStringList FaultsOfWindowsOpenedBy(const std::function<void()> &open,
                                    const std::function<QStringList(QWidget *)> &faults)
{
    // Visible top-level widgets only, so hidden windows before and after the action are not mixed
    // up with new ones.
    const auto shownWindows = [] {
        QList<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    };
    QStringList found;
    const auto check = [&](QWidget *window) {
        // The window's title names it in each line, or its object name when it has no title.
        const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
        for (const QString &fault : faults(window))
            found << name + QStringLiteral(": ") + fault;
    };
    const QList<QWidget *> before = shownWindows();
    int checked = 0;
    // Registered before `open`, so a modal dialog that `open` brings up is shown, let run events,
    // checked, counted and rejected inside the answer.
    AnswerNextModal([&](QDialog *dialog) {
        dialog->show();
        QApplication::processEvents();
        check(dialog);
        ++checked;
        dialog->reject();
    });
    open();
    QApplication::processEvents();
    // No modal dialog came: the modal answers are cleared, and each visible top-level window
    // absent from `before` is checked and then closed.
    if (checked == 0) {
        ClearModalAnswers();
        for (QWidget *window : shownWindows()) {
            if (before.contains(window))
                continue;
            check(window);
            ++checked;
            window->close();
        }
    }
    if (checked == 0)
        found << QStringLiteral("no window came up");
    return found;
}
