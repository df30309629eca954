// The element browser: lists the book's elements of one kind (titles, bold
// text, pictures not found, broken sentences...), goes to the element of the
// entry clicked, and re-formats the chosen elements in one command.
#pragma once

#include "quillery/elements/ElementCollecting.h"

#include <QWidget>

#include <functional>
#include <vector>

class HtmlView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

// What the browser needs of the main window.
struct ElementBrowserHooks
{
    std::function<HtmlView *()> book; // the book on view, null when none
    std::function<void()> bookChanged; // after a re-formatting changed the book
    std::function<void()> jumped; // after going to an element in reader mode
    std::function<void(QWidget *)> showGoodEnds; // the paragraph-end dialog, placed at the browser
};

class ElementBrowserWindow : public QWidget
{
    Q_OBJECT

public:
    ElementBrowserWindow(ElementBrowserHooks hooks, QWidget *owner);
    ~ElementBrowserWindow() override;

    QMenuBar *MenuBar;
    QComboBox *ElementTypeL;
    QPushButton *FindB;
    QCheckBox *AutoRefreshB;
    QListWidget *ElementsL;
    QGroupBox *Frame1;
    QComboBox *DoAsL;
    QPushButton *DoB;
    QGroupBox *Frame2;
    QLabel *TotalL;
    QLineEdit *TotalT;
    QLabel *SelectedL;
    QLineEdit *SelectedT;
    QLabel *ShortLenL;
    QLineEdit *ShortLenT;
    QLineEdit *UserTextTagT;

    // Collects the kind named in the kind box; without keepSelection the
    // remembered entry is forgotten.
    void GetElementsWithBrowser(bool keepSelection);
    void FindB_Click();
    void ElementTypeL_Click();
    // After a click in the list: the entry clicked is gone to and counted.
    void ElementsL_MouseUp();
    void ReformatSelectedElements();
    // The auto refresh of the book's edits: collects again and re-selects the
    // remembered entry (the last one when the list got shorter).
    void RefreshList();
    // Another book finished loading: the list and the remembered entry belong to
    // the book before, so both go; the next collection lists the new book.
    void BookLoaded();
    int ListIndex() const { return rememberedIndex; }
    const std::vector<BrowserEntry> &Entries() const { return entries; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceControls();
    void HideUserTextTag(bool hide);
    void UpdateElementCounts(bool clearOnly);
    int CountSelectedEntries() const;
    void KeepFirstSelectedEntry();
    void GoToListElement();
    void ReadShortLength();

    ElementBrowserHooks hooks;
    std::vector<BrowserEntry> entries;
    QString currentKind;
    int shortLength = 50;
    int widenedForTexts = 0; // pixels the window grew beyond its design for its texts
    int rememberedIndex = -1;
    bool listJustFilled = false;
};

// The one browser window, created and shown on first use, brought forward after.
ElementBrowserWindow *ElementBrowserF(const ElementBrowserHooks &hooks, QWidget *owner);
// The open browser, or null.
ElementBrowserWindow *OpenElementBrowser();
// Tells the open browser, if any, that another book finished loading.
void ElementBrowserBookLoaded();
// "find marks": the browser (opened when needed) lists the marks at once.
void FindMarksWithElementBrowser(const ElementBrowserHooks &hooks, QWidget *owner);
