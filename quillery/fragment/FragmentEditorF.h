// The HTML fragment editor: the code of the book's selection, or of the whole
// book, in an editable listing (flat or as a checked tag tree), applied back
// into the book on "apply". It takes what it shows from the book view it is
// given and reports what it does on its report line.
#pragma once

#include "platform/web/TextRange.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/fragment/SourceListing.h"

#include <QColor>
#include <QWidget>

#include <functional>

class HtmlView;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QTimer;
class SourceView;

class FragmentEditorWindow : public QWidget, public EditHtmlWbF
{
    Q_OBJECT

public:
    // `book`: the book's view, or null while no book is loaded.
    explicit FragmentEditorWindow(std::function<HtmlView *()> book);
    ~FragmentEditorWindow() override;

    // Shows the window; when it is open already, shows the book's fragment anew.
    void ShowHtmlCodeInEditorWb();
    // The report line: blue for progress and results, red for errors.
    void MakeReportFe(const QString &text, bool clear, bool repaint, const QColor &colour);

    // The document the view edits, which the fragment find window searches.
    QTextDocument *FileDoc2fr() const;

    // The book's selection handed over by the main window (a null range for a caret).
    void SetBookSelectionRange(const TextRange &range) override { FragmentRange = range; }
    void ResetSecondValue() override { FragmentHasTable = false; }

    void ShowBookFragment(bool checkSelection, bool focusBook, bool takeSelection);
    void ShowWholeBookCode();
    void CaptureBookSelection();
    void ApplyEditorCode();
    void RebuildSourceView(bool checkTree);
    QString GetEditorCode();
    void GoToBadTreeMark(bool first);
    void ChooseViewerFont();

    TextRange FragmentRange;
    bool FragmentHasTable = false;
    QString FragmentCode;

    SourceView *HtmlEditor = nullptr;
    QPushButton *ApplyB = nullptr;
    QPushButton *RefreshB = nullptr;
    QCheckBox *CompleteFragmentB = nullptr;
    QCheckBox *WholeCodeB = nullptr;
    QCheckBox *RefreshAfterApplyB = nullptr;
    QPushButton *CheckTreeB = nullptr;
    QPushButton *ShowBadTagsB = nullptr;
    QCheckBox *ShowTreeB = nullptr;
    QCheckBox *MarkSpacesB = nullptr;
    QPushButton *FindB = nullptr;
    QPushButton *FontB = nullptr;
    QPushButton *HelpB = nullptr;
    QLineEdit *ReportL = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void LoadEditorPage(bool resetRange, const SourceListing *listing);
    SourceListing Build(const QString &code);
    void TimerSel_Tick();
    void FocusBook();
    void ApplyViewerFont();

    std::function<HtmlView *()> book;
    QList<QWidget *> BottomControls;
    QTimer *TimerSel = nullptr;
    TextRange AppliedRange;
    QString PendingReportText;
    QColor PendingReportColor;
    int BadMarkIndex = -1;
    int SavedScrollTop = -1;
    bool RestoreScrollPending = false;
    bool SkipNextResize = true;
    QSize lastSize;
    bool loaded = false;
};

// The fragment find window, when one is installed: shown owned by the editor over
// its code view, and closed with it.
struct FragmentFindWindow
{
    std::function<void(QWidget *owner, QTextEdit *view)> show;
    std::function<void()> unload;
};
void InstallFragmentFindWindow(FragmentFindWindow window);

// The editor's single instance, made on first use over the book view `book`
// gives; it shows itself, or refreshes what it shows when it is open.
void OpenHtmlCodeEditor(const std::function<HtmlView *()> &book);
// The open editor, or null.
FragmentEditorWindow *OpenFragmentEditor();
