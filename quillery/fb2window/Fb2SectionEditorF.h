// The section editor: lists the book's titles, lets the user give each a
// section level by shifting it right or left, checks the tree and writes it
// into the live book as section marks. One modeless instance without an owner
// (Fb2SectionEditorF()); it works on the main window's document while the user
// goes on editing, matching list items and titles by position only.
#pragma once

#include "platform/web/ElementCollection.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class HtmlDocument;
class QListWidget;
class QPushButton;
class QToolButton;

// True from the window's load to its closing.
inline bool Fb2SectionEditorOpen = false;

class Fb2SectionEditorWindow : public QWidget
{
    Q_OBJECT

public:
    // `book` gives the main window's live document, or null when none is shown.
    explicit Fb2SectionEditorWindow(std::function<HtmlDocument *()> book, QWidget *parent = nullptr);

    QListWidget *TitlesL = nullptr;
    QToolButton *RightB = nullptr, *LeftB = nullptr;
    QPushButton *SkipLevelsB = nullptr, *RemoveB = nullptr, *TestB = nullptr, *ApplyB = nullptr, *HelpB = nullptr;

    void Form_Load();
    // Rebuilds the list from the book (its section marks are deleted, every level back to 1).
    void Fb2SectionEditor_RefreshTitles();
    // Another book is about to be shown.
    void ClearTitles();
    // Titles taken out by "remove" become titles again (the list is not refreshed).
    void RestoreFormerTitles();

    void RightB_Click();
    void LeftB_Click();
    void SkipLevelsB_Click();
    void RemoveB_Click();
    void TestB_Click();
    void ApplyB_Click();
    // Selects the title in the book and scrolls it to the middle of the view.
    void TitlesL_DblClick();

    const QList<int> &levels() const { return TitleLevels; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend Fb2SectionEditorWindow &Fb2SectionEditorF(std::function<HtmlDocument *()> book);
    std::function<HtmlDocument *()> m_book;
    ElementCollection TitleElements;
    QStringList titleTexts; // the titles' texts without the level indent
    QList<int> TitleLevels;

    void fillFromTitles();
    void showLevels();
    bool shiftRefused() const;
    bool checkTree(bool report) const;
    void arrange();
};

// The single instance, made on first use; a given `book` replaces the one it had.
Fb2SectionEditorWindow &Fb2SectionEditorF(std::function<HtmlDocument *()> book = {});
bool Fb2SectionEditorExists();
