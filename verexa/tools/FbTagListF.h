// The tag list window: DuredirBook tags (with attribute templates) kept in
// FbTagsList.dat and inserted into the source view at its selection.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace verexa {

class FbTagListWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FbTagListWindow(QWidget *parent = nullptr);

    QListWidget *TagListL = nullptr;
    QCheckBox *CloseTagsB = nullptr;
    QPushButton *InsertB = nullptr;
    QPushButton *AddB = nullptr;
    QPushButton *RemoveB = nullptr;
    QPushButton *DefaultB = nullptr;
    QPushButton *DoneB = nullptr;
    QLineEdit *AddTextT = nullptr;

    void InsertB_Click();
    void AddB_Click();
    void DefaultB_Click();
    void DoneB_Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    QStringList entries; // the list as the file or "default" gave it
};

// The one window, created on first use (owned by `owner`, so that it goes with it); it goes when it closes.
FbTagListWindow *FbTagListF(QWidget *owner = nullptr);

} // namespace verexa
