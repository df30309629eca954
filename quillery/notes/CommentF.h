// The note pop-up: a small frameless window beside a note link that shows the
// note's text (or the notice of a broken link) while the pointer rests on the
// link. It closes 300 ms after the pointer left the link unless the pointer
// went onto the pop-up, and on a double click into it.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class HtmlElement;
class HtmlView;
class QTimer;

// Where the pop-up goes (twips): right of and below the link's box (screen
// twips), else left of or above it where it would reach the screen's edge,
// never left of one pixel or above one pixel.
QPointF NotePopupPosition(const QRectF &link, const QSizeF &popup, const QSizeF &screen, double twipsPerPixelX,
                          double twipsPerPixelY);

// The page the pop-up shows: `noteHtml` in the view's font on a light grey ground.
QString NotePopupPage(const QString &noteHtml, bool readerMode);

class CommentWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CommentWindow(QWidget *owner);

    HtmlView *DhCom;
    QTimer *TimerWaitUnload;

    // Shows the pop-up for `link` of the book in `book` with NotePopup().html.
    void ShowCommentWin(const HtmlElement &link, HtmlView &book);
    void TimerWaitUnload_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The pointer that leaves the book or the pop-up for elsewhere (another
    // window, the desktop) brings no move over the book: the wait starts then.
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartWaitAfterLeaving();
    QPointer<QWidget> bookViewport;
};

// The pop-up, created on first use; the open one or null; closed when open.
CommentWindow *CommentF(QWidget *owner);
CommentWindow *OpenCommentF();
void CloseCommentF();
