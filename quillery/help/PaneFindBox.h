#pragma once

#include <QWidget>

class HtmlView;
class QLineEdit;

// A small find box over a browse-mode pane: Enter or "next" selects the next match after the current
// selection (from the top when there is none), wrapping once round the end; a miss says so in the box.
class PaneFindBox : public QWidget
{
    Q_OBJECT
public:
    explicit PaneFindBox(QWidget *parent);

    void setPane(HtmlView *pane) { pane_ = pane; }
    void open(); // shows the box with its text selected for typing
    bool findNext(); // true when a match was selected

    QLineEdit *text = nullptr;

private:
    HtmlView *pane_ = nullptr;
};
