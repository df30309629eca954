// The binary list: the opening tag of every binary part of the open book; a
// click on a picture's entry decodes it into a temporary file and shows it in
// the image viewer.
#pragma once

#include <QWidget>

#include <functional>

class QListWidget;

namespace verexa {

class BinaryListWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryListWindow(QWidget *parent = nullptr);
    // Fills the list from BinaryPartsText and shows the window when there is an entry.
    void GetBinaryTags();
    // Shows the picture part with the id; a missing part is reported, a part that is no picture ignored.
    void ExtractAndShowImage(const QString &id);
    void TagListF_Click();

    QListWidget *TagListF = nullptr;
    QString selectedId;
    // The main window's message panel and its critical message box.
    std::function<void(const QString &)> showStatus;
    std::function<void(const QString &)> showCritical;

protected:
    void closeEvent(QCloseEvent *event) override;
};

BinaryListWindow *BinaryListF();
void UnloadBinaryListF();

} // namespace verexa
