/*
 * Builds and runs the single window in which the user fills in a DuredirBook description page,
 * sets the options for making the file, and makes, checks and opens it. Controls are placed from
 * fixed design measures converted to pixels, then widened to the fonts in use. Option boxes write
 * their global Fb2 settings on release through eventFilter, while ReadFb2Options and
 * setOptionBoxes copy all of them at once between the boxes and those globals. Form_Load prepares
 * the window on each opening, RefreshFb2Window reloads it for another book, and closeEvent stores
 * the options and removes the work folders.
 */
#include "quillery/fb2window/Fb2F.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/fb2/Fb2DescriptionReader.h"
#include "quillery/fb2/Fb2DescriptionTools.h"
#include "quillery/fb2/Fb2FileText.h"
#include "quillery/fb2/Fb2Verexa.h"
#include "quillery/help/HelpForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Fb2F goes through instance(), while Fb2FExists only asks existing(), so a caller can test for
// the window without going through Fb2F.
SingleWindow<Fb2Window> instance;

// Rounds to the nearest pixel: with 15 per pixel, 6930 gives 462.
int px(double twips, double perPixel)
{
    return int(std::lround(twips / perPixel));
}

// Left and width use the horizontal scale; top and height use the vertical one.
void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left, TwipsPerPixelX), px(top, TwipsPerPixelY), px(width, TwipsPerPixelX),
                   px(height, TwipsPerPixelY));
}

QFont boldFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// T must take (caption, parent) in its constructor, as QLabel, QCheckBox and QPushButton do.
template <typename T>
T *control(QWidget *parent, const QString &caption, double left, double top, double width, double height)
{
    T *w = new T(caption, parent);
    place(w, left, top, width, height);
    return w;
}

QCheckBox *checkBox(QWidget *parent, const char *caption, double left, double top, double width, double height)
{
    return control<QCheckBox>(parent, QString::fromUtf8(caption), left, top, width, height);
}

QPushButton *button(QWidget *parent, const char *caption, double left, double top, double width, double height)
{
    return control<QPushButton>(parent, QString::fromUtf8(caption), left, top, width, height);
}

// The width at which a combo box's edit field shows its widest choice whole
// (with the line edit's own margins where it is editable).
int widthForChoices(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    const int margins = combo->isEditable() ? 8 : 0;
    // The combo's width minus its edit field's width is the frame and arrow; adding the widest
    // item and 8 for an editable field gives the width needed: 67 - 47 + 60 + 8 = 88.
    return combo->width() - field.width() + widest + margins;
}

// Settings keep their switches as 1 or 0 in qint16.
qint16 flagOf(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

Fb2Window &Fb2F()
{
    return *instance.instance();
}

bool Fb2FExists()
{
    return instance.existing() != nullptr;
}

Fb2Window::Fb2Window(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" make Duredir Book file"));
    setObjectName(QStringLiteral("Fb2F"));
    // The controls must exist, and rightColumn must be filled, before fitCaptionsToFonts measures
    // them; the window is sized only after both fitting passes.
    createControls();
    const int widened = fitCaptionsToFonts();
    connectControls();
    // The window takes the wider of two widths: the design width plus the right column's growth,
    // or the width the bottom row needs.
    resize(std::max(px(6930, TwipsPerPixelX) + widened, fitBottomButtonsToFonts()), px(8565, TwipsPerPixelY));
    // Kept as the minimum size that Form_Load restores on each opening.
    designedSize = size();
    // The design's gap between the right column's right edge and the window edge: 6930 - (5130 +
    // 1785) = 15.
    optionsRightMargin = 6930 - (5130 + 1785);
}

Fb2Window::~Fb2Window() = default;

void Fb2Window::createControls()
{
    // All positions below are design measures that place() converts to pixels.
    Label1 = control<QLabel>(this, QStringLiteral("Duredir Book Description"), 690, 0, 2115, 195);
    Label1->setFont(boldFont());
    Label1->setAlignment(Qt::AlignCenter);
    FB2Header = new HtmlView(this);
    FB2Header->setObjectName(QStringLiteral("FB2Header"));
    place(FB2Header, 30, 270, 5025, 7275);
    CoverBox = new CoverPictureBox(this);
    place(CoverBox, 5130, 0, 1785, 2805);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    place(Frame1, 5130, 2760, 1785, 3675);
    BookForLibraryB = checkBox(this, "book for library", 5220, 2910, 1635, 225);
    BookForLibraryB->setFont(boldFont());
    BookForLibraryB->setStyleSheet(QStringLiteral("color: red"));
    ImportDescriptionB = checkBox(this, "import description", 5220, 3150, 1545, 225);
    ImportIdB = checkBox(this, "import id", 5220, 3390, 1545, 225);
    IdStart = checkBox(this, "id start", 5190, 3660, 1065, 255);
    IdStartT = new QLineEdit(this);
    place(IdStartT, 5850, 3630, 995, 300);
    GenerateIdB = button(this, "generate id", 5190, 3960, 1655, 315);
    DashesLength = checkBox(this, "dashes", 5190, 4320, 1065, 255);
    DashesLengthL = new QComboBox(this);
    place(DashesLengthL, 5850, 4290, 1005, 315);
    EncodingL = checkBox(this, "save as", 5190, 4620, 1095, 255);
    EncodingT = new QComboBox(this);
    EncodingT->setEditable(true);
    EncodingT->addItems({QStringLiteral("win-1251"), QStringLiteral("win-1252"), QStringLiteral("utf-8")});
    place(EncodingT, 5850, 4590, 1005, 315);
    KeepUnicodeB = checkBox(this, "keep unicode", 5220, 4950, 1425, 225);
    LatinFileNameB = checkBox(this, "latin filename", 5220, 5190, 1425, 225);
    KeepPictureSizesB = checkBox(this, "keep picture sizes", 5220, 5430, 1575, 225);
    MultiEmptyLinesB = checkBox(this, "multi empty lines", 5220, 5670, 1575, 225);
    RemoveLineEndsB = checkBox(this, "no line ends", 5220, 5910, 1245, 225);
    ZipFileB = checkBox(this, "zip file", 5220, 6150, 1275, 225);
    RemoveEmptyLinesB = checkBox(this, "no empty lines", 8190, 7410, 1455, 255);
    ValidateB = button(this, "validate", 5130, 6480, 1785, 315);
    ValidateB->setFont(boldFont());
    LoadToVerexaB = button(this, "load to Verexa", 5130, 6810, 1785, 315);
    LoadB = button(this, "read book", 5130, 7140, 1785, 315);
    GoToB = button(this, "go to file", 5130, 7470, 1785, 315);
    // The four result buttons start disabled, and forgetMadeFile disables them again.
    for (QPushButton *result : {ValidateB, LoadToVerexaB, LoadB, GoToB})
        result->setEnabled(false);
    Label3 = control<QLabel>(this, QStringLiteral("Duredir Book file name"), 2520, 7620, 1935, 195);
    Label3->setFont(boldFont());
    Fb2FileNameB = new QLineEdit(this);
    Fb2FileNameB->setStyleSheet(QStringLiteral("color: blue"));
    place(Fb2FileNameB, 30, 7860, 6885, 315);
    MakeBookB = button(this, "make book", 30, 8250, 1125, 315);
    MakeBookB->setFont(boldFont());
    LoadDescriptionB = button(this, "load description", 1170, 8250, 1305, 315);
    // Drops are accepted on this button; its event filter passes drag-enter and drop to
    // dropOnLoadDescription.
    LoadDescriptionB->setAcceptDrops(true);
    LoadDescriptionB->installEventFilter(this);
    CleanDescriptionB = button(this, "clean description", 2490, 8250, 1395, 315);
    MakeFileNameB = button(this, "make filename", 3900, 8250, 1185, 315);
    DeleteFilesB = button(this, "clean fb dir", 5100, 8250, 1035, 315);
    HelpB = button(this, "help", 6150, 8250, 765, 315);
    // Floats over the page; made last so it lies above it.
    GenreList = new HtmlView(this);
    GenreList->setObjectName(QStringLiteral("GenreList"));
    place(GenreList, 2880, 0, 2295, 195);
    GenreList->hide();

    // fitCaptionsToFonts widens the column by the most that any box in this list needs.
    rightColumn = {CoverBox, Frame1, BookForLibraryB, ImportDescriptionB, ImportIdB, IdStart, IdStartT, GenerateIdB,
                   DashesLength, DashesLengthL, EncodingL, EncodingT, KeepUnicodeB, LatinFileNameB, KeepPictureSizesB,
                   MultiEmptyLinesB, RemoveEmptyLinesB, ZipFileB, RemoveLineEndsB, LoadB, GoToB, ValidateB, LoadToVerexaB};
    bottomRow = {Label3, Fb2FileNameB, MakeBookB, LoadDescriptionB, CleanDescriptionB, MakeFileNameB, DeleteFilesB, HelpB};
    // Captions only: nothing reacts to them.
    for (QCheckBox *caption : {IdStart, DashesLength, EncodingL})
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The option boxes set their settings on a left-button release.
    for (QCheckBox *box : {BookForLibraryB, ImportDescriptionB, ImportIdB, KeepUnicodeB, LatinFileNameB,
                           KeepPictureSizesB, MultiEmptyLinesB, RemoveLineEndsB, ZipFileB, RemoveEmptyLinesB})
        box->installEventFilter(this);
}

// The design's widths were made for another platform's fonts: labels and option boxes
// get the width their text needs in the fonts in use, a field beside a caption moves
// right of it, and the right column grows (and with it the window) by as much as the
// widest of its boxes then needs. Returns that growth in pixels.
int Fb2Window::fitCaptionsToFonts()
{
    for (QLabel *label : {Label1, Label3})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // The right limit a box may reach inside the frame, keeping the same inset on the right as the
    // first box has on the left: a frame from 342 to 460 with the box at 348 gives 454.
    const int inside = Frame1->geometry().right() - (BookForLibraryB->x() - Frame1->x());
    int growth = 0;
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
        // Only right-column boxes whose left edge lies inside the frame count toward growth: a box
        // ending at 470 against 454 asks for 16.
        if (rightColumn.contains(box) && box->x() < Frame1->geometry().right())
            growth = std::max(growth, box->geometry().right() - inside);
    }
    // Each caption box paired with the field to its right.
    const std::pair<QCheckBox *, QWidget *> captioned[] = {
        {IdStart, IdStartT}, {DashesLength, DashesLengthL}, {EncodingL, EncodingT}};
    // A field right of its caption still shows its whole text (a combo box's choice beside the arrow).
    for (const auto &[caption, field] : captioned) {
        // The field starts at its design x or just after its caption's natural width, whichever is
        // further right: a caption at 346 needing 50 pushes a field at 390 to 396, a growth of 6.
        const int left = std::max(field->x(), caption->x() + caption->sizeHint().width());
        growth = std::max(growth, left - field->x());
        // A combo also needs enough room, from its new left to its widened right edge, to show its
        // widest choice.
        if (const auto *combo = qobject_cast<QComboBox *>(field))
            growth = std::max(growth, widthForChoices(combo) - (field->geometry().right() - left + 1));
    }
    // A second pass, because the growth is known only after every pair has been measured; each
    // field keeps its design right edge plus the growth, and its caption ends where the field
    // begins.
    for (const auto &[caption, field] : captioned) {
        const int left = std::max(field->x(), caption->x() + caption->sizeHint().width());
        field->setGeometry(left, field->y(), field->geometry().right() + growth - left + 1, field->height());
        caption->resize(left - caption->x(), caption->height());
    }
    // With no growth, the spanning controls and the window keep their design widths.
    if (growth <= 0)
        return 0;
    // These controls span the column's width, so each one widens by the same growth.
    for (QWidget *spanning : {static_cast<QWidget *>(CoverBox), static_cast<QWidget *>(Frame1),
                              static_cast<QWidget *>(GenerateIdB), static_cast<QWidget *>(ValidateB),
                              static_cast<QWidget *>(LoadToVerexaB), static_cast<QWidget *>(LoadB),
                              static_cast<QWidget *>(GoToB)})
        spanning->resize(spanning->width() + growth, spanning->height());
    return growth;
}

// The bottom row's buttons get the width their captions need, packed left to
// right with the designed gap. Returns the window width the row needs.
int Fb2Window::fitBottomButtonsToFonts()
{
    // The design's gap, taken from the space between the last two buttons, is used between every
    // pair.
    const int gap = HelpB->x() - (DeleteFilesB->geometry().right() + 1);
    int left = MakeBookB->x();
    for (QPushButton *b : {MakeBookB, LoadDescriptionB, CleanDescriptionB, MakeFileNameB, DeleteFilesB, HelpB}) {
        // A button never shrinks below its design width.
        b->setGeometry(left, b->y(), std::max(b->width(), b->sizeHint().width()), b->height());
        left = b->geometry().right() + 1 + gap;
    }
    // The row's right end plus a right margin equal to its left margin.
    return HelpB->geometry().right() + 1 + MakeBookB->x();
}

void Fb2Window::connectControls()
{
    // The page control never leaves the description page.
    connect(FB2Header, &HtmlView::BeforeNavigate2, this, [this](const QString &url, bool *cancel) {
        // Any address not containing the page file's name, compared without case, is cancelled.
        if (!url.toLower().contains(QFileInfo(pageFile()).fileName().toLower()))
            *cancel = true;
    });
    // Only the description page's own load calls pageLoaded; other documents finishing are
    // ignored.
    connect(FB2Header, &HtmlView::DocumentComplete, this, [this](const QString &url) {
        if (url.toLower().contains(QFileInfo(pageFile()).fileName().toLower()))
            pageLoaded();
    });
    // activated fires only on a user choice, so setCurrentText in setOptionBoxes and
    // ReadFb2Options does not re-enter here.
    connect(EncodingT, qOverload<int>(&QComboBox::activated), this, [this] { EncodingT_Click(); });
    connect(DashesLengthL, qOverload<int>(&QComboBox::activated), this,
            [this] { Fb2DashesLength = DashesLengthL->currentText(); });
    connect(CleanDescriptionB, &QPushButton::clicked, this, [this] { ClearFb2Description(); });
    connect(GenerateIdB, &QPushButton::clicked, this, [this] { GenerateIdB_Click(); });
    connect(MakeFileNameB, &QPushButton::clicked, this, [this] { RefreshFb2FileName(); });
    connect(MakeBookB, &QPushButton::clicked, this, [this] { MakeBookB_Click(); });
    connect(DeleteFilesB, &QPushButton::clicked, this, [this] { DeleteFilesB_Click(); });
    connect(LoadB, &QPushButton::clicked, this, [this] { LoadB_Click(); });
    connect(GoToB, &QPushButton::clicked, this, [this] { GoToB_Click(); });
    // LastMadeFb2File is empty after forgetMadeFile, and for an empty path the Verexa functions
    // start nothing.
    connect(ValidateB, &QPushButton::clicked, this, [this] { ValidateFb2InVerexa(LastMadeFb2File); });
    connect(LoadToVerexaB, &QPushButton::clicked, this, [this] { OpenFb2InVerexa(LastMadeFb2File); });
    connect(LoadDescriptionB, &QPushButton::clicked, this, [this] { LoadDescriptionB_Click(); });
    connect(HelpB, &QPushButton::clicked, this, [] {
        Show_CurrentHelp(QStringLiteral("LeafwrightMakeFb2HelpRus.htm"), QStringLiteral("LeafwrightMakeFb2HelpEng.htm"),
                         QStringLiteral("Make Duredir Book file \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
    });
    connect(RemoveEmptyLinesB, &QCheckBox::clicked, this, [this] { Fb2RemoveEmptyLines = flagOf(RemoveEmptyLinesB); });
}

bool Fb2Window::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the option boxes and LoadDescriptionB; only the check boxes pass the cast,
    // and the release still goes on to the box.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *box = qobject_cast<QCheckBox *>(watched)) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool left = mouse->button() == Qt::LeftButton;
            // Let the box toggle first, then read it.
            QMetaObject::invokeMethod(this, [this, box, left] {
                // A left release stores the option; a right release on the library or Latin box
                // only remakes the file name.
                if (left)
                    optionReleased(box);
                else if (box == BookForLibraryB || box == LatinFileNameB)
                    RefreshFb2FileName();
            }, Qt::QueuedConnection);
        }
    }
    // For drag-enter and drop, dropOnLoadDescription's result decides whether the event stops
    // here.
    if (watched == LoadDescriptionB && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop))
        return dropOnLoadDescription(event);
    return QWidget::eventFilter(watched, event);
}

void Fb2Window::optionReleased(QCheckBox *box)
{
    // Read after the box has toggled, so this is the new state.
    const qint16 value = flagOf(box);
    if (box == BookForLibraryB) {
        Fb2BookForLibrary = value;
        RefreshFb2FileName();
    } else if (box == ImportDescriptionB) {
        Fb2ImportDescription = value;
        // The id import depends on the description import, so turning the description import off
        // clears it as well.
        if (value != 1) {
            Fb2ImportId = 0;
            ImportIdB->setChecked(false);
        }
    } else if (box == ImportIdB) {
        // Without the description import, the id box cannot be turned on: it is unchecked again
        // and nothing else changes.
        if (!SwitchOn(Fb2ImportDescription)) {
            Fb2ImportId = 0;
            ImportIdB->setChecked(false);
            return;
        }
        Fb2ImportId = value;
        // The page's d_id element: turning the option on fills it from the description file, and
        // turning it off writes a newly made id with the chosen prefix.
        HtmlElement id = FB2Header->document().getElementsByName(QStringLiteral("d_id")).item(0);
        if (value == 1)
            ImportFb2DocumentId();
        else if (!id.isNull())
            id.setValue(Fb2MakeDocumentId(14, false, Fb2IdPrefix));
        if (!id.isNull())
            id.scrollIntoView();
    } else if (box == LatinFileNameB) {
        Fb2LatinFileName = value;
        RefreshFb2FileName();
    } else if (box == KeepPictureSizesB) {
        Fb2KeepPictureSizes = value;
    } else if (box == RemoveLineEndsB) {
        Fb2RemoveLineEnds = value;
    } else if (box == ZipFileB) {
        Fb2ZipFile = value;
    } else if (box == KeepUnicodeB) {
        Fb2KeepUnicode = value;
    } else if (box == MultiEmptyLinesB || box == RemoveEmptyLinesB) {
        // Multiple empty lines and no empty lines exclude each other: checking one unchecks the
        // other and sets its setting to 0.
        QCheckBox *other = box == MultiEmptyLinesB ? RemoveEmptyLinesB : MultiEmptyLinesB;
        (box == MultiEmptyLinesB ? Fb2MultiEmptyLines : Fb2RemoveEmptyLines) = value;
        if (value == 1 && other->isChecked()) {
            other->setChecked(false);
            (other == MultiEmptyLinesB ? Fb2MultiEmptyLines : Fb2RemoveEmptyLines) = 0;
        }
    }
}

// Copies the global settings into the boxes, the reverse of ReadFb2Options.
void Fb2Window::setOptionBoxes()
{
    BookForLibraryB->setChecked(SwitchOn(Fb2BookForLibrary));
    ImportDescriptionB->setChecked(SwitchOn(Fb2ImportDescription));
    ImportIdB->setChecked(SwitchOn(Fb2ImportId));
    IdStartT->setText(Fb2IdPrefix);
    EncodingT->setCurrentText(Fb2EncodingToList(Fb2Encoding));
    KeepUnicodeB->setChecked(SwitchOn(Fb2KeepUnicode));
    // Keep unicode is offered only while the encoding is not utf-8; EncodingT_Click applies the
    // same rule after a user choice.
    KeepUnicodeB->setEnabled(EncodingT->currentText() != QLatin1String("utf-8"));
    LatinFileNameB->setChecked(SwitchOn(Fb2LatinFileName));
    KeepPictureSizesB->setChecked(SwitchOn(Fb2KeepPictureSizes));
    MultiEmptyLinesB->setChecked(SwitchOn(Fb2MultiEmptyLines));
    RemoveEmptyLinesB->setChecked(SwitchOn(Fb2RemoveEmptyLines));
    RemoveLineEndsB->setChecked(SwitchOn(Fb2RemoveLineEnds));
    ZipFileB->setChecked(SwitchOn(Fb2ZipFile));
}

void Fb2Window::ReadFb2Options()
{
    Fb2BookForLibrary = flagOf(BookForLibraryB);
    Fb2ImportDescription = flagOf(ImportDescriptionB);
    Fb2ImportId = flagOf(ImportIdB);
    Fb2IdPrefix = IdStartT->text();
    Fb2DashesLength = DashesLengthL->currentText();
    // The typed or chosen encoding becomes the setting, and the field then shows that setting in
    // its list form.
    Fb2Encoding = Fb2EncodingFromList(EncodingT->currentText());
    EncodingT->setCurrentText(Fb2EncodingToList(Fb2Encoding));
    Fb2KeepUnicode = flagOf(KeepUnicodeB);
    Fb2LatinFileName = flagOf(LatinFileNameB);
    Fb2KeepPictureSizes = flagOf(KeepPictureSizesB);
    Fb2MultiEmptyLines = flagOf(MultiEmptyLinesB);
    Fb2RemoveEmptyLines = flagOf(RemoveEmptyLinesB);
    Fb2RemoveLineEnds = flagOf(RemoveLineEndsB);
    Fb2ZipFile = flagOf(ZipFileB);
}

void Fb2Window::EncodingT_Click()
{
    KeepUnicodeB->setEnabled(EncodingT->currentText() != QLatin1String("utf-8"));
}

void Fb2Window::Form_Load(const QWidget *mainWindow)
{
    FirstResizePending = true;
    Fb2WindowOpen = true;
    DashesLengthL->clear();
    DashesLengthL->addItems({QStringLiteral("short"), QStringLiteral("middle"), QStringLiteral("long")});
    // findText gives -1 for a stored value not in the list, which max turns into index 0, "short".
    DashesLengthL->setCurrentIndex(std::max(0, DashesLengthL->findText(Fb2DashesLength)));
    setOptionBoxes();
    buildGenreListPage();
    GenreList->hide();
    QDir().mkpath(workFolder());
    // The icons are copied into the work folder, beside the page file.
    for (const char *icon : {"plus.gif", "minus.gif"})
        (void)CopyFiles(ProgramFolder + QStringLiteral("/icons/") + QLatin1String(icon),
                        workFolder() + u'/' + QLatin1String(icon));
    // Where a cover imported from a loaded description is kept for this book; RefreshFb2Window and
    // closeEvent delete the files named from it.
    importedCoverFile = BookWorkFolder + QStringLiteral("/Fb2CoverImp.jpg");
    LoadFb2Description_IE5(false, false, QString());
    // The window outlives its closing: it opens as a new one would, whatever size it was left at
    // and whatever file it made for the book shown then.
    MinWindowWidth = designedSize.width();
    // Together with MinWindowWidth, this restores the designed size as the minimum on each
    // opening.
    MinWindowHeight = designedSize.height();
    forgetMadeFile();
    Label3->setText(QStringLiteral("Duredir Book file name"));
    if (mainWindow) {
        const QRect screen = mainWindow->screen()->availableGeometry();
        const QRect frame = mainWindow->frameGeometry();
        // The window goes to the right of the main window when it fits there on the main window's
        // screen, and is then moved clear of the tool windows; otherwise it opens over the main
        // window's top-left corner.
        if (frame.right() + width() < screen.right()) {
            MoveTw(this, PixelsToTwipsX(frame.right() + 1), PixelsToTwipsY(frame.top()));
            MoveClearOfToolWindows(mainWindow, this);
        } else
            move(frame.topLeft());
    }
    // The default name is the HTML file's name without its extension plus ".fb2".
    Fb2FileNameB->setText(FileOperation(FoNameWithoutExtension, CurrentHtml0File) + QStringLiteral(".fb2"));
    showBookCover();
}

void Fb2Window::RefreshFb2Window()
{
    // The pictures saved from the last book's description lie in its work folder.
    Fb2DeleteImportedCoverFiles(importedCoverFile);
    // The old cover files are deleted first, since importedCoverFile is the only record of where
    // they lie, and only then does it point into the current work folder.
    importedCoverFile = BookWorkFolder + QStringLiteral("/Fb2CoverImp.jpg");
    LoadFb2Description_IE5(false, false, QString());
    showFileNameCaption(QStringLiteral("Duredir Book file name"));
    Fb2FileNameB->setText(FileOperation(FoNameWithoutExtension, CurrentHtml0File) + QStringLiteral(".fb2"));
    forgetMadeFile();
    showBookCover();
}

// The file made last belongs to the book shown then: nothing may read, show or check it now.
void Fb2Window::forgetMadeFile()
{
    // With both paths cleared, nothing made earlier remains reachable from this window.
    LastMadeFb2File.clear();
    Fb2TargetPath.clear();
    for (QPushButton *result : {LoadB, GoToB, ValidateB, LoadToVerexaB})
        result->setEnabled(false);
}

// The cover of the book on view: its first picture when that stands before the
// first heading, in place of any cover shown before.
void Fb2Window::showBookCover()
{
    // Any picture shown before is removed before the box is laid out again and given the cover
    // from the current book.
    CoverBox->RemoveFb2Picture();
    CoverBox->LayoutCoverBox();
    CoverBox->InsertCoverFromBook(CurrentHtml0File);
}

// The caption over the file name, centred over it.
void Fb2Window::showFileNameCaption(const QString &caption)
{
    Label3->setText(caption);
    Label3->adjustSize();
    // Centred over the file name field: a field 460 wide and a caption 130 wide give x = 165.
    Label3->move((Fb2FileNameB->width() - Label3->width()) / 2, Label3->y());
}

void Fb2Window::ClearFb2Description()
{
    descriptionCleared = true;
    CoverBox->RemoveFb2Picture();
    LoadFb2Description_IE5(true, false, QString());
}

bool Fb2Window::ImportFb2DocumentId()
{
    // Returns false, leaving the page unchanged, when the description import is off, the page has
    // no d_id element, or the book has no Description.fb2 in its work folder.
    if (!SwitchOn(Fb2ImportDescription))
        return false;
    HtmlElement id = FB2Header->document().getElementsByName(QStringLiteral("d_id")).item(0);
    if (id.isNull())
        return false;
    const QString file = BookWorkFolder + u'/' + FileOperation(FoNameWithoutExtension, InputFilePath)
                         + QStringLiteral("Description.fb2");
    if (!QFileInfo(file).isFile())
        return false;
    QString message;
    const QString description = Fb2ReadDescriptionFile(file, QString(), message);
    // Takes the text between the first "<id" tag and the next "</id>"; if either is missing the
    // text is empty.
    const qsizetype start = description.indexOf(QLatin1String("<id"));
    const qsizetype open = start < 0 ? -1 : description.indexOf(u'>', start);
    const qsizetype end = open < 0 ? -1 : description.indexOf(QLatin1String("</id>"), open);
    QString text = end < 0 ? QString() : description.mid(open + 1, end - open - 1);
    // Inner tags become spaces and no-break spaces become plain ones before simplifying: "
    // ab&nbsp;<b>12</b> " gives "ab 12".
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" ")).replace(QChar(0xA0), u' ');
    text = text.simplified();
    // An id element with no text gets a newly made id instead.
    id.setValue(text.isEmpty() ? Fb2MakeDocumentId(14, false, Fb2IdPrefix) : text);
    return true;
}

void Fb2Window::RefreshFb2FileName()
{
    // The name is built from page.titleInfo, read after refreshKeptBlocks, together with the
    // library and Latin options.
    refreshKeptBlocks();
    Fb2FileNameB->setText(FB2_MakeFilenameFromDescription(page.titleInfo, SwitchOn(Fb2BookForLibrary),
                                                          SwitchOn(Fb2LatinFileName), CurrentHtml0File));
}

QString Fb2Window::workFolder() const
{
    // A per-instance temporary folder when one is set, otherwise the system temporary folder's
    // quillery-fb2: for example "/tmp/quillery-fb2/fb2page".
    return (InstanceTempFolder.isEmpty() ? QDir::tempPath() + QStringLiteral("/quillery-fb2") : InstanceTempFolder)
           + QStringLiteral("/fb2page");
}

QString Fb2Window::pageFile() const
{
    return workFolder() + QStringLiteral("/fb2Description.htm");
}

void Fb2Window::closeEvent(QCloseEvent *event)
{
    SaveUserGenres();
    Fb2WindowOpen = false;
    FirstResizePending = false;
    // The boxes are read into the global settings while the window still holds them, so the next
    // opening's setOptionBoxes shows the same choices.
    ReadFb2Options();
    // The page, its icons and the page file go with the work folder, and Form_Load recreates them
    // on the next opening.
    DeleteFolderTree(workFolder());
    // The converter's work folder belongs to this copy; leave it while a conversion runs.
    if (ConverterIdle && !ConverterWorkFolder.isEmpty())
        DeleteFolderTree(ConverterWorkFolder);
    // The cover pictures saved from a loaded description lie in the book's work folder.
    Fb2DeleteImportedCoverFiles(importedCoverFile);
    // Reset so the genre list counts as not built on the next opening.
    genreListBuilt = false;
    CloseHelpForm();
    event->accept();
}
