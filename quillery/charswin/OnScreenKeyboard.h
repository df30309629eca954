// An on-screen keyboard: a frameless window with a drawn caption and a grid of
// keys, each inserting its character through the given routine. It never
// takes the keyboard focus, so typing goes on in the book while it is open;
// it is dragged by its caption or any uncovered part.
#pragma once

#include "quillery/charswin/KeyboardLayouts.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

class OnScreenKeyboard : public QWidget
{
    Q_OBJECT

public:
    using InsertCode = std::function<void(int code)>;
    OnScreenKeyboard(KeyboardKind kind, InsertCode insert, QWidget *owner = nullptr);

    const KeyboardLayout &layout() const { return keyboard; }
    QPushButton *key(int index) const { return keys.value(index); }
    QToolButton *closeButton() const { return ToolbarClose; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const KeyboardLayout &keyboard;
    InsertCode insertCode;
    QList<QPushButton *> keys;
    QToolButton *ToolbarClose = nullptr;
    bool Dragging = false;
    QPoint dragOffset; // the pressed point, from the window's top-left corner
};

// The keyboard's single instance, made on first use; closing deletes it and
// the next use builds it anew.
OnScreenKeyboard &KeyboardF(KeyboardKind kind, const OnScreenKeyboard::InsertCode &insert);
