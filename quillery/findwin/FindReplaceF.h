// The text-range find and replace window: finds and replaces straight on the
// live book's text ranges, down, up, over the whole text or in the selection,
// by whole word, case or decimal character codes, and in its "html replace"
// mode rewrites an area's HTML source with a regular expression. It keeps a
// search state of its own beside the main find window; no menu opens it.
#pragma once

#include "platform/web/TextRange.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class HtmlDocument;
class HtmlView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

struct TextRangeFindBook
{
    std::function<HtmlView *()> view; // the book view, null while there is none
    // Whether the book is empty; the owner tells the user so itself.
    std::function<bool()> bookEmpty;
    // The program's own page scrolling is on: aligns the view to whole lines, or shows the page covers again.
    std::function<bool()> pageScrolling;
    std::function<void()> alignToLines;
    std::function<int()> lineStep; // pixels a found text is placed below the page's top
    std::function<void()> showPageCovers;
    // A find moved the view: the main window's scroll bar and saved position follow.
    std::function<void(int scrollTop)> viewMoved;
    std::function<void()> bookChanged;
    std::function<void()> showHelp;
    std::function<void()> closeHelp;
};

// The lists of both boxes, kept for the program run (the first entry of each starts empty).
extern QStringList FindComboHistory;
extern QStringList ReplaceComboHistory;

class FindReplaceTextWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FindReplaceTextWindow(TextRangeFindBook book);

    QComboBox *FindCB = nullptr;
    QComboBox *ReplaceCB = nullptr;
    QLabel *ReplaceL = nullptr;
    QCheckBox *WholeWordB = nullptr;
    QCheckBox *MatchCaseB = nullptr;
    QCheckBox *FindAsciB = nullptr;
    QCheckBox *DownB = nullptr;
    QCheckBox *UpB = nullptr;
    QCheckBox *AllB = nullptr;
    QCheckBox *SelectedB = nullptr;
    QRadioButton *FindModeB = nullptr;
    QRadioButton *ReplaceModeB = nullptr;
    QRadioButton *ReplaceHtmlModeB = nullptr;
    QPushButton *FindB = nullptr;
    QPushButton *UndoAllB = nullptr;
    QPushButton *ReplaceB = nullptr;
    QPushButton *ReplaceAllB = nullptr;
    QPushButton *ScrollBackB = nullptr;
    QPushButton *HelpB = nullptr;
    QLabel *ReportF = nullptr;

    void FindInTextRange();
    void ReplaceSelectedMatch();
    void ReplaceAllInTextRange();
    void ReplaceRegExpInHtmlRange();
    void UpdateSearchAreaFromSelection();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Mode { Find, Replace, HtmlReplace };
    void buildControls();
    void SwitchMode(Mode mode);
    void DirectionClicked(QCheckBox *box);
    void ContinueSearchFromSelection(const QString &text);
    // The area down or up from the cursor or the whole text, by the direction boxes; its report text.
    QString TakeWholeTextArea();
    void ShowReplaceReport(const QString &area);
    void StoreHistoryAndUnload();
    void ShowAsciiError();
    HtmlDocument *document() const;
    TextRange bodyRange() const;
    TextRange selectionRange() const;
    bool selectionIsText() const;
    void clearCounts();

    TextRangeFindBook book;
    int ScrollTopAtOpen = 0;
    int FoundCounter = 0;
    int ReplaceCounter = 0;
    bool FindTextMode = true;
    bool ReplaceTextMode = false;
    bool SearchRestartPending = true;
    bool SearchInSelection = false;
    int SelectionIsText = 0;
    bool NoMatchSelected = true;
    bool LastFindSucceeded = false;
    QString SearchingText;
    QString FinishedText;
    QString ReportPrefix;
    TextRange SearchTextRange;
    TextRange SelectionWorkRange;
};

// Opens the window (its one instance) unless the book is empty; null then.
FindReplaceTextWindow *FindReplaceF(const TextRangeFindBook &book);
void CloseFindReplaceF();
