// The in-line tag window: the tags that stay inside a line of the view and of
// the saved file. "done" and "default" replace the program's list at once.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace verexa {

class InLineTagsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit InLineTagsWindow(QWidget *parent = nullptr);

    QListWidget *InLineListL = nullptr;
    QPushButton *AddB = nullptr;
    QPushButton *RemoveB = nullptr;
    QPushButton *DefaultB = nullptr;
    QPushButton *DoneB = nullptr;
    QLineEdit *AddTextT = nullptr;

    void AddB_Click();
    void AddInLineTag();
    void SetDefaultInLineTags();
    void StoreInLineTags();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The one window, created on first use (owned by `owner`, so that it goes with it); it goes when it closes.
InLineTagsWindow *InLineTagsF(QWidget *owner = nullptr);

} // namespace verexa
