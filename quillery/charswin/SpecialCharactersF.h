// The special-characters window: 25 quick buttons for quotation marks and
// common signs, a browser of Unicode characters (group, scroll bar, preview)
// and a code box whose codes are inserted. It never changes a document itself:
// every insertion goes to its target. The other programs' build has no
// Unicode browser and reads every code of the box as a UTF-16 unit.
#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class SpecialCharacterTarget;

class SpecialCharactersWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Variant { Book, SourceView };
    // `placeBeside`: the window opens at its right edge, kept on the screen (the book's variant only).
    SpecialCharactersWindow(SpecialCharacterTarget &target, Variant variant, QWidget *placeBeside = nullptr);

    QPushButton *QuickButton(const QString &name) const;
    QLabel *UniPrev = nullptr;
    QComboBox *SelLang = nullptr;
    QScrollBar *UniSc = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *AsciiCodeT = nullptr;
    QPushButton *InsertAsciiB = nullptr;
    QPushButton *PreviewB = nullptr;

    void SelLang_Choose(int index);
    void PreviewB_Click();
    void InsertAsciiB_Click();

private:
    void UniSc_Change(int value);

    SpecialCharacterTarget &target;
    QStringList UniGroupNames;
    QVector<int> UniGroupStarts;
};

// The book's window, one instance made on first use with `target`; closing it
// deletes it, and the next use builds and places it anew.
SpecialCharactersWindow &SpecialCharactersF(SpecialCharacterTarget &target, QWidget *placeBeside);
