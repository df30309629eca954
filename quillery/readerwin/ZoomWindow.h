#pragma once

// The zoom window: the zoom step (1..4) of the mode on view. "apply" sets that
// mode's step only and brings the same line back after the re-layout;
// "default" resets the whole look of the mode.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;
class ReaderScreen;

class ZoomWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomWindow(ReaderScreen &screen, QWidget *parent = nullptr);

    QLineEdit *ZoomValT;
    QToolButton *downArrow;
    QToolButton *upArrow;
    QPushButton *ApplyB;
    QPushButton *DefaultB;

    void apply();
    void reset();
    void step(int direction);

protected:
    bool event(QEvent *event) override;

private:
    ReaderScreen &screen;
};
