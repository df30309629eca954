#pragma once

// A toolbar whose buttons are an ordered list with a key, a style and a picture
// number each: buttons are inserted at a place, removed and cleared, and every
// button keeps the settings a program gave it. Places are counted from 0 here.

#include <QList>
#include <QPixmap>
#include <QString>
#include <QToolBar>

#include <memory>
#include <vector>

class QMimeData;

// Pictures of a toolbar, numbered from 1 as the buttons name them.
struct ImageList
{
    QList<QPixmap> Pictures;
    // The picture with the number `image`; a null picture for 0 or a number past the end.
    QPixmap Picture(int image) const;
};

// One entry of a drop-down button's menu.
struct ButtonMenuEntry
{
    QString Key;
    QString Text;
    bool Enabled = true;
    bool Visible = true;
};
// A drop-down menu is shared by reference, as the button and its record both hold it.
using ButtonMenuList = std::shared_ptr<QList<ButtonMenuEntry>>;

enum ToolbarButtonStyle {
    tbrDefault = 0,
    tbrCheck = 1,
    tbrButtonGroup = 2,
    tbrSeparator = 3,
    tbrPlaceholder = 4,
    tbrDropdown = 5
};

// What one button carries.
struct ToolbarButtonFields
{
    int Style = tbrDefault;
    QString ToolTipText;
    QString Tag;
    QString Description;
    int Value = 0; // 1: pressed
    ButtonMenuList ButtonMenus; // empty when the button has no drop-down menu
    int Width = 0; // a placeholder's width in pixels
    bool Enabled = true;
    bool MixedState = false;
    QString Key; // empty for separators and placeholders
    QString Caption;
    int Image = 0; // picture number in the attached list, 0 for none
    bool Visible = true;
};

class ToolbarControl : public QToolBar
{
    Q_OBJECT

public:
    explicit ToolbarControl(const QString &name, QWidget *parent = nullptr);

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // Inserts a button before place `index` (ButtonCount appends). Fails, changing nothing, for a
    // place out of range or a key that another button already has.
    [[nodiscard]] bool InsertButton(int index, const QString &key, const QString &caption, int style, int image);
    void RemoveButton(int index);
    void ClearButtons();

    // The settings of the button at `index`; SetButton applies all of them.
    const ToolbarButtonFields &Button(int index) const;
    void SetButton(int index, const ToolbarButtonFields &fields);
    // The place of the button with `key`, -1 when none has it.
    int IndexOfKey(const QString &key) const;
    // The widget that shows the button at `index` (null for a hidden one).
    QWidget *ButtonWidget(int index) const;

    // Normal and hot pictures (hot: under the mouse pointer). Null detaches a list.
    void SetImageList(const ImageList *images);
    void SetHotImageList(const ImageList *images);
    const ImageList *Images() const { return images_; }
    const ImageList *HotImages() const { return hotImages_; }

    // Redraws the toolbar at once.
    void Refresh();

signals:
    void ButtonClick(int index);
    void ButtonMenuClick(int index, const QString &menuKey);
    // A double click on the toolbar's free surface.
    void DblClick();
    // Mouse events on the toolbar and its buttons, in the toolbar's coordinates.
    void MouseDown(Qt::MouseButton button, QPoint position);
    void MouseMove(Qt::MouseButtons buttons, QPoint position);
    void MouseUp(Qt::MouseButton button, QPoint position);
    void OLEDragDrop(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Entry
    {
        ToolbarButtonFields fields;
        QAction *action = nullptr;
    };
    QAction *MakeAction(const ToolbarButtonFields &fields);
    void ApplyFields(Entry &entry);
    QIcon IconFor(int image) const;
    void ApplyIcons();
    int IndexOfAction(const QAction *action) const;
    bool ForwardMouse(QWidget *source, QEvent *event);

    std::vector<Entry> buttons_;
    const ImageList *images_ = nullptr;
    const ImageList *hotImages_ = nullptr;
};
