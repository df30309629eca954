/*
 * A QLineEdit that changes some keys and mouse actions. Enter is swallowed, both paste shortcuts
 * go through PasteIntoField, and Ctrl+Delete clears the field. A double click selects the whole
 * text. A mouse press and a context-menu request are reported through signals, so the owning
 * window reacts to them.
 */
#include "quillery/findwin/FindField.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>

FindField::FindField(QWidget *parent)
    : QLineEdit(parent)
{
}

// Removes "\r\n" pairs first and then any lone CR or LF, so "a\r\nb" becomes "ab": line breaks are
// dropped, not turned into spaces.
void FindField::PasteIntoField(bool replaceAll, const QString &text)
{
    QString pasted = text.isEmpty() ? QGuiApplication::clipboard()->text() : text;
    pasted.remove(QStringLiteral("\r\n"));
    pasted.remove(u'\r');
    pasted.remove(u'\n');
    // With the limit on, a 70-character paste keeps its first 50 characters; insert() replaces any
    // selection at the caret.
    if (pasteLimited)
        pasted.truncate(MaxPaste);
    if (replaceAll)
        setText(pasted);
    else
        insert(pasted);
}

void FindField::ClearField(bool selectionOnly)
{
    if (selectionOnly)
        del();
    else
        clear();
}

void FindField::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Accepting Enter ends its handling here, so it neither triggers anything in the line edit nor
    // reaches the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
    } else if ((ctrl && event->key() == Qt::Key_V) || (shift && event->key() == Qt::Key_Insert)) {
        PasteIntoField(false);
        event->accept();
    } else if (ctrl && event->key() == Qt::Key_Delete) {
        ClearField(false);
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void FindField::mouseDoubleClickEvent(QMouseEvent *event)
{
    selectAll();
    event->accept();
}

void FindField::mousePressEvent(QMouseEvent *event)
{
    emit pressedDown();
    QLineEdit::mousePressEvent(event);
}

// No built-in menu is shown; the window receives the global position and shows its own.
void FindField::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuWanted(event->globalPos());
    event->accept();
}
