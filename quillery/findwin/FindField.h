// A find window's one-line field for any text: Enter does nothing, a paste
// takes at most 50 characters of the clipboard without its line breaks,
// Ctrl+Delete clears it, a double click selects the whole line.
#pragma once

#include <QLineEdit>

class FindField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int MaxPaste = 50;

    explicit FindField(QWidget *parent = nullptr);

    // Without a limit a paste keeps its whole length (the fragment find window's fields).
    void setPasteLimited(bool limited) { pasteLimited = limited; }

    // Pastes `text` (the clipboard's when empty) at the caret, or as the whole
    // text with `replaceAll`: line breaks removed, cut to 50 characters.
    void PasteIntoField(bool replaceAll, const QString &text = {});
    // Deletes the whole text, or only the selected part.
    void ClearField(bool selectionOnly);

signals:
    void contextMenuWanted(const QPoint &globalPos);
    void pressedDown(); // a mouse press in the field: the history lists close

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool pasteLimited = true;
};
