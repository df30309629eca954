// The book's contents: the titles of the book in a list; choosing one scrolls
// the book so that the title's line stands ReaderTopMargin below the top.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QWidget>

#include <functional>
#include <vector>

class HtmlView;
class QListWidget;

class BookContentsWindow : public QWidget
{
    Q_OBJECT

public:
    // `jumped` runs after each jump (reading progress, focus back to the book).
    BookContentsWindow(HtmlView &book, std::function<void()> jumped, QWidget *owner);

    QListWidget *ElementsL;

    void FillContentsList();
    void GoToChosenTitle();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitList();

    HtmlView &book;
    std::function<void()> jumped;
    std::vector<HtmlElement> TitleElements;
};

// The window on the book in `book`, created on first use.
BookContentsWindow *BookContentsF(HtmlView &book, const std::function<void()> &jumped, QWidget *owner);
