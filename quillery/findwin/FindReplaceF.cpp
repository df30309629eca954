/*
 * A single find/replace window that works on the HTML document of the view that the
 * TextRangeFindBook callbacks supply. It has three modes: find, replace, and regular-expression
 * replace in the HTML source. The search area lives in SearchTextRange. It is rebuilt from the
 * selection whenever the window gains or loses activation, and after each find it moves past the
 * match so that the next find goes on from there. The button caption "find next" marks that a
 * match is selected and may be replaced. Both combo histories are loaded from the global lists on
 * construction and stored back on close.
 */
#include "quillery/findwin/FindReplaceF.h"

#include "platform/forms/SingleWindow.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "platform/forms/ModalSeam.h"
#include "platform/sound/Sound.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Starts as one empty string, which the constructor skips, so the first window opens with empty
// lists.
QStringList FindComboHistory{QString()};
QStringList ReplaceComboHistory{QString()};

namespace {

// Holds at most the one open window; closeEvent forgets it, so the next FindReplaceF call builds a
// new one.
SingleWindow<FindReplaceTextWindow> g_window;

// A combo box whose list takes its typed text as the first entry when it drops down.
class HistoryComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // The box has NoInsert, so this is the only place its list grows: typed text that is not yet
    // an exact, case-sensitive item is put at the top, and the typed text is then set back into
    // the field after the insert.
    void showPopup() override
    {
        if (!currentText().isEmpty() && findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            const QString text = currentText();
            insertItem(0, text);
            setEditText(text);
        }
        QComboBox::showPopup();
    }
};

QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The list kept for the next opening: the box's items, or its text alone when the list is empty.
void StoreHistory(const QComboBox *box, QStringList &history)
{
    // An empty box with empty text leaves the stored history as it was.
    if (box->count() > 0)
        history = Items(box);
    else if (!box->currentText().isEmpty())
        history = {box->currentText()};
}

// Starts the second line of the two-line report; ReportF is given room for two lines.
const QString Finished = QStringLiteral("\nfound: ");

} // namespace

// WA_DeleteOnClose deletes the window after each close, and WA_QuitOnClose off keeps its closing
// from ending the application.
FindReplaceTextWindow::FindReplaceTextWindow(TextRangeFindBook book)
    : book(std::move(book))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();

    // Load: find mode with the replace row hidden, under the window's own caption.
    SwitchMode(Mode::Find);
    setWindowTitle(QStringLiteral(" Leafwright \"Find/Replace\""));
    if (HtmlDocument *doc = document()) {
        // The scroll position at opening is what "scroll back" returns to.
        ScrollTopAtOpen = doc->body().scrollTop();
        SearchTextRange = selectionRange();
    }
    // The first find retakes the selection as its search area, as it does after each deactivation.
    SearchRestartPending = true;
    for (const QString &item : FindComboHistory)
        if (!item.isEmpty())
            FindCB->addItem(item);
    for (const QString &item : ReplaceComboHistory)
        if (!item.isEmpty())
            ReplaceCB->addItem(item);
    // The field opens blank even when the history has entries; they stay in the drop-down list.
    FindCB->setEditText(QString());
    ReplaceCB->setEditText(QString());
}

void FindReplaceTextWindow::buildControls()
{
    const auto combo = [this] {
        auto *box = new HistoryComboBox(this);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFont(QFont(QStringLiteral("Times New Roman"), 10));
        box->setMinimumWidth(260);
        return box;
    };
    // The direction options are check boxes, not radio buttons, so DirectionClicked keeps exactly
    // one of them checked.
    const auto check = [](const char *caption, const char *tip, QWidget *parent) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
        if (tip)
            box->setToolTip(QString::fromLatin1(tip));
        return box;
    };
    auto *findL = new QLabel(QStringLiteral("find what"), this);
    FindCB = combo();
    ReplaceL = new QLabel(QStringLiteral("replace with"), this);
    ReplaceCB = combo();

    auto *searchOF = new QGroupBox(QStringLiteral("search options"), this);
    WholeWordB = check("whole word", nullptr, searchOF);
    MatchCaseB = check("match case", "differ between upper and lower case", searchOF);
    FindAsciB = check("find ASCII", "ASCI cods separated by spaces: 65 69 89", searchOF);
    auto *searchLayout = new QVBoxLayout(searchOF);
    for (QWidget *w : {WholeWordB, MatchCaseB, FindAsciB})
        searchLayout->addWidget(w);

    auto *directionOF = new QGroupBox(QStringLiteral("direction"), this);
    DownB = check("down", "search down", directionOF);
    DownB->setChecked(true);
    UpB = check("up", "search up", directionOF);
    AllB = check("all", "search whole text", directionOF);
    SelectedB = check("selected text", "search down", directionOF);
    SelectedB->hide();
    auto *directionLayout = new QGridLayout(directionOF);
    directionLayout->addWidget(DownB, 0, 0);
    directionLayout->addWidget(SelectedB, 0, 0); // in the place of "down", shown instead of the three
    directionLayout->addWidget(UpB, 1, 0);
    directionLayout->addWidget(AllB, 2, 0);

    auto *modesOF = new QGroupBox(QStringLiteral("mode"), this);
    // The mode radio buttons share a parent group box, so Qt keeps only one of them checked.
    FindModeB = new QRadioButton(QStringLiteral("find"), modesOF);
    FindModeB->setChecked(true);
    ReplaceModeB = new QRadioButton(QStringLiteral("replace"), modesOF);
    ReplaceHtmlModeB = new QRadioButton(QStringLiteral("html replace"), modesOF);
    auto *modesLayout = new QVBoxLayout(modesOF);
    for (QWidget *w : {FindModeB, ReplaceModeB, ReplaceHtmlModeB})
        modesLayout->addWidget(w);

    const auto button = [this](const char *caption) { return new QPushButton(QString::fromLatin1(caption), this); };
    FindB = button("find");
    ReplaceB = button("replace");
    ReplaceAllB = button("replace all");
    UndoAllB = button("undo");
    ScrollBackB = button("scroll back");
    HelpB = button("help");
    ReportF = new QLabel(this);
    ReportF->setTextFormat(Qt::PlainText);
    // Two text lines plus a margin, because every report has a second line that starts with
    // "\nfound: ".
    ReportF->setMinimumHeight(2 * fontMetrics().height() + 4);
    ReportF->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *grid = new QGridLayout(this);
    grid->addWidget(findL, 0, 0);
    grid->addWidget(FindCB, 0, 1, 1, 3);
    grid->addWidget(ReplaceL, 1, 0);
    grid->addWidget(ReplaceCB, 1, 1, 1, 3);
    grid->addWidget(searchOF, 2, 0, 1, 2);
    grid->addWidget(directionOF, 2, 2);
    grid->addWidget(modesOF, 2, 3);
    grid->addWidget(ReportF, 3, 0, 1, 4);
    // One column of buttons: each mode shows its own of them, in this order from the top.
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {FindB, ReplaceB, ReplaceAllB, UndoAllB})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ScrollBackB);
    buttons->addWidget(HelpB);
    grid->addLayout(buttons, 0, 4, 4, 1);
    grid->setColumnStretch(1, 1);

    // Changing the find text starts the report and both counts afresh.
    connect(FindCB, &QComboBox::editTextChanged, this, [this] {
        ReportF->clear();
        clearCounts();
    });
    connect(FindB, &QPushButton::clicked, this, &FindReplaceTextWindow::FindInTextRange);
    // ReplaceSelectedMatch does nothing unless a match found by the last find is still selected;
    // the find that follows selects the next match.
    connect(ReplaceB, &QPushButton::clicked, this, [this] {
        ReplaceSelectedMatch();
        FindInTextRange();
    });
    // The wait cursor stays on for the whole run because both replace functions work through the
    // document without returning to the event loop.
    connect(ReplaceAllB, &QPushButton::clicked, this, [this] {
        setCursor(Qt::WaitCursor);
        if (ReplaceHtmlModeB->isChecked())
            ReplaceRegExpInHtmlRange();
        else
            ReplaceAllInTextRange();
        unsetCursor();
    });
    // Undoes the last step of the document's undo stack; a replace-all run is grouped as one step.
    connect(UndoAllB, &QPushButton::clicked, this, [this] {
        if (HtmlDocument *doc = document())
            DocumentEditing::of(*doc).undoStack().undo();
        ReportF->clear();
        clearCounts();
    });
    connect(ScrollBackB, &QPushButton::clicked, this, [this] {
        if (HtmlDocument *doc = document())
            DomWindow::of(*doc).scrollTo(0, ScrollTopAtOpen);
        // Page alignment runs only when both callbacks are set and page scrolling is on.
        if (book.pageScrolling && book.pageScrolling() && book.alignToLines)
            book.alignToLines();
    });
    connect(HelpB, &QPushButton::clicked, this, [this] {
        if (book.showHelp)
            book.showHelp();
    });
    connect(FindModeB, &QRadioButton::clicked, this, [this] { SwitchMode(Mode::Find); });
    connect(ReplaceModeB, &QRadioButton::clicked, this, [this] { SwitchMode(Mode::Replace); });
    connect(ReplaceHtmlModeB, &QRadioButton::clicked, this, [this] { SwitchMode(Mode::HtmlReplace); });
    // Turning codes on forces match case; turning them off leaves match case as it is.
    connect(FindAsciB, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            MatchCaseB->setChecked(true);
    });
    // Character codes are matched exactly: "match case" stays on while they are.
    connect(MatchCaseB, &QCheckBox::clicked, this, [this] {
        if (FindAsciB->isChecked())
            MatchCaseB->setChecked(true);
    });
    // Each direction box passes itself, so DirectionClicked knows which one changed.
    for (QCheckBox *box : {DownB, UpB, AllB})
        connect(box, &QCheckBox::clicked, this, [this, box] { DirectionClicked(box); });
    // "selected text" cannot be unchecked by the user: a click that clears it sets it again.
    connect(SelectedB, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            SelectedB->setChecked(true);
    });
}

HtmlDocument *FindReplaceTextWindow::document() const
{
    // Null when the book has no view callback or it yields no view; every action checks for this
    // before touching the document.
    HtmlView *view = book.view ? book.view() : nullptr;
    return view ? &view->document() : nullptr;
}

TextRange FindReplaceTextWindow::bodyRange() const
{
    HtmlDocument *doc = document();
    // An empty TextRange when there is no document.
    return doc ? TextRange::create(*doc) : TextRange();
}

TextRange FindReplaceTextWindow::selectionRange() const
{
    HtmlDocument *doc = document();
    return doc ? selectionOf(*doc).createRange() : TextRange();
}

bool FindReplaceTextWindow::selectionIsText() const
{
    HtmlDocument *doc = document();
    return doc && selectionOf(*doc).type() == u"Text";
}

void FindReplaceTextWindow::clearCounts()
{
    FoundCounter = 0;
    ReplaceCounter = 0;
}

// captions is indexed by int(mode), so the Mode values must be 0, 1 and 2 in the order find,
// replace, html replace. HTML replace also counts as a replace mode for ReplaceTextMode. Find
// shows only "find"; replace adds "replace", "replace all" and "undo"; HTML replace hides "find",
// "whole word" and "find ASCII".
void FindReplaceTextWindow::SwitchMode(Mode mode)
{
    const bool replaceRow = mode != Mode::Find;
    FindTextMode = mode == Mode::Find;
    ReplaceTextMode = !FindTextMode;
    static const char *const captions[] = {"Leafwright \"Find text\"", "Leafwright \"Replace text\"",
                                           "Leafwright \"Replace regular expressions in html\""};
    setWindowTitle(QString::fromLatin1(captions[int(mode)]));
    FindB->setVisible(mode != Mode::HtmlReplace);
    ReplaceB->setVisible(mode == Mode::Replace);
    ReplaceAllB->setVisible(replaceRow);
    UndoAllB->setVisible(replaceRow);
    ReplaceL->setVisible(replaceRow);
    ReplaceCB->setVisible(replaceRow);
    WholeWordB->setVisible(mode != Mode::HtmlReplace);
    FindAsciB->setVisible(mode != Mode::HtmlReplace);
    ReportF->clear();
    clearCounts();
    // The window grows by the replace row and shrinks back without it.
    layout()->activate();
    setFixedHeight(sizeHint().height());
}

// Checking a box clears the other two; clearing the last checked box checks "down". For example,
// with "up" checked, a second click on "up" clears it and "down" comes back on.
void FindReplaceTextWindow::DirectionClicked(QCheckBox *box)
{
    if (box->isChecked())
        for (QCheckBox *other : {DownB, UpB, AllB})
            if (other != box)
                other->setChecked(false);
    if (!DownB->isChecked() && !UpB->isChecked() && !AllB->isChecked())
        DownB->setChecked(true);
    ReportF->clear();
}

// Runs on every activation change. A selection that holds text becomes the search area and shows
// "selected text" in place of the directions. Without a selection, the area is the whole body cut
// at the caret for down or up, or left whole for "all".
void FindReplaceTextWindow::UpdateSearchAreaFromSelection()
{
    HtmlDocument *doc = document();
    if (!doc)
        return;
    SelectionIsText = 0;
    const QString type = selectionOf(*doc).type();
    const auto showDirections = [this](bool show) {
        for (QCheckBox *box : {DownB, UpB, AllB})
            box->setVisible(show);
        SelectedB->setVisible(!show);
        SelectedB->setChecked(!show);
    };
    // Any selection other than "None" takes this branch; an empty selection range still shows the
    // three directions.
    if (type != u"None") {
        SearchTextRange = selectionRange();
        SelectionIsText = type == u"Text" ? 1 : 0;
        const bool holdsText = !SearchTextRange.isNull() && !SearchTextRange.text().isEmpty();
        showDirections(!holdsText);
        if (holdsText)
            SearchTextRange.select();
        return;
    }
    showDirections(true);
    SearchTextRange = bodyRange();
    if (DownB->isChecked()) {
        // The body range's start moves to the caret, so a downward search covers the caret to the
        // end; with "up", EndToEnd makes it cover the start up to the caret.
        SearchTextRange.setEndPoint(QStringLiteral("StartToStart"), selectionRange());
        // Down and up have already set the area, so the next find must not retake the selection;
        // with "all", the pending flag stays as it was.
        SearchRestartPending = false;
    } else if (UpB->isChecked()) {
        SearchTextRange.setEndPoint(QStringLiteral("EndToEnd"), selectionRange());
        SearchRestartPending = false;
    }
}

// After a find has selected a match, the next area starts after the match going down and ends
// before it going up, so the same match is not found again.
void FindReplaceTextWindow::ContinueSearchFromSelection(const QString &text)
{
    SearchTextRange = bodyRange();
    if (UpB->isChecked())
        SearchTextRange.setEndPoint(QStringLiteral("EndToStart"), selectionRange());
    else
        SearchTextRange.setEndPoint(QStringLiteral("StartToEnd"), selectionRange());
    if (text.isEmpty())
        FindB->setText(QStringLiteral("find next"));
}

void FindReplaceTextWindow::ShowAsciiError()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(" Leafwright: input ASCII error"),
                    QStringLiteral("not correct ASCII input format\n"
                                   "multiple ASCII codes have to be separated by single spaces\n"
                                   "every single ASCII code has to be >=0 and <=255\n"
                                   "example of the word \"error\" input code: 101 114 114 111 114"),
                    QMessageBox::Ok, this);
    // Placed 50 pixels below the window's top edge so that it does not cover the fields.
    box.move(frameGeometry().left(), frameGeometry().top() + 50);
    ShowModal(&box, this);
}

// Runs one find step. The direction count is 1 for down and -1 for up; the heads text is what the
// report says while searching and when finished. The first step after a restart may turn the
// selection into a bounded search area kept in SelectionWorkRange.
void FindReplaceTextWindow::FindInTextRange()
{
    HtmlDocument *doc = document();
    if (!doc)
        return;
    int count = 1;
    const auto heads = [this](const char *searching, const char *finished) {
        SearchingText = QString::fromLatin1(searching);
        FinishedText = QString::fromLatin1(finished);
    };
    if (AllB->isChecked()) {
        SearchInSelection = false;
        heads("...searching whole text...", "search of whole text is finished");
    } else {
        if (SearchRestartPending) {
            SearchRestartPending = false;
            SearchTextRange = selectionRange();
            // The search is bounded by the selection only when the selection range exists and
            // holds text.
            SearchInSelection = !SearchTextRange.isNull() && !SearchTextRange.text().isEmpty();
            if (SearchInSelection) {
                heads("...searching current selection...", "search of current selection is finished");
                SelectionWorkRange = selectionRange();
            }
        }
        if (UpB->isChecked()) {
            count = -1;
            if (!SearchInSelection)
                heads("...searching up from cursor...", "search up from cursor is finished");
        } else if (!SearchInSelection) {
            heads("...searching down from cursor...", "search down from cursor is finished");
        }
    }
    // Flag bits: 2 for whole word and 4 for match case, so both checked gives 6.
    int flags = (WholeWordB->isChecked() ? 2 : 0) + (MatchCaseB->isChecked() ? 4 : 0);
    QString text = FindCB->currentText();
    bool go = true;
    if (FindAsciB->isChecked()) {
        QString status;
        text = AsciiCodesToText(text, 32, true, status);
        // Any status other than "ok" shows the format message and runs no search; the report is
        // then left as it was.
        if (status != u"ok") {
            ShowAsciiError();
            go = false;
        }
        flags = 4; // codes are matched exactly, never as whole words
    }
    if (go && !text.isEmpty()) {
        LastFindSucceeded = SearchTextRange.findText(text, count, flags);
        bool outside = false;
        // A match at or past the end of the selection going down, or at or before its start going
        // up, means the selection is used up: the whole selection is reselected, a beep sounds,
        // and the step counts as a failed find.
        if (LastFindSucceeded && SearchInSelection) {
            outside = UpB->isChecked()
                ? SelectionWorkRange.compareEndPoints(QStringLiteral("StartToStart"), SearchTextRange) >= 0
                : SearchTextRange.compareEndPoints(QStringLiteral("EndToEnd"), SelectionWorkRange) >= 0;
            if (outside) {
                ReportPrefix = FinishedText + Finished;
                Beep();
                FindB->setText(QStringLiteral("find"));
                SelectionWorkRange.select();
                LastFindSucceeded = false;
            }
        }
        if (LastFindSucceeded) {
            // Compared after the scroll below, to tell the book when the view actually moved.
            const int scrollTopBefore = doc->body().scrollTop();
            SearchTextRange.select();
            if (book.pageScrolling && book.pageScrolling()) {
                // Puts the match one line step below the view's top: with scrollTop 1000,
                // offsetTop 300 and lineStep 20, the view scrolls to 1280.
                DomWindow::of(*doc).scrollTo(0, doc->body().scrollTop() + SearchTextRange.offsetTop()
                                                    - (book.lineStep ? book.lineStep() : 0));
                if (book.alignToLines)
                    book.alignToLines();
            } else {
                SearchTextRange.scrollIntoView(true);
            }
            ++FoundCounter;
            ReportPrefix = SearchingText + Finished;
            // The "find next" caption and a cleared NoMatchSelected are exactly what
            // ReplaceSelectedMatch checks before it replaces.
            if (ReplaceTextMode) {
                FindB->setText(QStringLiteral("find next"));
                NoMatchSelected = false;
            }
            if (doc->body().scrollTop() != scrollTopBefore && book.viewMoved)
                book.viewMoved(doc->body().scrollTop());
        } else if (!outside) {
            NoMatchSelected = true;
            ReportPrefix = FinishedText + Finished;
            Beep();
            FindB->setText(QStringLiteral("find"));
        }
        // Runs after hits and misses alike, so each step continues from the current selection.
        ContinueSearchFromSelection(QString());
        ReportF->setText(FindTextMode ? ReportPrefix + QString::number(FoundCounter)
                                      : ReportPrefix + QString::number(FoundCounter) + QStringLiteral(" replaced: ")
                                            + QString::number(ReplaceCounter));
    }
    // Any finished report, including one left from an earlier step, resets the button so that the
    // next click starts anew.
    if (ReportF->text().contains(u"is finished", Qt::CaseInsensitive))
        FindB->setText(QStringLiteral("find"));
}

void FindReplaceTextWindow::ReplaceSelectedMatch()
{
    // Replaces only a text selection that the last find made, while the button reads "find next".
    if (FindB->text() != u"find next" || NoMatchSelected || !selectionIsText())
        return;
    QString replacement = ReplaceCB->currentText();
    // A replacement that is not a valid code list is used as the typed text.
    if (FindAsciB->isChecked()) {
        QString status;
        const QString codes = AsciiCodesToText(replacement, 32, true, status);
        if (status == u"ok")
            replacement = codes;
    }
    selectionRange().setText(replacement);
    ++ReplaceCounter;
    ReportF->setText((LastFindSucceeded ? ReportPrefix : FinishedText + Finished) + QString::number(FoundCounter)
                     + QStringLiteral(" replaced: ") + QString::number(ReplaceCounter));
    // Set so that a second replace without a new find does nothing; the find that the replace
    // button runs next clears it again on a hit.
    NoMatchSelected = true;
    if (book.bookChanged)
        book.bookChanged();
}

// Replaces every match in one of three areas: from the match the last find selected onwards,
// inside the selected text, or the whole text as TakeWholeTextArea cuts it. The find text must be
// a valid code list when codes are on; the replacement falls back to the typed text.
void FindReplaceTextWindow::ReplaceAllInTextRange()
{
    HtmlDocument *doc = document();
    QString text = FindCB->currentText();
    QString replacement = ReplaceCB->currentText();
    bool go = doc != nullptr;
    if (go && FindAsciB->isChecked()) {
        QString status;
        text = AsciiCodesToText(text, 32, true, status);
        go = status == u"ok";
        const QString codes = AsciiCodesToText(replacement, 32, true, status);
        if (status == u"ok")
            replacement = codes;
    }
    bool inSelection = false;
    if (go && !text.isEmpty()) {
        int count = 1;
        const int flags = (WholeWordB->isChecked() ? 2 : 0) + (MatchCaseB->isChecked() ? 4 : 0);
        QString area;
        const bool selectedShown = !SelectedB->isHidden();
        if (FindB->text() == u"find next") {
            // Goes on from the occurrence a find run selected; the report names no area then.
            FindB->setText(QStringLiteral("find"));
            if (UpB->isChecked()) {
                count = -1;
                SearchTextRange = bodyRange();
                SearchTextRange.setEndPoint(QStringLiteral("EndToStart"), selectionRange());
            } else {
                // Going down, the range starts at the selected match, which is itself replaced,
                // and its end is extended to the end of the text; going up, the range ends where
                // the selected match starts.
                SearchTextRange = selectionRange();
                SearchTextRange.moveEnd(QStringLiteral("textedit"), 1);
            }
            // The run is bounded by SelectionWorkRange only when "selected text" is shown.
            inSelection = selectedShown;
        } else if (SelectionIsText == 1 && selectedShown) {
            SearchTextRange = selectionRange();
            SelectionWorkRange = selectionRange();
            inSelection = true;
            area = QStringLiteral("replacement area: selected text");
        } else {
            area = TakeWholeTextArea();
            count = UpB->isChecked() ? -1 : 1;
        }
        clearCounts();
        ReportF->setText(QStringLiteral("...searching..."));
        {
            // The whole run is one step of the book's undo, so "undo" takes it back at once.
            UndoGroup group(DocumentEditing::of(*doc).undoStack());
            while (SearchTextRange.findText(text, count, flags)) {
                // A match ending at or past the end of the selection stops the run, so text after
                // the selection is never replaced.
                if (inSelection && SearchTextRange.compareEndPoints(QStringLiteral("EndToEnd"), SelectionWorkRange) >= 0)
                    break;
                SearchTextRange.setText(replacement);
                ++FoundCounter;
                ShowReplaceReport(area);
                // Repainting at once shows the running count, since no events are processed until
                // the loop ends.
                ReportF->repaint();
                // Left behind the new text; going up, the next search starts before it instead, so a
                // replacement holding the find text is never found again.
                if (count < 0)
                    SearchTextRange.move(QStringLiteral("character"), -int(replacement.size()));
            }
        }
        // A beep tells that nothing was found; the report below still shows zero.
        if (FoundCounter == 0)
            Beep();
        ShowReplaceReport(area);
        if (FoundCounter > 0 && book.bookChanged)
            book.bookChanged();
    }
    // End: no selection is left, and its content is kept (emptied, never cleared).
    if (doc) {
        if (inSelection)
            SelectionWorkRange.select();
        else
            selectionOf(*doc).empty();
    }
    // Leaves the three directions visible and "selected text" hidden and cleared after every run.
    for (QCheckBox *box : {DownB, UpB, AllB})
        box->show();
    SelectedB->hide();
    SelectedB->setChecked(false);
}

// Replaces in the HTML source of SearchTextRange as the last activation or TakeWholeTextArea set
// it. Line breaks are normalized first. The result is pasted back only when at least one match was
// found, and both counts are set to that number.
void FindReplaceTextWindow::ReplaceRegExpInHtmlRange()
{
    HtmlDocument *doc = document();
    const QString pattern = FindCB->currentText();
    if (!doc || pattern.isEmpty())
        return;
    QString area;
    if (SelectionIsText == 1 && SelectedB->isChecked())
        area = QStringLiteral("replacement area: selected text"); // the selection's range as the activation took it
    else
        area = TakeWholeTextArea();
    clearCounts();
    ReportF->setText(QStringLiteral("...replacing regular expressions..."));
    QString source = SearchTextRange.htmlText();
    NormalizeLineBreaks(source, true);
    int found = 0;
    const QString result = RegExpReplace(source, pattern, ReplaceCB->currentText(), MatchCaseB->isChecked(), true,
                                         &found, false);
    FoundCounter = found;
    ReplaceCounter = found;
    if (found != 0) {
        SearchTextRange.pasteHTML(result);
        if (book.bookChanged)
            book.bookChanged();
    } else {
        Beep();
    }
    ShowReplaceReport(area);
}

// Sets SearchTextRange to the area of a whole-text run and returns the report's caption for it:
// from the caret to the end for down, from the start to the caret for up, or the whole body.
QString FindReplaceTextWindow::TakeWholeTextArea()
{
    SearchTextRange = bodyRange();
    if (DownB->isChecked()) {
        SearchTextRange.setEndPoint(QStringLiteral("StartToStart"), selectionRange());
        return QStringLiteral("replacement area: whole text down from cursor");
    }
    if (UpB->isChecked()) {
        SearchTextRange.setEndPoint(QStringLiteral("EndToEnd"), selectionRange());
        return QStringLiteral("replacement area: whole text up from cursor");
    }
    return QStringLiteral("replacement area: whole text");
}

// Both counts are the matches replaced: a replace-all replaces every one it finds.
void FindReplaceTextWindow::ShowReplaceReport(const QString &area)
{
    ReportF->setText(area + Finished + QString::number(FoundCounter) + QStringLiteral(" replaced: ")
                     + QString::number(FoundCounter));
}

// The search area is rebuilt on both activation and deactivation; losing focus also drops the
// "find next" state, so a replace needs a fresh find after the user has edited the document.
void FindReplaceTextWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    UpdateSearchAreaFromSelection();
    if (!isActiveWindow()) {
        SearchRestartPending = true;
        ReportF->clear();
        FindB->setText(QStringLiteral("find"));
    }
}

void FindReplaceTextWindow::StoreHistoryAndUnload()
{
    // Stores the lists as they are at closing, including text added when the list dropped down,
    // for the next window.
    StoreHistory(FindCB, FindComboHistory);
    StoreHistory(ReplaceCB, ReplaceComboHistory);
}

void FindReplaceTextWindow::closeEvent(QCloseEvent *event)
{
    if (book.pageScrolling && book.pageScrolling() && book.showPageCovers)
        book.showPageCovers();
    if (book.closeHelp)
        book.closeHelp();
    StoreHistoryAndUnload();
    QWidget::closeEvent(event);
    // Forgets the window after the base handling; WA_DeleteOnClose then deletes it.
    g_window.forget(this);
}

// Returns null, and opens nothing, when no window exists and the book reports itself empty. An
// existing window is shown, raised and activated again; the book argument is used only when a new
// window is built.
FindReplaceTextWindow *FindReplaceF(const TextRangeFindBook &book)
{
    if (!g_window.existing() && book.bookEmpty && book.bookEmpty())
        return nullptr;
    FindReplaceTextWindow *window = g_window.instance([&] { return new FindReplaceTextWindow(book); });
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Does nothing when no window is open; otherwise the close runs closeEvent, which stores the
// histories.
void CloseFindReplaceF()
{
    if (FindReplaceTextWindow *window = g_window.existing())
        window->close();
}
