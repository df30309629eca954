// The element properties viewer: Alt+click on the book (or an index typed or
// stepped to) shows the properties of that element; it changes nothing but
// the view's scroll position.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QWidget>

class HtmlView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class ElementPropertiesWindow : public QWidget
{
    Q_OBJECT

public:
    ElementPropertiesWindow(HtmlView &book, QWidget *owner);

    QLineEdit *TagT, *NumT, *IdT, *NameT;
    QLineEdit *LeftT, *TopT, *WidthT, *HeightT, *ScrollT;
    QLineEdit *xT, *yT, *ScrWidthT, *ScrHeightT, *TotalElT;
    QToolButton *UpB, *DownB; // the up-down arrows: previous and next index
    QPushButton *GoToElementB;
    QPlainTextEdit *OuterHtmlT;

    // The element at source index `index` (0 or more), else at the client point.
    void GetElementProperties(int x, int y, int index);
    void ClearElementProperties();
    void NumT_Enter();
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void GoToElementB_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StepTo(int index);

    HtmlView &book;
    HtmlElement CurrentElement;
    int TotalElements = 0;
    int CurrentIndex = 0;
};

// The window on `book`, created (at the screen's bottom-left corner) on first
// use and shown; null when no book is given.
ElementPropertiesWindow *ElementPropertiesF(HtmlView *book, QWidget *owner);
