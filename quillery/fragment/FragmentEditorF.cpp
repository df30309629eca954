/*
 * A top-level window that shows the book's selected fragment, or the whole body code, as a
 * coloured source listing in a SourceView, and writes the edited code back through the
 * FragmentCode functions. OpenHtmlCodeEditor goes through the SingleWindow holder. Form_Load
 * registers the window with InstallFragmentEditor, and closing or destroying it unregisters it.
 * ShowBookFragment and ShowWholeBookCode build a listing and set the pending report.
 * LoadEditorPage shows the listing, then posts that report and the jump to the first bad-tree
 * mark. An apply goes through ApplyEditorCode; TimerSel then selects where the code landed and may
 * refresh. FragmentRange keeps the book selection between refreshes, and AppliedRange keeps where
 * the last apply landed.
 */
#include "quillery/fragment/FragmentEditorF.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/help/HelpForm.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/TextFit.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/fragment/FragmentCode.h"
#include "quillery/fragment/SourceView.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTimer>

namespace {

const QColor ReportBlue(0, 0, 255);
const QColor ReportRed(255, 0, 0);
constexpr int IndentStep = 4;

// Callbacks set by InstallFragmentFindWindow; each one is tested before it is called, since either
// may be empty.
FragmentFindWindow findWindow;
SingleWindow<FragmentEditorWindow> editorInstance;

// The hourglass for the lifetime of one show.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // Copying is disabled so that each override cursor set is restored exactly once.
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

FragmentEditorWindow::FragmentEditorWindow(std::function<HtmlView *()> book)
    : QWidget(nullptr, Qt::Window), book(std::move(book))
{
    setObjectName(QStringLiteral("EditHtmlWbF"));
    setWindowTitle(QStringLiteral(" HTML Fragment Editor (Warning: FOR EXPERTS ONLY)"));
    resize(TwipsToPixelsX(6960), TwipsToPixelsY(5040));
    // The controls' twip sizes were made for a small face.
    QFont controls(QStringLiteral("DejaVu Sans"));
    controls.setPointSizeF(7.5);
    setFont(controls);

    HtmlEditor = new SourceView(this);
    // The editor fills the top area, and every control below it goes into BottomControls, which
    // resizeEvent shifts down as the window grows.
    MoveTw(HtmlEditor, 0, 0, 6945, 3705);
    const auto frame = [this](const QString &caption, int left, int top, int width, int height) {
        auto *box = new QGroupBox(caption, this);
        MoveTw(box, left, top, width, height);
        // Frames are lowered so that the buttons and boxes placed over them stay on top.
        box->lower();
        BottomControls << box;
        return box;
    };
    const auto button = [this](const QString &caption, int left, int top, int width, int height) {
        auto *b = new QPushButton(caption, this);
        MoveTw(b, left, top, width, height);
        BottomControls << b;
        return b;
    };
    const auto check = [this](const QString &caption, bool ticked, int left, int top, int width, int height) {
        auto *box = new QCheckBox(caption, this);
        box->setChecked(ticked);
        MoveTw(box, left, top, width, height);
        BottomControls << box;
        return box;
    };
    frame(QStringLiteral("actions"), 0, 3720, 1005, 975);
    ApplyB = button(QStringLiteral("apply"), 60, 3940, 885, 315);
    QFont bold = ApplyB->font();
    bold.setBold(true);
    ApplyB->setFont(bold);
    RefreshB = button(QStringLiteral("refresh"), 60, 4320, 885, 315);
    frame(QStringLiteral("fragment"), 1050, 3720, 1245, 975);
    CompleteFragmentB = check(QStringLiteral("complete"), true, 1110, 3940, 1035, 235);
    WholeCodeB = check(QStringLiteral("whole code"), false, 1110, 4170, 1155, 235);
    RefreshAfterApplyB = check(QStringLiteral("auto refresh"), true, 1110, 4410, 1155, 235);
    frame(QStringLiteral("tag tree"), 2340, 3720, 2745, 975);
    CheckTreeB = button(QStringLiteral("check"), 2400, 3940, 705, 315);
    ShowBadTagsB = button(QStringLiteral("show bad"), 3180, 3940, 1065, 315);
    ShowBadTagsB->setEnabled(false);
    ShowTreeB = check(QStringLiteral("show tree"), true, 2430, 4350, 1185, 235);
    MarkSpacesB = check(QStringLiteral("mark spaces"), true, 3840, 4350, 1215, 235);
    frame(QStringLiteral("options"), 5130, 3720, 855, 975);
    FindB = button(QStringLiteral("find"), 5190, 3945, 735, 315);
    FontB = button(QStringLiteral("font"), 5190, 4320, 735, 315);
    frame(QString(), 6030, 3720, 945, 975);
    HelpB = button(QStringLiteral("help"), 6120, 4050, 765, 375);
    QGroupBox *reportFrame = frame(QString(), 0, 4620, 6975, 435);
    ReportL = new QLineEdit(this);
    ReportL->setReadOnly(true);
    MoveTw(ReportL, 60, 4755, 6825, 255);
    BottomControls << ReportL;
    // The name lets resizeEvent find this frame and widen it together with ReportL.
    reportFrame->setObjectName(QStringLiteral("FrReport"));

    // A single-shot 100 ms delay between an apply and selecting where its code landed.
    TimerSel = new QTimer(this);
    TimerSel->setSingleShot(true);
    TimerSel->setInterval(100);
    connect(TimerSel, &QTimer::timeout, this, &FragmentEditorWindow::TimerSel_Tick);

    // After applying, the book's current selection becomes the new fragment range.
    connect(ApplyB, &QPushButton::clicked, this, [this] {
        FragmentRange = TextRange();
        ApplyEditorCode();
        CaptureBookSelection();
    });
    // A refresh takes the book's live selection as the fragment (takeSelection true).
    connect(RefreshB, &QPushButton::clicked, this, [this] {
        FragmentRange = TextRange();
        ShowBookFragment(false, true, true);
    });
    for (QCheckBox *box : {CompleteFragmentB, WholeCodeB})
        connect(box, &QCheckBox::clicked, this, [this] { ShowBookFragment(false, true, false); });
    connect(CheckTreeB, &QPushButton::clicked, this, [this] { RebuildSourceView(true); });
    for (QCheckBox *box : {ShowTreeB, MarkSpacesB})
        connect(box, &QCheckBox::clicked, this, [this] { RebuildSourceView(false); });
    connect(ShowBadTagsB, &QPushButton::clicked, this, [this] { GoToBadTreeMark(false); });
    connect(FindB, &QPushButton::clicked, this, [this] {
        if (findWindow.show)
            findWindow.show(this, HtmlEditor);
    });
    connect(FontB, &QPushButton::clicked, this, &FragmentEditorWindow::ChooseViewerFont);
    connect(HelpB, &QPushButton::clicked, this, [] {
        Show_CurrentHelp(QStringLiteral("LeafwrightFragmentEditorHelpRus.htm"), QStringLiteral("LeafwrightFragmentEditorHelpEng.htm"),
                         QStringLiteral("HTML Fragment Editor \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
    });
    ApplyViewerFont();
    FitControlsToText(this);
}

FragmentEditorWindow::~FragmentEditorWindow()
{
    // The window is deleted on close, so it is unregistered here as well as in closeEvent.
    InstallFragmentEditor(nullptr);
}

QTextDocument *FragmentEditorWindow::FileDoc2fr() const
{
    return HtmlEditor->document();
}

void FragmentEditorWindow::ShowHtmlCodeInEditorWb()
{
    // Once loaded, a later call only reloads the fragment into the visible window.
    if (loaded) {
        ShowBookFragment(false, true, false);
        return;
    }
    Form_Load();
    show();
    raise();
}

void FragmentEditorWindow::Form_Load()
{
    loaded = true;
    InstallFragmentEditor(this);
    // The first resize after placement only records the size, so placing the window does not shift
    // its controls. The initial size also becomes the minimum.
    SkipNextResize = true;
    lastSize = size();
    setMinimumSize(size());
    PlaceAtLowerLeft(this);
    HtmlEditor->ShowNothing();
    // After 100 ms, the book selection is captured and shown with checkSelection set, so an empty
    // selection only writes a report.
    QTimer::singleShot(100, this, [this] {
        CaptureBookSelection();
        ShowBookFragment(true, true, false);
    });
}

void FragmentEditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (SkipNextResize) {
        SkipNextResize = false;
        lastSize = size();
        return;
    }
    // A minimized window leaves lastSize as it was, so restoring compares against the size from
    // before minimizing.
    if (isMinimized() || !lastSize.isValid())
        return;
    // For example, growing by 40 by 30 widens and heightens the editor by 40 and 30, moves each
    // bottom control down 30, and widens ReportL and FrReport by 40.
    const int dW = width() - lastSize.width();
    const int dH = height() - lastSize.height();
    HtmlEditor->resize(HtmlEditor->width() + dW, HtmlEditor->height() + dH);
    for (QWidget *control : std::as_const(BottomControls)) {
        control->move(control->x(), control->y() + dH);
        if (control == ReportL || control->objectName() == QLatin1String("FrReport"))
            control->resize(control->width() + dW, control->height());
    }
    lastSize = size();
}

void FragmentEditorWindow::closeEvent(QCloseEvent *event)
{
    // Clearing `loaded` makes the next ShowHtmlCodeInEditorWb run Form_Load again.
    loaded = false;
    InstallFragmentEditor(nullptr);
    FragmentRange = TextRange();
    AppliedRange = TextRange();
    if (findWindow.unload)
        findWindow.unload();
    CloseHelpForm();
    event->accept();
}

void FragmentEditorWindow::MakeReportFe(const QString &text, bool clear, bool repaint, const QColor &colour)
{
    // The colour is set even when `clear` empties the text. repaint() paints at once, so progress
    // messages show during long synchronous work.
    QPalette palette = ReportL->palette();
    palette.setColor(QPalette::Text, colour);
    ReportL->setPalette(palette);
    ReportL->setText(clear ? QString() : text);
    if (repaint)
        ReportL->repaint();
}

SourceListing FragmentEditorWindow::Build(const QString &code)
{
    // Progress text from building the listing goes straight to the report in blue.
    return BuildColouredSourcePage(code, ShowTreeB->isChecked(), IndentStep,
                                   [this](const QString &text) { MakeReportFe(text, false, true, ReportBlue); });
}

// Shows the listing (none for an empty view); the pending report follows once the view is filled.
void FragmentEditorWindow::LoadEditorPage(bool resetRange, const SourceListing *listing)
{
    MakeReportFe(QStringLiteral("...loading document...wait, please..."), false, true, ReportBlue);
    if (resetRange)
        FragmentRange = TextRange();
    HtmlEditor->SetMarkSpaces(MarkSpacesB->isChecked());
    if (listing) {
        HtmlEditor->ShowListing(*listing, ShowTreeB->isChecked());
    } else {
        FragmentCode.clear();
        HtmlEditor->ShowNothing();
    }
    // Queued, so the pending report replaces the loading message only after the view is filled. It
    // then jumps to the first bad-tree mark, if there is one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!PendingReportText.isEmpty())
                MakeReportFe(PendingReportText, false, true, PendingReportColor);
            GoToBadTreeMark(true);
        },
        Qt::QueuedConnection);
}

void FragmentEditorWindow::CaptureBookSelection()
{
    FragmentRange = TextRange();
    HtmlView *view = book ? book() : nullptr;
    if (!view)
        return;
    TextRange range = selectionOf(view->document()).createRange();
    // Only a non-empty selection is kept; otherwise FragmentRange stays null, and later refreshes
    // use the live selection.
    if (!range.isNull() && !range.isCollapsed())
        FragmentRange = range;
}

void FragmentEditorWindow::ShowBookFragment(bool checkSelection, bool focusBook, bool takeSelection)
{
    PendingReportText.clear();
    PendingReportColor = ReportBlue;
    if (WholeCodeB->isChecked()) {
        ShowWholeBookCode();
        return;
    }
    FragmentHasTable = false;
    const BusyPointer busy;
    HtmlView *view = book ? book() : nullptr;
    const auto showEmpty = [this] {
        LoadEditorPage(true, nullptr);
        PendingReportText = QStringLiteral("empty fragment");
    };
    if (!view) {
        showEmpty();
        return;
    }
    const EditingContext context = EditingContextOf(*view);
    TextRange range = context.selection.createRange();
    // With checkSelection, an empty selection leaves the editor as it was and only writes a
    // report.
    if (checkSelection) {
        if (range.isNull() || range.isCollapsed()) {
            FragmentCode.clear();
            MakeReportFe(QStringLiteral("nothing selected: empty fragment"), false, true, ReportBlue);
            return;
        }
    } else if (context.selection.type() == QLatin1String("None")) {
        showEmpty();
        return;
    }
    MakeReportFe(QStringLiteral("...getting book fragment..."), false, true, ReportBlue);
    // With takeSelection, the live range is stored. Otherwise a stored range is selected again in
    // the book, so a refresh shows the same stretch.
    if (takeSelection) {
        FragmentRange = range.duplicate();
    } else if (!FragmentRange.isNull()) {
        range = FragmentRange.duplicate();
        range.select();
    }
    // The limit is tested on the selection's text length, not on the code length.
    if (range.text().size() > FragmentSizeLimit) {
        const QString tooBig = QStringLiteral("cannot show the chosen fragment: it is too big");
        PendingReportText = tooBig;
        PendingReportColor = ReportRed;
        LoadEditorPage(true, nullptr);
        MyMsgBox(RussianInterface ? QStringLiteral("невозможно показать выбранный фрагмент: он слишком велик") : tooBig);
        return;
    }
    const QString code = SelectedFragmentCode(context, CompleteFragmentB->isChecked());
    if (code.isEmpty()) {
        showEmpty();
        return;
    }
    MakeReportFe(ShowTreeB->isChecked() ? QStringLiteral("...preparing tree view...")
                                        : QStringLiteral("...preparing fragment view..."),
                 false, true, ReportBlue);
    // Any tag starting with T (for example <TD or <TITLE) sets this flag, and the next apply then
    // takes the single-table path.
    FragmentHasTable = code.contains(QLatin1String("<T"), Qt::CaseInsensitive);
    FragmentCode = code;
    const SourceListing listing = Build(code);
    if (listing.result == -1) {
        showEmpty();
        return;
    }
    PendingReportText =
        CompleteFragmentB->isChecked() ? QStringLiteral("complete fragment") : QStringLiteral("user fragment");
    // Result 2 appends the listing's message to the report in red; result -1 shows an empty view.
    if (listing.result == 2) {
        PendingReportText += QLatin1Char(' ') + listing.message;
        PendingReportColor = ReportRed;
    }
    LoadEditorPage(false, &listing);
    if (focusBook)
        QTimer::singleShot(100, this, &FragmentEditorWindow::FocusBook);
}

void FragmentEditorWindow::ShowWholeBookCode()
{
    const BusyPointer busy;
    MakeReportFe(QStringLiteral("...getting book code...wait, please..."), false, true, ReportBlue);
    HtmlView *view = book ? book() : nullptr;
    const QString code = view ? WholeBookCode(view->document()) : QString();
    if (!code.isEmpty()) {
        MakeReportFe(ShowTreeB->isChecked() ? QStringLiteral("...preparing tree view...")
                                            : QStringLiteral("...preparing code view..."),
                     false, true, ReportBlue);
        FragmentCode = code;
        const SourceListing listing = Build(code);
        if (listing.result != -1) {
            PendingReportText = QStringLiteral("whole code");
            if (listing.result == 2) {
                PendingReportText += QLatin1Char(' ') + listing.message;
                PendingReportColor = ReportRed;
            }
            LoadEditorPage(false, &listing);
            return;
        }
    }
    // Reached on a missing view, empty code or a -1 listing; all three show an empty view.
    PendingReportText = QStringLiteral("empty code");
    LoadEditorPage(true, nullptr);
}

void FragmentEditorWindow::ApplyEditorCode()
{
    HtmlView *view = book ? book() : nullptr;
    if (!view)
        return;
    const QString code = HtmlEditor->Code();
    if (WholeCodeB->isChecked()) {
        (void)ApplyWholeCode(view->document(), code);
        return;
    }
    if (ApplyFragmentCode(EditingContextOf(*view), code, FragmentHasTable, AppliedRange) ==
        FragmentApplied::NotSingleTable) {
        MyMsgBox(RussianInterface
                     ? QStringLiteral("Эта операция разрешена только для одной таблицы.\r\n"
                                      "Выберите таблицу двойным щелчком по её рамке")
                     : QStringLiteral("This operation is allowed for a single table only.\r\n"
                                      "Select a table by double click on its border to perform this operation"));
        return;
    }
    // The timer starts only when the code landed on a non-empty range.
    if (!AppliedRange.isNull())
        TimerSel->start();
}

void FragmentEditorWindow::TimerSel_Tick()
{
    // Selects the landed code. With auto refresh, that range becomes the fragment and is shown
    // again; otherwise the book just gets focus. AppliedRange is cleared either way.
    if (!AppliedRange.isNull()) {
        AppliedRange.select();
        if (RefreshAfterApplyB->isChecked()) {
            FragmentRange = AppliedRange.duplicate();
            ShowBookFragment(false, true, false);
        } else {
            FocusBook();
        }
    }
    AppliedRange = TextRange();
}

void FragmentEditorWindow::FocusBook()
{
    if (HtmlView *view = book ? book() : nullptr)
        DomWindow::of(view->document()).focus();
}

QString FragmentEditorWindow::GetEditorCode()
{
    // While the editor is unchanged, the code cached at the last load is returned without reading
    // the view.
    if (!HtmlEditor->IsDirty())
        return FragmentCode;
    const BusyPointer busy;
    MakeReportFe(QStringLiteral("...getting fragment from editor...wait, please..."), false, true, ReportBlue);
    FragmentCode = HtmlEditor->Code();
    return FragmentCode;
}

void FragmentEditorWindow::RebuildSourceView(bool checkTree)
{
    // The scroll position is saved just before loading, so GoToBadTreeMark can restore it when no
    // mark is found. `checkTree` also forces the tree view on.
    SavedScrollTop = -1;
    PendingReportText.clear();
    PendingReportColor = ReportBlue;
    const QString code = GetEditorCode();
    if (checkTree)
        ShowTreeB->setChecked(true);
    const bool tree = ShowTreeB->isChecked();
    MakeReportFe(tree ? QStringLiteral("...checking tag tree...") : QStringLiteral("...preparing fragment..."), false,
                 true, ReportBlue);
    FragmentCode = code;
    const SourceListing listing = Build(code);
    if (listing.result == -1) {
        PendingReportText = QStringLiteral("empty fragment");
        LoadEditorPage(true, nullptr);
        return;
    }
    if (!tree) {
        PendingReportText = QStringLiteral("done");
    } else if (listing.result == 2) {
        PendingReportText = listing.message;
        PendingReportColor = ReportRed;
    } else {
        PendingReportText = QStringLiteral("no tree errors found");
    }
    SavedScrollTop = HtmlEditor->verticalScrollBar()->value();
    RestoreScrollPending = true;
    LoadEditorPage(false, &listing);
}

void FragmentEditorWindow::GoToBadTreeMark(bool first)
{
    ShowBadTagsB->setEnabled(false);
    const int count = HtmlEditor->MarkCount();
    if (count == 0) {
        BadMarkIndex = -1;
        // The scroll position is restored only when no mark was found and a saved value of at
        // least 1 exists.
        if (RestoreScrollPending && SavedScrollTop >= 1)
            HtmlEditor->verticalScrollBar()->setValue(SavedScrollTop);
    } else {
        ShowBadTagsB->setEnabled(true);
        // Marks cycle in order. For example, with 3 marks and index 2 the next index wraps to 0; a
        // `first` call always starts at 0.
        BadMarkIndex = first || BadMarkIndex + 1 >= count ? 0 : BadMarkIndex + 1;
        HtmlEditor->SelectMark(BadMarkIndex);
    }
    SavedScrollTop = -1;
    RestoreScrollPending = false;
}

void FragmentEditorWindow::ChooseViewerFont()
{
    QFont current(FragmentEditorFontName);
    current.setPointSizeF(FragmentEditorFontSize > 0 ? FragmentEditorFontSize : 12);
    current.setBold(SwitchOn(FragmentEditorFontBold));
    QFontDialog dialog(current, this);
    dialog.setWindowTitle(QStringLiteral("Change viewer font"));
    dialog.setOption(QFontDialog::ScalableFonts);
    if (ShowModal(&dialog, this) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    FragmentEditorFontName = chosen.family();
    FragmentEditorFontSize = float(chosen.pointSizeF());
    // Bold is stored as -1 and plain as 0, which SwitchOn reads back.
    FragmentEditorFontBold = chosen.bold() ? -1 : 0;
    ApplyViewerFont();
}

void FragmentEditorWindow::ApplyViewerFont()
{
    // Without a stored name the font is Times New Roman, and without a positive stored size it is
    // 12 points.
    QFont font(FragmentEditorFontName.isEmpty() ? QStringLiteral("Times New Roman") : FragmentEditorFontName);
    font.setPointSizeF(FragmentEditorFontSize > 0 ? FragmentEditorFontSize : 12);
    font.setBold(SwitchOn(FragmentEditorFontBold));
    HtmlEditor->setFont(font);
}

void InstallFragmentFindWindow(FragmentFindWindow window)
{
    findWindow = std::move(window);
}

void OpenHtmlCodeEditor(const std::function<HtmlView *()> &book)
{
    // The factory builds a window that deletes itself on close. ShowHtmlCodeInEditorWb on the
    // returned window either loads it or refreshes its fragment.
    editorInstance
        .instance([&] {
            auto *window = new FragmentEditorWindow(book);
            window->setAttribute(Qt::WA_DeleteOnClose);
            return window;
        })
        ->ShowHtmlCodeInEditorWb();
}

FragmentEditorWindow *OpenFragmentEditor()
{
    return editorInstance.existing();
}
