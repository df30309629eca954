/*
 * Keeps the toolbar's buttons as a vector of entries, each pairing the program's settings with the
 * QAction that shows them, in the same order as the actions on the bar, so a place in the vector
 * is a place on the bar. Every button is built by MakeAction, which makes the kind of item its
 * style needs, and then ApplyFields copies the settings onto that action and its button widget.
 * Connections find their button's place again by searching for the action when they fire, so
 * inserting or removing buttons leaves no stale place behind. Mouse events on the bar and on each
 * watched button widget are re-emitted in the bar's coordinates.
 */
#include "platform/forms/ToolbarControl.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>

QPixmap ImageList::Picture(int image) const
{
    // Numbers count from 1: image 3 gives Pictures.at(2), and 0 or a negative number gives a null
    // pixmap.
    if (image < 1 || image > Pictures.size())
        return {};
    return Pictures.at(image - 1);
}

ToolbarControl::ToolbarControl(const QString &name, QWidget *parent)
    : QToolBar(name, parent)
{
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool ToolbarControl::InsertButton(int index, const QString &key, const QString &caption, int style, int image)
{
    // An empty key never clashes, so any number of separators and placeholders may share it. A
    // taken non-empty key is refused before anything is built.
    if (index < 0 || index > ButtonCount() || (!key.isEmpty() && IndexOfKey(key) >= 0))
        return false;
    Entry entry;
    entry.fields.Key = key;
    entry.fields.Caption = caption;
    entry.fields.Style = style;
    entry.fields.Image = image;
    entry.action = MakeAction(entry.fields);
    // The new action goes before the one now at `index`; with `index` equal to the count, a null
    // `before` appends it.
    QAction *before = index < ButtonCount() ? buttons_[static_cast<size_t>(index)].action : nullptr;
    insertAction(before, entry.action);
    buttons_.insert(buttons_.begin() + index, entry);
    // Watching the button widget lets its mouse events reach eventFilter and be re-emitted.
    if (QWidget *widget = widgetForAction(entry.action))
        widget->installEventFilter(this);
    // Applied after insertion, so the bar has made the button widget whose style and popup mode
    // ApplyFields sets.
    ApplyFields(buttons_[static_cast<size_t>(index)]);
    return true;
}

QAction *ToolbarControl::MakeAction(const ToolbarButtonFields &fields)
{
    if (fields.Style == tbrPlaceholder) {
        auto *spacer = new QWidgetAction(this);
        auto *gap = new QWidget;
        // The gap starts 0 wide; ApplyFields sets its width from Width, and a negative Width
        // becomes 0.
        gap->setFixedSize(0, 1);
        spacer->setDefaultWidget(gap);
        return spacer;
    }
    auto *action = new QAction(this);
    if (fields.Style == tbrSeparator) {
        action->setSeparator(true);
        return action;
    }
    // Keeps Value in step with the user's clicks, so Button() reads back the pressed state.
    connect(action, &QAction::toggled, this, [this, action](bool checked) {
        const int index = IndexOfAction(action);
        if (index >= 0)
            buttons_[static_cast<size_t>(index)].fields.Value = checked ? 1 : 0;
    });
    connect(action, &QAction::triggered, this, [this, action] {
        const int index = IndexOfAction(action);
        if (index >= 0)
            emit ButtonClick(index);
    });
    return action;
}

void ToolbarControl::ApplyFields(Entry &entry)
{
    const ToolbarButtonFields &f = entry.fields;
    QAction *action = entry.action;
    action->setVisible(f.Visible);
    action->setEnabled(f.Enabled);
    action->setStatusTip(f.Description);
    if (f.Style == tbrPlaceholder) {
        if (auto *spacer = qobject_cast<QWidgetAction *>(action))
            spacer->defaultWidget()->setFixedWidth(qMax(0, f.Width));
        return;
    }
    if (f.Style == tbrSeparator)
        return;
    action->setText(f.Caption);
    action->setToolTip(f.ToolTipText);
    action->setCheckable(f.Style == tbrCheck || f.Style == tbrButtonGroup);
    // Value 1 checks only check and group buttons; a default button with Value 1 stays unchecked.
    action->setChecked(action->isCheckable() && f.Value == 1);
    action->setIcon(IconFor(f.Image));
    if (f.Style == tbrDropdown && f.ButtonMenus) {
        QMenu *menu = action->menu();
        if (!menu) {
            menu = new QMenu(this);
            action->setMenu(menu);
        }
        // The menu is rebuilt from ButtonMenus on every apply; clear deletes the entries the menu
        // made, and their connections with them.
        menu->clear();
        for (const ButtonMenuEntry &item : *f.ButtonMenus) {
            QAction *entryAction = menu->addAction(item.Text);
            entryAction->setObjectName(item.Key);
            entryAction->setEnabled(item.Enabled);
            entryAction->setVisible(item.Visible);
            const QString key = item.Key;
            // The key is copied into the handler, so a later change to the settings does not
            // change what an existing entry reports.
            connect(entryAction, &QAction::triggered, this, [this, action, key] {
                const int index = IndexOfAction(action);
                if (index >= 0)
                    emit ButtonMenuClick(index, key);
            });
        }
    }
    if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action))) {
        // A caption puts its text under the icon; an empty one shows the icon alone.
        button->setToolButtonStyle(f.Caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        if (f.Style == tbrDropdown)
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void ToolbarControl::RemoveButton(int index)
{
    if (index < 0 || index >= ButtonCount())
        return;
    QAction *action = buttons_[static_cast<size_t>(index)].action;
    // Erasing the entry first means IndexOfAction no longer finds the action while it is taken
    // down.
    buttons_.erase(buttons_.begin() + index);
    removeAction(action);
    // The menu's parent is the toolbar, not the action, so it is deleted here along with the
    // action.
    delete action->menu();
    delete action;
}

void ToolbarControl::ClearButtons()
{
    // Removing from the end shifts no other button's place.
    while (ButtonCount() > 0)
        RemoveButton(ButtonCount() - 1);
}

const ToolbarButtonFields &ToolbarControl::Button(int index) const
{
    // An out-of-range place reads as default settings, never as a failure.
    static const ToolbarButtonFields none;
    if (index < 0 || index >= ButtonCount())
        return none;
    return buttons_[static_cast<size_t>(index)].fields;
}

void ToolbarControl::SetButton(int index, const ToolbarButtonFields &fields)
{
    if (index < 0 || index >= ButtonCount())
        return;
    Entry &entry = buttons_[static_cast<size_t>(index)];
    // The style decides what kind of item shows the button; a changed one is made anew.
    if (fields.Style != entry.fields.Style
        && (fields.Style == tbrSeparator || fields.Style == tbrPlaceholder || entry.fields.Style == tbrSeparator
            || entry.fields.Style == tbrPlaceholder)) {
        QAction *old = entry.action;
        entry.action = MakeAction(fields);
        // The new item goes in before the old one, so the button keeps its place on the bar.
        insertAction(old, entry.action);
        removeAction(old);
        delete old->menu();
        delete old;
        if (QWidget *widget = widgetForAction(entry.action))
            widget->installEventFilter(this);
    }
    entry.fields = fields;
    ApplyFields(entry);
}

// An empty key finds the first button without a key, such as a separator.
int ToolbarControl::IndexOfKey(const QString &key) const
{
    for (int i = 0; i < ButtonCount(); ++i)
        if (buttons_[static_cast<size_t>(i)].fields.Key == key)
            return i;
    return -1;
}

QWidget *ToolbarControl::ButtonWidget(int index) const
{
    if (index < 0 || index >= ButtonCount())
        return nullptr;
    return widgetForAction(buttons_[static_cast<size_t>(index)].action);
}

int ToolbarControl::IndexOfAction(const QAction *action) const
{
    for (int i = 0; i < ButtonCount(); ++i)
        if (buttons_[static_cast<size_t>(i)].action == action)
            return i;
    return -1;
}

QIcon ToolbarControl::IconFor(int image) const
{
    // Without a normal list, no button gets a picture, even when a hot list is attached.
    if (!images_)
        return {};
    QIcon icon(images_->Picture(image));
    if (hotImages_) {
        const QPixmap hot = hotImages_->Picture(image);
        if (!hot.isNull())
            icon.addPixmap(hot, QIcon::Active);
    }
    return icon;
}

void ToolbarControl::ApplyIcons()
{
    // The icon size follows the first picture; with no list, or an empty one, the size is kept.
    if (images_ && !images_->Pictures.isEmpty())
        setIconSize(images_->Pictures.first().size());
    // The lists are held by pointer and read when icons are made, so a list changed later shows
    // only after the next attach or SetButton.
    for (Entry &entry : buttons_)
        if (entry.fields.Style != tbrSeparator && entry.fields.Style != tbrPlaceholder)
            entry.action->setIcon(IconFor(entry.fields.Image));
}

void ToolbarControl::SetImageList(const ImageList *images)
{
    images_ = images;
    ApplyIcons();
}

void ToolbarControl::SetHotImageList(const ImageList *images)
{
    hotImages_ = images;
    ApplyIcons();
}

void ToolbarControl::Refresh()
{
    // repaint draws at once, where update would wait for the event loop.
    repaint();
}

bool ToolbarControl::ForwardMouse(QWidget *source, QEvent *event)
{
    // Callers pass only mouse press, move and release events, so the cast holds.
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The position is relative to `source`; mapping it makes events from buttons and from the bar
    // comparable.
    const QPoint at = source->mapTo(this, mouse->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        emit MouseDown(mouse->button(), at);
        break;
    case QEvent::MouseMove:
        emit MouseMove(mouse->buttons(), at);
        break;
    case QEvent::MouseButtonRelease:
        emit MouseUp(mouse->button(), at);
        break;
    default:
        break;
    }
    return false;
}

bool ToolbarControl::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
        if (auto *widget = qobject_cast<QWidget *>(watched))
            ForwardMouse(widget, event);
    // The event is never consumed here: the button and QToolBar still get it.
    return QToolBar::eventFilter(watched, event);
}

void ToolbarControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QToolBar::mouseDoubleClickEvent(event);
    emit DblClick();
}

void ToolbarControl::mousePressEvent(QMouseEvent *event)
{
    QToolBar::mousePressEvent(event);
    ForwardMouse(this, event);
}

void ToolbarControl::mouseMoveEvent(QMouseEvent *event)
{
    QToolBar::mouseMoveEvent(event);
    ForwardMouse(this, event);
}

void ToolbarControl::mouseReleaseEvent(QMouseEvent *event)
{
    QToolBar::mouseReleaseEvent(event);
    ForwardMouse(this, event);
}

void ToolbarControl::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags carrying URLs are accepted here; all others are left to QToolBar's handling.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QToolBar::dragEnterEvent(event);
}

void ToolbarControl::dropEvent(QDropEvent *event)
{
    // The mime data belongs to the drop event, so a receiver reads it during the signal rather
    // than keeping the pointer.
    emit OLEDragDrop(event->mimeData());
    event->acceptProposedAction();
}
