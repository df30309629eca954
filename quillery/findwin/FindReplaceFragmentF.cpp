/*
 * Finds and replaces text inside an HTML fragment editor's document, in a tool window that exists
 * at most once through FragmentInstance. A search area cursor (AreaRangeFr) bounds every search,
 * and a search position cursor (SearchRangeFr) moves as matches are found or replaced, so
 * InitSearchAreaFr must run before any find. Find_TextFr selects a match and enables "replace";
 * Replace_TextFr then rewrites the editor's selection. Replace_AllFr runs forward in one undo
 * step, and while it runs the same button reads "stop" and sets a flag the loop checks. Found and
 * replaced counts go to the report label and are zeroed when a search ends.
 */
#include "quillery/findwin/FindReplaceFragmentF.h"

#include "platform/forms/SingleWindow.h"
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/findwin/FindControls.h"
#include "quillery/findwin/FindField.h"
#include "quillery/help/HelpForm.h"

#include "platform/sound/Sound.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

SingleWindow<FindReplaceFragmentWindow> FragmentInstance;

// Selections at most this many pixels wide count as a find text; wider ones become the search
// area.
constexpr int WideSelectionWidthPx = 500;
// During "replace all" the report label is repainted once per this many matches.
constexpr int FragmentReportEvery = 100;

} // namespace

FindReplaceFragmentWindow::FindReplaceFragmentWindow(QTextEdit *editor, QWidget *owner)
    : QWidget(owner, Qt::Tool)
    , editor(editor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" HTML Fragment Editor \"Find/Replace\""));
    buildControls();
    InitSearchAreaFr(false);
    // The editor's selection is read only after the delay, once the window is set up.
    QTimer::singleShot(100, this, [this] {
        TakeEditorSelectionFr();
        FindCB->setFocus();
    });
}

void FindReplaceFragmentWindow::buildControls()
{
    auto *findL = new QLabel(QStringLiteral("find"), this);
    auto *replaceL = new QLabel(QStringLiteral("replace"), this);
    FindCB = new FindField(this);
    ReplaceCB = new FindField(this);
    FindCB->setPasteLimited(false);
    ReplaceCB->setPasteLimited(false);
    // The window's own FindControls part is overwritten with the set MakeFindControls builds,
    // which is where the buttons and boxes used below come from.
    FindControls &c = *this;
    c = MakeFindControls(this, QStringLiteral("find"), QStringLiteral("replace"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(findL, 0, 0);
    grid->addWidget(FindCB, 0, 1, 1, 3);
    grid->addWidget(replaceL, 1, 0);
    grid->addWidget(ReplaceCB, 1, 1, 1, 3);
    grid->addWidget(c.searchOF, 2, 0, 3, 2);
    grid->addWidget(c.directionOF, 2, 2, 3, 1);
    grid->addWidget(c.frame1, 2, 3, 3, 1);
    grid->addWidget(FindB, 0, 4);
    grid->addWidget(ReplaceB, 1, 4);
    grid->addWidget(ReplaceAllB, 2, 4);
    grid->addWidget(UpdateB, 3, 4);
    grid->addWidget(HelpB, 4, 4);
    grid->addWidget(ReportL, 5, 0, 1, 5);
    grid->setColumnStretch(1, 1);

    connect(FindB, &QPushButton::clicked, this, &FindReplaceFragmentWindow::Find_TextFr);
    connect(ReplaceB, &QPushButton::clicked, this, [this] {
        Replace_TextFr();
        if (AutoFindNextB->isChecked())
            Find_TextFr();
        FindB->setFocus();
    });
    connect(ReplaceAllB, &QPushButton::clicked, this, [this] {
        // The button's text tells its role: SetIdleStateFr sets it to "stop" while a run is going,
        // so a second click only asks the loop to end.
        if (ReplaceAllB->text() == QLatin1String("replace all")) {
            StopRequestedFr = false;
            Replace_AllFr();
        } else {
            StopRequestedFr = true;
        }
    });
    connect(UpdateB, &QPushButton::clicked, this, [this] {
        InitSearchAreaFr(false);
        TakeEditorSelectionFr();
    });
    // Changing direction keeps a selection area and only moves the search start to its other end.
    connect(DownB, &QRadioButton::clicked, this, [this] { InitSearchAreaFr(true); });
    connect(UpB, &QRadioButton::clicked, this, [this] { InitSearchAreaFr(true); });
    connect(SelectionB, &QCheckBox::clicked, this, [this] { InitSearchAreaFr(false); });
    connect(HelpB, &QPushButton::clicked, this, [] {
        Show_CurrentHelp(QStringLiteral("LeafwrightFindReplaceHelpRus.htm"),
                         QStringLiteral("LeafwrightFindReplaceHelpEng.htm"),
                         QStringLiteral("Find/Replace \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
    });
    adjustSize();
    setFixedHeight(sizeHint().height());
    setMinimumWidth(FindB->geometry().right() + 8);
}

int FindReplaceFragmentWindow::selectionWidth(const QTextCursor &cursor) const
{
    if (!cursor.hasSelection())
        return 0;
    QTextCursor start = cursor;
    start.setPosition(cursor.selectionStart());
    QTextCursor end = cursor;
    end.setPosition(cursor.selectionEnd());
    const QRect a = editor->cursorRect(start);
    const QRect b = editor->cursorRect(end);
    // A selection over several lines spans the editor's width.
    return a.top() == b.top() ? std::max(1, b.left() - a.left()) : editor->viewport()->width();
}

QString FindReplaceFragmentWindow::countReport() const
{
    return QStringLiteral("Found: %1 Replaced: %2").arg(FoundCountFr).arg(ReplacedCountFr);
}

void FindReplaceFragmentWindow::ShowReportFr(const QString &text, bool reset, bool repaint)
{
    // On reset the given text is ignored and the label is cleared.
    if (reset) {
        FoundCountFr = 0;
        ReplacedCountFr = 0;
        ReportL->clear();
    } else {
        ReportL->setText(text);
    }
    // Forces painting at once, for calls made while a long replace loop holds the event loop.
    if (repaint)
        ReportL->repaint();
}

void FindReplaceFragmentWindow::SetIdleStateFr(bool idle)
{
    FindB->setEnabled(idle);
    // "replace" stays off in both states; only a new match turns it on.
    ReplaceB->setEnabled(false);
    ReplaceAllB->setText(idle ? QStringLiteral("replace all") : QStringLiteral("stop"));
    UpdateB->setEnabled(idle);
    (idle ? FindB : ReplaceAllB)->setFocus();
}

void FindReplaceFragmentWindow::InitSearchAreaFr(bool keepArea)
{
    ShowReportFr(QString(), true, false);
    StopRequestedFr = false;
    FindB->setEnabled(true);
    ReplaceB->setEnabled(false);
    const QTextCursor selection = editor->textCursor();
    const bool up = UpB->isChecked();
    // Kept only in selection mode, with a narrow selection and an area already made; then only the
    // search start moves.
    if (keepArea && SelectionB->isChecked() && selectionWidth(selection) <= WideSelectionWidthPx && !AreaRangeFr.isNull()) {
        SearchRangeFr = selection;
        SearchRangeFr.setPosition(up ? selection.selectionEnd() : selection.selectionStart());
        return;
    }
    AreaRangeFr = QTextCursor(editor->document());
    int start = selection.selectionStart();
    int end = selection.selectionEnd();
    // Without selection mode the area runs from the selection to the document's start (up) or end
    // (down). characterCount() includes the final paragraph separator, so for the text "abc" it is
    // 4 and the end is 3.
    if (!SelectionB->isChecked()) {
        if (up)
            start = 0;
        else
            end = editor->document()->characterCount() - 1;
    }
    AreaRangeFr.setPosition(start);
    AreaRangeFr.setPosition(end, QTextCursor::KeepAnchor);
    SearchRangeFr = QTextCursor(editor->document());
    // Up searches start at the area's end and down searches at its start.
    SearchRangeFr.setPosition(up ? end : start);
}

void FindReplaceFragmentWindow::TakeEditorSelectionFr()
{
    const QTextCursor selection = editor->textCursor();
    const int width = selectionWidth(selection);
    if (width <= 0)
        return;
    QString text = selection.selectedText();
    // A narrow selection under 51 characters becomes the find text, with the separators
    // selectedText() uses for line and paragraph breaks removed; anything else becomes the search
    // area.
    if (width <= WideSelectionWidthPx && text.size() < 51) {
        text.replace(QChar::ParagraphSeparator, QString());
        text.replace(QChar::LineSeparator, QString());
        FindCB->setText(text);
        return;
    }
    SelectionB->setChecked(true);
    InitSearchAreaFr(false);
}

void FindReplaceFragmentWindow::finishReport()
{
    Beep();
    MatchSelectedFr = false;
    ReplaceB->setEnabled(false);
    ShowReportFr(QStringLiteral("Search finished. ") + countReport(), false, false);
    // The label keeps the final counts while the counters restart.
    FoundCountFr = 0;
    ReplacedCountFr = 0;
}

void FindReplaceFragmentWindow::Find_TextFr()
{
    QString text = FindCB->text();
    if (text.isEmpty()) {
        finishReport();
        return;
    }
    ConvertUniNotation(text);
    // A text that converts to nothing ends the find without a report.
    if (text.isEmpty())
        return;
    const bool up = UpB->isChecked();
    QTextDocument::FindFlags flags;
    if (up)
        flags |= QTextDocument::FindBackward;
    if (WholeWordB->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (MatchCaseB->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    // An enabled "replace" means the last match is still selected, so the start moves past it: to
    // its end going down, its start going up, and the same match is not found twice.
    if (ReplaceB->isEnabled())
        SearchRangeFr.setPosition(up ? SearchRangeFr.selectionStart() : SearchRangeFr.selectionEnd());
    const QTextCursor found = editor->document()->find(text, SearchRangeFr, flags);
    // Only the far boundary is checked, since the search begins inside the area.
    const bool inside = !found.isNull()
        && (up ? found.selectionStart() >= AreaRangeFr.selectionStart() : found.selectionEnd() <= AreaRangeFr.selectionEnd());
    if (!inside) {
        finishReport();
        return;
    }
    SearchRangeFr = found;
    ++FoundCountFr;
    ShowReportFr(countReport(), false, false);
    editor->setTextCursor(found);
    MoveOffFoundFr(found);
    MatchSelectedFr = true;
    ReplaceB->setEnabled(true);
}

void FindReplaceFragmentWindow::Replace_TextFr()
{
    const QTextCursor selection = editor->textCursor();
    // If the user selected something else in the editor since the find, that selection is what
    // gets replaced.
    if (selection.selectionStart() != SearchRangeFr.selectionStart()
        || selection.selectionEnd() != SearchRangeFr.selectionEnd())
        SearchRangeFr = selection;
    QString replacement = ReplaceCB->text();
    ConvertUniNotation(replacement);
    const int start = SearchRangeFr.selectionStart();
    SearchRangeFr.insertText(replacement);
    if (!AutoFindNextB->isChecked()) {
        QTextCursor shown(editor->document());
        shown.setPosition(start);
        shown.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
        editor->setTextCursor(shown);
        MoveOffFoundFr(shown);
    }
    // insertText leaves the cursor behind the new text; going up, the next search starts before it
    // instead.
    if (UpB->isChecked())
        SearchRangeFr.setPosition(start);
    ReplaceB->setEnabled(false);
    ++ReplacedCountFr;
    ShowReportFr(countReport(), false, false);
    MatchSelectedFr = false;
}

void FindReplaceFragmentWindow::Replace_AllFr()
{
    QString text = FindCB->text();
    if (text.isEmpty()) {
        Beep();
        ShowReportFr(countReport(), false, true);
        FoundCountFr = 0;
        ReplacedCountFr = 0;
        MatchSelectedFr = false;
        StopRequestedFr = false;
        return;
    }
    SetIdleStateFr(false);
    QString replacement = ReplaceCB->text();
    ConvertUniNotation(text);
    ConvertUniNotation(replacement);
    if (!text.isEmpty()) {
        QTextDocument::FindFlags flags;
        if (WholeWordB->isChecked())
            flags |= QTextDocument::FindWholeWords;
        if (MatchCaseB->isChecked())
            flags |= QTextDocument::FindCaseSensitively;
        // A match already selected by Find is uncounted and searched again from its start, so the
        // run replaces it and counts it once.
        if (MatchSelectedFr) {
            --FoundCountFr;
            SearchRangeFr.setPosition(SearchRangeFr.selectionStart());
        }
        ShowReportFr(QStringLiteral("...replacing...wait, please..."), false, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        int runs = 0;
        int lastStart = -1;
        // The whole run is one step of the editor's undo.
        QTextCursor block(editor->document());
        block.beginEditBlock();
        for (;;) {
            // The loop searches forward only, whatever the direction boxes say.
            QTextCursor found = editor->document()->find(text, SearchRangeFr, flags);
            if (found.isNull())
                break;
            // A "stop" click is read after every match, so the run ends at the next one.
            QCoreApplication::processEvents();
            if (StopRequestedFr)
                break;
            // Without selection mode the run goes to the document's end.
            if (SelectionB->isChecked() && found.selectionEnd() > AreaRangeFr.selectionEnd())
                break;
            ++FoundCountFr;
            ++ReplacedCountFr;
            ++runs;
            if (FoundCountFr % FragmentReportEvery == 0)
                ShowReportFr(countReport(), false, true);
            lastStart = found.selectionStart();
            found.insertText(replacement);
            // Continuing behind the inserted text keeps the run from matching inside it: replacing
            // "a" with "aa" would otherwise never end.
            SearchRangeFr = found; // collapsed behind the inserted text
        }
        block.endEditBlock();
        QApplication::restoreOverrideCursor();
        Beep();
        // The last replacement is left selected and shown.
        if (runs > 0) {
            QTextCursor last(editor->document());
            last.setPosition(lastStart);
            last.setPosition(lastStart + int(replacement.size()), QTextCursor::KeepAnchor);
            editor->setTextCursor(last);
            MoveOffFoundFr(last);
        }
        ShowReportFr(countReport(), false, true);
        FoundCountFr = 0;
        ReplacedCountFr = 0;
    }
    MatchSelectedFr = false;
    StopRequestedFr = false;
    SetIdleStateFr(true);
}

void FindReplaceFragmentWindow::MoveOffFoundFr(const QTextCursor &range)
{
    if (!isVisible())
        return;
    QTextCursor start = range;
    start.setPosition(range.selectionStart());
    QTextCursor end = range;
    end.setPosition(range.selectionEnd());
    const QRect a = editor->cursorRect(start);
    const QRect b = editor->cursorRect(end);
    const QPoint origin = editor->viewport()->mapToGlobal(QPoint(0, 0));
    const QRect found = QRect(a.topLeft(), b.bottomRight()).normalized().translated(origin);
    const QRect window = frameGeometry();
    // Overlap test between the window frame and the found text's rectangle in screen coordinates,
    // with one pixel of margin.
    const bool covers = window.bottom() + 1 >= found.top() && window.top() - 1 <= found.bottom()
        && window.left() + 1 <= found.right() && window.right() - 1 >= found.left();
    if (!covers)
        return;
    // The window moves above the found text, or below it if that would put its top under 1. Found
    // top 300 and window height 200 give top 99; found top 150 gives -51, so the window goes under
    // the text.
    int top = found.top() - (window.height() + 1);
    if (top < 1)
        top = found.bottom() + 1;
    // Only the vertical position changes.
    move(x(), top);
}

void FindReplaceFragmentWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    CloseHelpForm();
    // The next opening makes a fresh window, also before this one is deleted.
    FragmentInstance.forget(this);
}

FindReplaceFragmentWindow *FindReplaceFragmentF(QTextEdit *editor, QWidget *owner)
{
    // Returns the open window if there is one, otherwise builds one for this editor and owner.
    return FragmentInstance.instance([&] { return new FindReplaceFragmentWindow(editor, owner); });
}

void CloseFragmentFindWindow()
{
    if (auto *window = FragmentInstance.existing())
        window->close();
}
