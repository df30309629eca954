// An edit line above an always-open list: a click in the list puts the entry
// into the line and is the choice; typed text only fills the line.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

class SimpleComboBox : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleComboBox(QWidget *parent = nullptr, bool sorted = false);

    QLineEdit *edit = nullptr;
    QListWidget *list = nullptr;

    QString text() const;
    // Shows the text in the line and marks the entry that equals it, if any.
    void setText(const QString &text);
    void clear();
    void addItems(const QStringList &items);
    int count() const;
    // A click on the entry, as the user's.
    void clickItem(const QString &entry);

signals:
    void itemClicked(const QString &entry);
};
