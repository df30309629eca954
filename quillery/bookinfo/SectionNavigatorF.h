// The section navigator: the book's section marks listed in document order,
// indented and coloured by level, with their counts; a double click goes to a
// mark, "remove" deletes the selected marks, "refresh" shows them all.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QWidget>

#include <functional>
#include <vector>

class HtmlDocument;

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

struct SectionNavigatorBook
{
    // The live document of the book on view, or null.
    std::function<HtmlDocument *()> document;
    // The main window's ShowSectionMarks ("show", "hide" or "remove"), which
    // rebuilds this list while the window is open.
    std::function<void(const QString &action)> showSectionMarks;
};

// The text of an entry and its level, from a mark's text ("‹section› level: 2").
struct SectionEntry
{
    QString label; // indentation and "<section>" or "</section>"
    QString level; // empty when the text names none
    QString colour;
};
SectionEntry SectionEntryOf(const QString &markText);

class SectionNavigatorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SectionNavigatorWindow(SectionNavigatorBook book, QWidget *owner);

    QTreeWidget *SectionsL = nullptr;
    QLineEdit *StSecT = nullptr;
    QLineEdit *EndSecT = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *RefreshB = nullptr;
    QPushButton *RemoveB = nullptr;
    QFrame *FrInf = nullptr;

    // Rebuilds the list and the two counts from the document.
    void MakeSectionsTree();
    // Deletes the marks of the selected entries, then rebuilds.
    void RemoveSelectedSections();
    // Selects the mark of entry `number` (from 1) and scrolls it to the middle of the view.
    void GoToSectionItem(int number);
    int ClickedSectionItem = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddSectionItem(const HtmlElement &mark);
    // The mark of entry `entry` (from 0) when it is still a section mark of the
    // book on view; otherwise the list is rebuilt and a null element comes back.
    HtmlElement markOf(int entry);

    SectionNavigatorBook book;
    std::vector<HtmlElement> listedMarks; // the mark of each entry, in list order
};

// True from the window's loading until it is closed.
inline bool SectionNavigatorOpen = false;
// The single instance, created (and loaded) on first use.
SectionNavigatorWindow &SectionNavigatorF(const SectionNavigatorBook &book, QWidget *owner);
// The open window, or null.
SectionNavigatorWindow *SectionNavigatorIfOpen();
