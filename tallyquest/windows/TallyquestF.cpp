#include "tallyquest/windows/TallyquestF.h"

#include "tallyquest/engine/BookRow.h"
#include "tallyquest/engine/FolderWalk.h"
#include "tallyquest/engine/MenuEntry.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/engine/TallyquestSettings.h"
#include "tallyquest/windows/ResultListModel.h"
#include "tallyquest/windows/ResultListView.h"
#include "tallyquest/windows/SettingsF.h"
#include "quillery/core/FileOperations.h"
#include "quillery/windows/SmallServices.h"
#include "platform/forms/TextFit.h"
#include "platform/forms/FormGeometry.h"
#include "platform/process/EventPump.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QIcon>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

// The pictures live in this static library; a program that links it registers them before the first window.
static void InitTallyquestPictures()
{
    Q_INIT_RESOURCE(tallyquest);
}

namespace {

QPointer<TallyquestForm> &SearchWindowInstance()
{
    static QPointer<TallyquestForm> form;
    return form;
}

// Hands the walk's rows to the list and lets the window's events run once a folder. The rows and the count
// reach the screen at a folder turn, at most ten times a second: each batch makes the list lay out its rows.
class WindowWalkSink : public WalkSink
{
public:
    WindowWalkSink(ResultListModel &model, QLabel &status)
        : model(model)
        , status(status)
    {
        sinceShown.start();
    }
    void FolderTurn() override
    {
        if (sinceShown.elapsed() >= 100) {
            ShowRows();
            sinceShown.restart();
        }
        DoEvents();
    }
    void AddRow(BookRow &&row) override { model.AddPending(std::move(row)); }
    void ShowRows()
    {
        if (model.PendingCount() == 0)
            return;
        model.FlushPending();
        status.setText(QStringLiteral("found: ") + QString::number(model.Rows()));
    }

private:
    ResultListModel &model;
    QLabel &status;
    QElapsedTimer sinceShown;
};

template<typename T> T *Place(T *control, double left, double top, double width, double height)
{
    MoveTw(control, left, top, width, height);
    return control;
}

} // namespace

TallyquestForm *TallyquestF()
{
    if (!SearchWindowInstance()) {
        SearchWindowInstance() = new TallyquestForm;
        SearchWindowInstance()->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return SearchWindowInstance();
}

void UnloadTallyquestF()
{
    delete SearchWindowInstance().data();
}

TallyquestForm::TallyquestForm()
    : model(new ResultListModel(this))
{
    InitTallyquestPictures();
    BuildControls();
    LoadForm();
}

TallyquestForm::~TallyquestForm()
{
    UnhookEditCell();
}

void TallyquestForm::BuildControls()
{
    setWindowTitle(QStringLiteral(" Tallyquest"));
    // The layout is measured for the small dialog font the twips were laid out in.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setWindowIcon(QIcon(QStringLiteral(":/tallyquest/tallyquest.png")));
    // The controls below are placed in a client area of this size (the frame comes around it).
    resize(TwipsToPixelsX(7050), TwipsToPixelsY(4860));
    Label1 = Place(new QLabel(QStringLiteral("find what"), this), 30, 45, 795, 195);
    FindWhatB = Place(new QLineEdit(this), 840, 0, 6195, 315);
    Label2 = Place(new QLabel(QStringLiteral("search dirs"), this), 30, 375, 795, 195);
    DirToSearchB = Place(new QComboBox(this), 840, 330, 5835, 315);
    DirToSearchB->setEditable(true);
    PathB = Place(new QToolButton(this), 6690, 330, 345, 315);
    PathB->setIcon(QIcon(QStringLiteral(":/tallyquest/folder.png")));
    PathB->setToolTip(QStringLiteral("assign search parameters"));

    Frame1 = Place(new QGroupBox(QStringLiteral("sort by"), this), 30, 630, 2025, 585);
    SortedByL = Place(new QComboBox(Frame1), 60, 240, 825, 315);
    SortedByL->setEditable(true);
    SortAscendingB = Place(new QCheckBox(QStringLiteral("ascending"), Frame1), 930, 300, 1065, 195);
    Frame2 = Place(new QGroupBox(QStringLiteral("find in found"), this), 2070, 630, 4635, 585);
    FindNameB = Place(new QToolButton(Frame2), 60, 210, 315, 300);
    FindNameB->setIcon(QIcon(QStringLiteral(":/tallyquest/find.png")));
    FindNameT = Place(new QLineEdit(Frame2), 390, 210, 2775, 300);
    Text3 = Place(new QLabel(QStringLiteral("in"), Frame2), 3150, 250, 195, 225);
    Text3->setAlignment(Qt::AlignCenter);
    FindWhereL = Place(new QComboBox(Frame2), 3330, 210, 825, 315);
    FindWhereL->setEditable(true);

    auto *list = new ResultListView(this);
    FileListL = Place(list, 30, 1230, 5040, 2805);
    FileListL->setModel(model);
    EdCellT = new QLineEdit(this);
    EdCellT->setReadOnly(true);
    EdCellT->setFrame(false);
    const qint32 cyan = HexColorToRgb(QStringLiteral("00FFFF")); // red + 256 green + 65536 blue
    QPalette marker = EdCellT->palette();
    marker.setColor(QPalette::Base, QColor(cyan & 0xFF, (cyan >> 8) & 0xFF, (cyan >> 16) & 0xFF));
    marker.setColor(QPalette::Text, Qt::black);
    EdCellT->setPalette(marker);
    EdCellT->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    EdCellT->hide();

    FindB = Place(new QPushButton(QStringLiteral("find"), this), 30, 4080, 525, 345);
    StopB = Place(new QPushButton(QStringLiteral("stop"), this), 570, 4080, 525, 345);
    GoB = Place(new QPushButton(QStringLiteral("go"), this), 1110, 4080, 525, 325);
    ViewB = Place(new QPushButton(QStringLiteral("view"), this), 1650, 4080, 525, 325);
    DeleteB = Place(new QPushButton(QStringLiteral("delete"), this), 2280, 4080, 645, 325);
    AutoStartSearchB = Place(new QCheckBox(QStringLiteral("auto-start search"), this), 3000, 4110, 2250, 255);
    HelpB = Place(new QPushButton(QStringLiteral("help"), this), 5310, 4080, 555, 325);
    for (QPushButton *b : {FindB, StopB, GoB, ViewB, DeleteB})
        b->setEnabled(false);
    Status = Place(new QLabel(this), 0, 4455, 7050, 405);
    Status->setTextFormat(Qt::PlainText); // file names may hold "<p>"
    Status->setFrameShape(QFrame::Panel);
    Status->setFrameShadow(QFrame::Sunken);
    // The design was laid out for other fonts: every caption, box and button gets the room its text needs here
    // before the window takes its saved size (the later layout passes move and stretch from this one).
    FitToTexts();
    TimerStartSeach = MakeOneShotTimer(this, [this] { StartSearch(); });
    TimerStartSeach->setInterval(100);

    connect(FindB, &QPushButton::clicked, this, [this] {
        UnhookEditCell();
        StartSearch();
    });
    connect(FindWhatB, &QLineEdit::returnPressed, this, &TallyquestForm::StartSearch);
    connect(FindWhatB, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            FindB->setEnabled(false);
        else if (!DirToSearchB->currentText().isEmpty())
            FindB->setEnabled(true);
    });
    connect(DirToSearchB, &QComboBox::activated, this, &TallyquestForm::MakeSearchInText);
    connect(DirToSearchB->lineEdit(), &QLineEdit::editingFinished, this, &TallyquestForm::MakeSearchInText);
    connect(StopB, &QPushButton::clicked, this, [this] {
        StopSearch = true;
        StopB->setEnabled(false);
    });
    connect(AutoStartSearchB, &QCheckBox::clicked, this,
            [this] { AutoStartSearch = AutoStartSearchB->isChecked() ? 1 : 0; });
    connect(PathB, &QToolButton::clicked, this, [] { ShowSettingsF(); });
    connect(HelpB, &QPushButton::clicked, this, &TallyquestForm::OpenReadme);

    connect(FileListL, &QTreeView::pressed, this, [this](const QModelIndex &index) {
        CurrentListItem = index.row() + 1;
        IniFindLM(false);
        UpdateSelectedFile();
    });
    FileListL->viewport()->installEventFilter(this);
    FindWhatB->installEventFilter(this);
    EdCellT->installEventFilter(this);
    FindNameT->installEventFilter(this);
    connect(FindNameB, &QToolButton::clicked, this,
            [this] { FindText(LastFoundRow, FindState, LastFoundPos, false, false, true); });
    connect(FindNameT, &QLineEdit::returnPressed, this, [this] {
        if (!FindNameT->text().isEmpty())
            FindText(LastFoundRow, FindState, LastFoundPos, false, false, true);
    });
    connect(FindNameT, &QLineEdit::textEdited, this, [this] { IniFindLM(false); });
    connect(FindWhereL->lineEdit(), &QLineEdit::textEdited, this, [this] { IniFindLM(false); });
    connect(SortedByL, &QComboBox::activated, this, &TallyquestForm::SortResultList);
    connect(SortAscendingB, &QCheckBox::clicked, this, &TallyquestForm::SortResultList);
    connect(GoB, &QPushButton::clicked, this, &TallyquestForm::GoToFile);
    connect(ViewB, &QPushButton::clicked, this, &TallyquestForm::ViewFile);
    connect(DeleteB, &QPushButton::clicked, this, &TallyquestForm::DeleteSelectedFiles);
}

void TallyquestForm::FitToTexts()
{
    // The fit moves and widens what follows the window's right edge itself; the later passes go on from here.
    FitControlsToText(this);
    LastFormWidth = ScaleWidthTw(this);
    LastFormHeight = ScaleHeightTw(this);
}

void TallyquestForm::LoadForm()
{
    InitTallyquestGlobals();
    RestoreTallyquestSettings();
    ShowSettingsInControls();
    RegisterIeMenuEntry();
    BottomRowControls = {FindB, StopB, GoB, ViewB, DeleteB, AutoStartSearchB, HelpB};
    WidthStretchControls = {FindWhatB, DirToSearchB};
    LastFormWidth = ScaleWidthTw(this);
    LastFormHeight = ScaleHeightTw(this);
    ArrangeControls();
    BuildResultColumns();
    // The sort and search boxes know their entries now. Their room is taken at the design size, before the
    // saved size stretches the layout: taken from a stretched layout, it would widen the window at every start.
    FitToTexts();
    // The settings keep the client area; the window manager's frame comes around it.
    PlaceClientRectTw(this, {FormLeft, FormTop, FormWidth, FormHeight});
    ArrangeControls();
    if (SwitchOn(AutoStartSearch))
        TimerStartSeach->start();
}

void TallyquestForm::ShowSettingsInControls()
{
    AutoStartSearchB->setChecked(SwitchOn(AutoStartSearch));
    SortAscendingB->setChecked(SwitchOn(SortAscending));
    DirToSearchB->clear();
    DirToSearchB->setEditText(QString());
    for (int i = 1; i <= SearchFolderCount && i < SearchFolders.size(); ++i)
        if (SearchFolderChecked.value(i))
            DirToSearchB->addItem(SearchFolders[i]);
    if (SearchFolderCount > 0)
        MakeSearchInText();
}

void TallyquestForm::BuildResultColumns()
{
    QHeaderView *header = FileListL->header();
    for (int i = 0; i < BookCellCount; ++i) {
        const QString width = ResultColumnWidths().at(i);
        if (width != QLatin1String("auto"))
            header->resizeSection(i, TwipsToPixelsX(width.toDouble()));
    }
    // The stored width was measured for another font: the date column is never narrower than a date.
    const int dateMargin = 2 * (FileListL->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
    const int dateWidth = FileListL->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00 00:00")) + dateMargin;
    header->resizeSection(CellDate, qMax(header->sectionSize(CellDate), dateWidth));
    header->setSectionHidden(CellSortSize, true);
    header->setSectionHidden(CellSortSer, true);
    const QStringList visible = ResultColumnKeys().mid(0, 7);
    for (QComboBox *box : {SortedByL, FindWhereL}) {
        box->clear();
        box->addItems(visible);
        box->setEditText(QStringLiteral("author"));
        box->lineEdit()->setCursorPosition(0);
    }
}

void TallyquestForm::MakeSearchInText()
{
    QStringList entries;
    for (int i = 0; i < DirToSearchB->count(); ++i)
        entries << DirToSearchB->itemText(i);
    DirToSearchB->setEditText(entries.join(QStringLiteral("; ")).trimmed());
    if (DirToSearchB->currentText().isEmpty())
        FindB->setEnabled(false);
    else if (!FindWhatB->text().isEmpty())
        FindB->setEnabled(true);
}

void TallyquestForm::StartSearch()
{
    // A walk gives the events a turn at every folder; a second search started there would run inside it.
    if (running)
        return;
    running = true;
    SetScreenMousePointer(11);
    StopSearch = false;
    SelectedFilePath.clear();
    GoB->setEnabled(false);
    ViewB->setEnabled(false);
    StopB->setEnabled(true);
    DeleteB->setEnabled(false);
    CurrentFilePath.clear();
    Status->clear();
    model->Clear();
    CurrentListItem = 0; // the row it named is gone
    DoEvents();
    if (!FindWhatB->text().isEmpty() && DirToSearchB->count() > 0) {
        const QString pattern = MakeSearchPattern(FindWhatB->text());
        WindowWalkSink sink(*model, *Status);
        QStringList folders;
        for (int i = 0; i < DirToSearchB->count(); ++i) {
            QString folder = DirToSearchB->itemText(i);
            if (FolderExists(folder) || GetDriveTypeText(folder) != QLatin1String("Drive Doesn't Exist"))
                folders << folder;
        }
        SearchBooksInFolders(folders, pattern, sink);
        sink.ShowRows();
        Status->setText(QStringLiteral("found: ") + QString::number(model->Rows()));
        QApplication::beep();
        SortResultList();
    }
    StopB->setEnabled(false);
    SetScreenMousePointer(0);
    running = false;
    if (closeAfterRun)
        close();
}

// Sizes are measured on the client area, so the frame a window manager adds later moves nothing.
void TallyquestForm::ArrangeControls()
{
    if (isMinimized())
        return;
    const double px = TwipsPerPixelX, py = TwipsPerPixelY;
    const double frameW = WidthTw(this) - ScaleWidthTw(this), frameH = HeightTw(this) - ScaleHeightTw(this);
    setMinimumSize(TwipsToPixelsX(MinFormWidth - frameW), TwipsToPixelsY(MinFormHeight - frameH));
    const double width = ScaleWidthTw(this), height = ScaleHeightTw(this);
    MoveTw(Status, 0, height - HeightTw(Status), width, HeightTw(Status));
    const double dh = height - LastFormHeight;
    for (QWidget *w : BottomRowControls)
        MoveTw(w, LeftTw(w), TopTw(w) + dh);
    const double dw = width - LastFormWidth;
    for (QWidget *w : WidthStretchControls)
        ResizeTw(w, WidthTw(w) + dw, HeightTw(w));
    MoveTw(PathB, LeftTw(PathB) + dw, TopTw(PathB));
    ResizeTw(FileListL, width - 10 * px, TopTw(FindB) - TopTw(FileListL) - 2 * py);
    ResizeTw(Frame2, width - LeftTw(Frame2) - 8 * px, HeightTw(Frame2));
    const double frame = WidthTw(Frame2);
    MoveTw(FindWhereL, frame - WidthTw(FindWhereL) - 4 * px, TopTw(FindWhereL));
    MoveTw(Text3, LeftTw(FindWhereL) - WidthTw(Text3), TopTw(Text3)); // clear of the box's text
    ResizeTw(FindNameT, LeftTw(Text3) - LeftTw(FindNameT) - 2 * px, HeightTw(FindNameT));
    LastFormWidth = width;
    LastFormHeight = height;
}

void TallyquestForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!BottomRowControls.empty())
        ArrangeControls();
}

void TallyquestForm::ExitTallyquest()
{
    const ClientRectTwips client = ClientRectTw(this);
    SearchWindowPlace place;
    place.maximised = isMaximized();
    place.left = client.left;
    place.top = client.top;
    place.width = client.width;
    place.height = client.height;
    place.sortAscending = SortAscendingB->isChecked() ? 1 : 0;
    (void)SaveTallyquestSettings(place); // a failed write is reported there
}

void TallyquestForm::closeEvent(QCloseEvent *event)
{
    if (running) {
        // The run ends at its next folder; then the window saves and closes.
        StopSearch = true;
        closeAfterRun = true;
        event->ignore();
        return;
    }
    closeAfterRun = false;
    UnhookEditCell();
    ExitTallyquest();
    CloseSettingsWindows();
    event->accept();
    for (const std::function<void()> &closed : std::exchange(closedCallbacks, {}))
        closed();
}

void TallyquestForm::CloseAsUser(std::function<void()> closed)
{
    closedCallbacks.push_back(std::move(closed));
    close();
}
