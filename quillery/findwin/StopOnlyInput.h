// While a long run lets waiting events through, the user's input reaches only
// its stop button: keys, clicks, shortcuts, drops and input-method text meant
// for anything else are dropped, so the book cannot change under the run.
// Tab and Shift+Tab move the focus to the stop button, so the keyboard reaches it.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class StopOnlyInput : public QObject
{
public:
    explicit StopOnlyInput(QWidget *stopButton);
    ~StopOnlyInput() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> stop;
};
