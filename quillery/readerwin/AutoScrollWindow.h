#pragma once

// The small frameless settings window of automatic scrolling: the unit, its
// speed as a typed number and a spinner. Every change of the box stores the
// speed at once, so the running scroll takes it at its next tick. The window
// is dragged by its background and its edge strips.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class AutoScrollWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AutoScrollWindow(QWidget *parent = nullptr);

    QComboBox *ScrollTypeL;
    QLineEdit *AutoScrollSpeedT;
    QToolButton *downArrow;
    QToolButton *upArrow;

    // The spinner's arrows: the box's number (in the system's format) one step down or up.
    void SpeedStep(int direction);

    // Where the window stands the first time: at the bottom left of `area` (global coordinates).
    void placeAt(const QRect &area);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showUnitSpeed();
    void storeUnitSpeed();

    QString shownUnit;
    QLabel *strips[4];
    QPoint dragOffset;
    bool dragging = false;
};
