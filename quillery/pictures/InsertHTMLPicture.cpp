/*
 * Builds and runs the window that inserts a picture into the book view or edits the IMG element
 * selected there. A picture arrives by browsing, by dropping a file or from the clipboard image;
 * it is prepared into the book's work folder and previewed. Its sizes live in the sizes model,
 * which the six size boxes mirror through SetSizeText and ShowSizeTexts. Apply either inserts a
 * new tag or rewrites the edited element, each inside one undo group. The globals
 * PictureWindowOpen and PictureEditMode, set by the two entry functions at the end, decide whether
 * showing the window loads it afresh and whether Apply inserts or edits.
 */
#include "quillery/pictures/InsertHTMLPicture.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/image/ImageService.h"
#include "platform/sound/Sound.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/NewNames.h"
#include "quillery/help/HelpForm.h"
#include "quillery/import/PictureService.h"
#include "quillery/text/RoundHalfEven.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <QString>
#include <optional>

namespace {

using Box = PictureSizeBoxes::Box;

// The preview box in pixels: 1470 x 1815 twips at 15 twips a pixel.
constexpr int PreviewWidth = 98;
constexpr int PreviewHeight = 121;

// Gives the editing context of the installed book view, or nothing when no view is installed;
// every book change below is skipped in that case.
std::optional<EditingContext> BookContext()
{
    HtmlView *view = InstalledBookView();
    if (!view)
        return std::nullopt;
    return EditingContextOf(*view);
}

// These helpers place controls at fixed pixel positions: edits and labels are 22 high, buttons 26.
QLineEdit *Edit(QWidget *parent, int x, int y, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, 22);
    return edit;
}

QPushButton *Button(QWidget *parent, const QString &caption, int x, int y, int width = 76)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(x, y, width, 26);
    return button;
}

QLabel *Label(QWidget *parent, const QString &caption, int x, int y, int width = 48)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(x, y, width, 22);
    return label;
}

// Arrows are 11 high so that an up arrow and a down arrow stack inside one 22-pixel row.
QToolButton *Arrow(QWidget *parent, Qt::ArrowType type, int x, int y)
{
    auto *arrow = new QToolButton(parent);
    arrow->setArrowType(type);
    arrow->setGeometry(x, y, 16, 11);
    return arrow;
}

} // namespace

InsertHtmlPictureWindow::InsertHtmlPictureWindow()
{
    setWindowTitle(QStringLiteral(" Leafwright \"Insert/Edit Picture\""));
    setAcceptDrops(true);
    setFixedSize(640, 300);

    // The placeholder label shares the preview's rectangle and, being created later, is drawn over
    // it. ShowPictureInPreview hides it once a picture is drawn, and ClearPreview shows it again.
    PicPrew = new QLabel(this);
    PicPrew->setGeometry(8, 8, PreviewWidth, PreviewHeight);
    PicPrew->setScaledContents(true);
    Label8 = new QLabel(this);
    Label8->setGeometry(8, 8, PreviewWidth, PreviewHeight);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setWordWrap(true);
    Label8->setFrameShape(QFrame::Box);

    Label(this, QStringLiteral("align"), 120, 8);
    AlignB = new QComboBox(this);
    AlignB->setEditable(true);
    AlignB->addItems({QStringLiteral("Absbottom"), QStringLiteral("Absmiddle"), QStringLiteral("Baseline"),
                      QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Middle"), QStringLiteral("Right"),
                      QStringLiteral("Texttop"), QStringLiteral("Top")});
    AlignB->setGeometry(170, 8, 110, 22);
    Label(this, QStringLiteral("border"), 120, 36);
    BorderB = Edit(this, 170, 36, 50);
    Label(this, QStringLiteral("hspace"), 120, 64);
    HorSpaceB = Edit(this, 170, 64, 50);
    Label(this, QStringLiteral("vspace"), 120, 92);
    VertSpaceB = Edit(this, 170, 92, 50);
    InLineB = new QCheckBox(QStringLiteral("in line"), this);
    InLineB->setGeometry(420, 8, 100, 22);
    DeleteB = Button(this, QStringLiteral("delete"), 550, 8);
    UndoB = Button(this, QStringLiteral("undo"), 550, 38);
    RbPicB = Button(this, QStringLiteral("rb preview"), 550, 68);

    // Row 0 is width and row 1 is height, at y 132 and 160. Each row has the picture's own size, a
    // percent box with up and down arrows, and the new size.
    for (int row = 0; row < 2; ++row) {
        const int y = 132 + row * 28;
        const bool width = row == 0;
        Label(this, width ? QStringLiteral("width") : QStringLiteral("height"), 120, y);
        SizeBoxes[width ? Box::WidthB : Box::HeightB] = Edit(this, 170, y, 60);
        SizeBoxes[width ? Box::WidthPercentB : Box::HeightPercentB] = Edit(this, 240, y, 60);
        Label(this, QStringLiteral("%"), 302, y, 12);
        QToolButton **arrows = width ? WidthUpDown : HeightUpDown;
        arrows[0] = Arrow(this, Qt::UpArrow, 316, y);
        arrows[1] = Arrow(this, Qt::DownArrow, 316, y + 11);
        SizeBoxes[width ? Box::NewWidthB : Box::NewHeightB] = Edit(this, 350, y, 60);
        for (int i = 0; i < 2; ++i)
            connect(arrows[i], &QToolButton::clicked, this, [this, width, i] {
                sizes.stepPercent(width ? Box::WidthPercentB : Box::HeightPercentB, i == 0);
                ShowSizeTexts();
            });
    }
    // The own-size boxes are only ever filled from the picture file, never typed into.
    SizeBoxes[Box::WidthB]->setReadOnly(true);
    SizeBoxes[Box::HeightB]->setReadOnly(true);
    KeepRatioB = new QCheckBox(QStringLiteral("keep ratio"), this);
    KeepRatioB->setGeometry(430, 145, 100, 22);
    connect(KeepRatioB, &QCheckBox::toggled, this, [this](bool on) { sizes.keepRatio = on; });
    // textEdited fires only for typing, not for setText, so refreshing the boxes from the model
    // doesn't feed back into it. The event filter tells the model which box got a key before the
    // edit arrives.
    for (int box = 0; box < PictureSizeBoxes::BoxCount; ++box) {
        SizeBoxes[box]->installEventFilter(this);
        connect(SizeBoxes[box], &QLineEdit::textEdited, this, [this, box](const QString &text) {
            sizes.setText(Box(box), text);
            ShowSizeTexts();
        });
    }

    Label7 = Label(this, QStringLiteral("file"), 8, 196, 30);
    ImFileNameB = Edit(this, 50, 196, 580);
    ImFileNameB->setReadOnly(true);
    Label(this, QStringLiteral("src"), 8, 224, 30);
    HtmImagelSrc = Edit(this, 50, 224, 580);

    BrowseB = Button(this, QStringLiteral("browse"), 8, 264);
    FromClipboardB = Button(this, QStringLiteral("from clip"), 90, 264);
    ApplyB = Button(this, QStringLiteral("insert"), 172, 264);
    auto *check1 = new QCheckBox(QStringLiteral("width"), this);
    check1->setGeometry(290, 266, 60, 22);
    DefWidthT = Edit(this, 352, 266, 50);
    DefaultSizeB = Button(this, QStringLiteral("insert"), 408, 264);
    HelpB = Button(this, QStringLiteral("help"), 550, 264);

    connect(BrowseB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::BrowseB_Click);
    connect(FromClipboardB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::TakePictureFromClipboard);
    connect(ApplyB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::ApplyB_Click);
    connect(DefaultSizeB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::DefaultSizeB_Click);
    connect(DeleteB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::DeleteB_Click);
    connect(UndoB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::UndoB_Click);
    connect(HelpB, &QPushButton::clicked, this, &InsertHtmlPictureWindow::HelpB_Click);
}

// Loads the window only when it isn't already open, so showing an open window again keeps its
// state.
void InsertHtmlPictureWindow::showEvent(QShowEvent *event)
{
    if (!PictureWindowOpen)
        Form_Load();
    QWidget::showEvent(event);
}

// Sets the temporary picture folder, remembers the opened height for later resizes, and gives the
// preview box in twips: 98 × 121 pixels times the twips per pixel.
void InsertHtmlPictureWindow::Form_Load()
{
    TmpImgFolder = PictureWindowFolder();
    PlaceAtLowerLeft(this);
    OpenHeight = height();
    PreviewBoxWidth = PreviewWidth * TwipsPerPixelX;
    PreviewBoxHeight = PreviewHeight * TwipsPerPixelY;
    ResetControls();
    Label8->setText(QStringLiteral("drag and drop") + CrLf + QStringLiteral("your picture here") + CrLf
                    + QStringLiteral("or browse it using") + CrLf + QStringLiteral("\"browse\" button"));
    DefWidthT->setText(QString::number(int(DefaultPictureWidth)));
    // Normalises whatever the default-width field holds and stores it back.
    StoreDefaultPictureWidth();
    PictureWindowOpen = true;
    // In edit mode the selected picture's tag fills the fields; otherwise nothing can be inserted
    // until a picture is chosen.
    if (PictureEditMode) {
        Restore_HTMLPictureParameters();
        // A missing file keeps the read-back's states; no picture found leaves nothing to insert.
        if (!edited.found)
            SetPictureButtons(QString(), false, false);
        else if (!PicturePath.isEmpty())
            SetPictureButtons(QStringLiteral("activate"), true, false);
    } else {
        SetPictureButtons(QString(), false, false);
    }
}

// Puts every control back to its empty state: keep-ratio on, not inline, Baseline alignment, zero
// border and spacing, empty size boxes and no preview.
void InsertHtmlPictureWindow::ResetControls()
{
    KeepRatioB->setChecked(true);
    InLineB->setChecked(false);
    AlignB->setCurrentText(QStringLiteral("Baseline"));
    for (QLineEdit *box : {BorderB, HorSpaceB, VertSpaceB})
        box->setText(QStringLiteral("0"));
    for (int box = 0; box < PictureSizeBoxes::BoxCount; ++box)
        SetSizeText(Box(box), QString());
    ImFileNameB->clear();
    HtmImagelSrc->clear();
    ClearPreview();
}

// Deletes the temporary picture folder, stores the default width and forgets the edited element.
// An empty TmpImgFolder is also skipped, because QDir with an empty path means the current folder.
void InsertHtmlPictureWindow::closeEvent(QCloseEvent *event)
{
    // Without a book there is no work folder, and nothing of it to delete.
    if (!BookWorkFolder.isEmpty() && !TmpImgFolder.isEmpty())
        QDir(TmpImgFolder).removeRecursively();
    StoreDefaultPictureWidth();
    PictureWindowOpen = false;
    CloseHelpForm();
    edited = {};
    QWidget::closeEvent(event);
}

// Runs Form_Activate each time the window becomes the active one.
void InsertHtmlPictureWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

// Forgets the edited element when the book's selection no longer holds a picture: either there is
// no selection, or it is a text selection whose HTML has no IMG tag. A control selection keeps the
// element.
void InsertHtmlPictureWindow::Form_Activate()
{
    const auto context = BookContext();
    if (!edited.element || !context)
        return;
    const QString type = context->selection.type();
    if (type == QLatin1String("None")
        || (type == QLatin1String("Text") && !context->selection.createRange().htmlText().contains(QStringLiteral("<IMG"))))
        edited = {};
}

// Any mode other than activate disables the three insert buttons; delete and undo are set on their
// own.
void InsertHtmlPictureWindow::SetPictureButtons(const QString &mode, bool deleteOn, bool undoOn)
{
    const bool active = mode == QLatin1String("activate");
    ApplyB->setEnabled(active);
    DefaultSizeB->setEnabled(active);
    RbPicB->setEnabled(active);
    DeleteB->setEnabled(deleteOn);
    UndoB->setEnabled(undoOn);
}

// The path is cleared first so a cancelled dialog leaves no picture. The dialog opens in the last
// picture folder while that folder exists, else in the home folder.
void InsertHtmlPictureWindow::BrowseB_Click()
{
    PicturePath.clear();
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("(*.bmp;*.cur;*.emf;*.gif;*.ico;*.jpg;*.png;*.wmf) (*.bmp *.cur *.emf *.gif "
                                          "*.ico *.jpg *.png *.wmf)"),
                           QStringLiteral("BMP - Windows Bitmap (*.bmp)"), QStringLiteral("CUR - Windows Cursor (*.cur)"),
                           QStringLiteral("EMF - Windows Enhanced Metafile (*.emf)"),
                           QStringLiteral("GIF - CumpuServe GIF (*.gif)"), QStringLiteral("ICO - Windows icon (*.ico)"),
                           QStringLiteral("JPG - JPEG (*.jpg)"), QStringLiteral("PNG - Portable Network Graphics (*.png)"),
                           QStringLiteral("WMF - Windows Metafile (*.wmf)")});
    dialog.setDirectory(QDir(LastPictureFolder).exists() ? LastPictureFolder : QDir::homePath());
    // ShowModal goes through the modal seam, which lets a test answer the dialog.
    if (ShowModal(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    PicturePath = dialog.selectedFiles().first();
    TakeChosenPicture(true);
}

// A dropped file doesn't change the remembered picture folder.
void InsertHtmlPictureWindow::TakeDroppedPicture(const QString &path)
{
    PicturePath = path;
    TakeChosenPicture(false);
}

// Checks that the file can be loaded, remembers its folder when asked, prepares it for the book
// and shows it. A picture that can't be loaded disables the buttons and clears the path, while a
// failed preparation returns and leaves the window as it was.
void InsertHtmlPictureWindow::TakeChosenPicture(bool rememberFolder)
{
    if (PicturePath.isEmpty())
        return;
    if (GetLoadablePictureFile(PicturePath) == QLatin1String("error")) {
        SetPictureButtons(QString(), false, false);
        PicturePath.clear();
        return;
    }
    if (rememberFolder)
        LastPictureFolder = QFileInfo(PicturePath).absolutePath() + u'/';
    bool ok = false;
    PreparePictureForInsert(PicturePath, false, ok);
    if (!ok)
        return;
    // A freshly chosen picture is inserted as new, not used to change the edited one.
    PictureEditMode = false;
    ShowPictureInPreview();
}

// ok is false without a book work folder, and the short-circuit then skips preparing the picture.
void InsertHtmlPictureWindow::PreparePictureForInsert(QString &path, bool useBookFolder, bool &ok)
{
    ok = !BookWorkFolder.isEmpty() && ::PreparePictureForInsert(path, useBookFolder);
}

// Takes the clipboard image only when the clipboard holds no text, or the text Null, and a book is
// open.
void InsertHtmlPictureWindow::TakePictureFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    if ((!text.isEmpty() && text != QLatin1String("Null")) || BookWorkFolder.isEmpty())
        return;
    const QImage image = clipboard->image();
    if (image.isNull() || !QDir().mkpath(TmpImgFolder))
        return;
    // The clipboard's picture goes straight into a JPEG file: no bitmap on the way.
    const QString jpeg = TmpImgFolder + u'/' + MakeRandomPictureName(QStringLiteral("jpg"), true, QString());
    // A failed save leaves the current picture unchanged.
    if (!SaveImageFile(image, jpeg, QStringLiteral("jpg")))
        return;
    PicturePath = jpeg;
    PictureEditMode = false;
    ShowPictureInPreview();
}

// Clears the preview back to its full box and brings the placeholder text back.
void InsertHtmlPictureWindow::ClearPreview()
{
    PicPrew->clear();
    PicPrew->resize(PreviewWidth, PreviewHeight);
    Label8->show();
}

// Colours both the file box and its label: black for a found picture, red for a missing one.
void InsertHtmlPictureWindow::SetFileBoxColour(const QColor &colour)
{
    for (QWidget *widget : {static_cast<QWidget *>(ImFileNameB), static_cast<QWidget *>(Label7)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::WindowText, colour);
        widget->setPalette(palette);
    }
}

// Fills the preview and the size boxes from PicturePath. The own size comes from the file, or 0 ×
// 0 when it can't be measured. Both percents start at 100, so each new size equals the own size: a
// 300 × 200 picture gives new sizes 300 and 200.
void InsertHtmlPictureWindow::ShowPictureInPreview()
{
    if (PictureEditMode)
        resize(width(), OpenHeight);
    // The ratio is reset to 1 and changes only when the file's size can be measured.
    sizes.aspectRatio = 1;
    const QSize own = ImageFileSize(PicturePath);
    const bool measured = own.isValid() && own.width() > 0 && own.height() > 0;
    if (measured) {
        sizes.aspectRatio = (own.width() * TwipsPerPixelX) / (own.height() * TwipsPerPixelY);
        PicPrew->clear();
        if (ShowImageFitted(PicturePath, PreviewBoxWidth, PreviewBoxWidth, PreviewBoxHeight, PicPrew))
            Label8->hide();
    }
    SetFileBoxColour(Qt::black);
    ImFileNameB->setText(PicturePath);
    SetPictureButtons(QStringLiteral("activate"), true, false);
    // In edit mode the src read from the tag is kept; a new picture's src is its file name.
    if (!PictureEditMode)
        HtmImagelSrc->setText(QFileInfo(PicturePath).fileName());
    const int ownWidth = measured ? own.width() : 0;
    const int ownHeight = measured ? own.height() : 0;
    SetSizeText(Box::WidthB, QString::number(ownWidth));
    SetSizeText(Box::HeightB, QString::number(ownHeight));
    SetSizeText(Box::WidthPercentB, QStringLiteral("100"));
    SetSizeText(Box::HeightPercentB, QStringLiteral("100"));
    double percent = 0;
    if (sizes.number(Box::WidthPercentB, percent))
        SetSizeText(Box::NewWidthB, sizes.numberText(RoundHalfEven(percent * ownWidth / 100)));
    if (sizes.number(Box::HeightPercentB, percent))
        SetSizeText(Box::NewHeightB, sizes.numberText(RoundHalfEven(percent * ownHeight / 100)));
}

// The model is updated first and every box is then refreshed from it, so boxes derived from this
// one change too.
void InsertHtmlPictureWindow::SetSizeText(Box box, const QString &text)
{
    sizes.setText(box, text);
    ShowSizeTexts();
}

// Only boxes whose text differs are set, so the box being typed in keeps its cursor.
void InsertHtmlPictureWindow::ShowSizeTexts()
{
    for (int box = 0; box < PictureSizeBoxes::BoxCount; ++box)
        if (SizeBoxes[box]->text() != sizes.text(Box(box)))
            SizeBoxes[box]->setText(sizes.text(Box(box)));
}

// Notes which size box got a key press before its text changes; the event still goes on to the
// box.
bool InsertHtmlPictureWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        for (int box = 0; box < PictureSizeBoxes::BoxCount; ++box)
            if (watched == SizeBoxes[box])
                sizes.keyDown(Box(box));
    return QWidget::eventFilter(watched, event);
}

// The corrected text goes back into the field, and the width is clamped into the 16-bit range
// before it is stored, so a width of 40000 would be kept as 32767.
void InsertHtmlPictureWindow::StoreDefaultPictureWidth()
{
    const DefaultWidth corrected = CorrectDefaultPictureWidth(DefWidthT->text());
    DefWidthT->setText(corrected.text);
    DefaultPictureWidth = SettingInt16(qBound(-32768, corrected.width, 32767));
}

// Inserts the picture at the default width. It does nothing while a percent box or the height
// pixel box is active, or when the shown file exists neither as given nor inside the book work
// folder.
void InsertHtmlPictureWindow::DefaultSizeB_Click()
{
    if (sizes.percentBoxActive || sizes.heightPixelActive)
        return;
    const QString shown = ImFileNameB->text();
    if (!QFileInfo(shown).isFile() && !QFileInfo(BookWorkFolder + u'/' + shown).isFile())
        return;
    StoreDefaultPictureWidth();
    SetSizeText(Box::NewWidthB, DefWidthT->text());
    // The model derives the remaining sizes from the new width before the boxes are refreshed and
    // the picture is applied.
    sizes.followNewWidth();
    ShowSizeTexts();
    ApplyB_Click();
}

// Collects the tag fields from the controls; width and height come from the model's new-size
// values, not from the box texts.
PictureTagFields InsertHtmlPictureWindow::TagFields() const
{
    PictureTagFields fields;
    fields.align = AlignB->currentText();
    fields.border = BorderB->text();
    fields.hspace = HorSpaceB->text();
    fields.vspace = VertSpaceB->text();
    fields.src = HtmImagelSrc->text();
    sizes.number(Box::NewWidthB, fields.width);
    sizes.number(Box::NewHeightB, fields.height);
    return fields;
}

// A new picture is inserted. Otherwise the edited element is changed in one undo step, with src
// cut down to its file name unless that name is blank.
void InsertHtmlPictureWindow::ApplyB_Click()
{
    if (!PictureEditMode) {
        InsertNewHtmlPicture();
        return;
    }
    const auto context = BookContext();
    if (context) {
        const CommandUndoGroup step(context->document);
        PictureTagFields fields = TagFields();
        const QString name = QFileInfo(fields.src).fileName();
        if (!name.trimmed().isEmpty())
            HtmImagelSrc->setText(name);
        const HtmlElement placed = ApplyPictureChanges(*context, fields, InLineB->isChecked(), edited);
        // The next apply changes the picture now in the book.
        if (placed && !InLineB->isChecked()) {
            edited.element = placed;
            edited.prefixHtml.clear();
            edited.suffixHtml.clear();
        }
    }
    // Insert, delete and undo are all enabled after applying.
    SetPictureButtons(QStringLiteral("activate"), true, true);
}

// On success the file box shows the path the picture was inserted from.
void InsertHtmlPictureWindow::InsertNewHtmlPicture()
{
    const auto context = BookContext();
    if (context) {
        const CommandUndoGroup step(context->document);
        if (::InsertNewHtmlPicture(*context, TagFields(), InLineB->isChecked(), PicturePath))
            ImFileNameB->setText(PicturePath);
    }
    SetPictureButtons(QStringLiteral("activate"), true, true);
}

// Reads the picture at the book's selection into the window. If its file exists, the preview sets
// the own sizes and the tag's values then replace the rest. A tag width or height of 0 falls back
// to the own size, and each percent is tag over own, so a tag width of 150 on a 300-pixel picture
// shows 50. Otherwise the file box shows NOT FOUND in red, the fields are emptied and only undo
// stays enabled.
void InsertHtmlPictureWindow::Restore_HTMLPictureParameters()
{
    // Cleared first so a failed read leaves no element to edit.
    edited = {};
    SetFileBoxColour(Qt::black);
    const auto context = BookContext();
    if (!context)
        return;
    const PictureReadBack picture = ReadPictureAtSelection(*context);
    if (!picture.found)
        return;
    edited = picture;
    PicturePath = picture.path;
    HtmImagelSrc->setText(picture.src);
    if (PictureEditMode)
        resize(width(), OpenHeight);
    if (!PicturePath.isEmpty() && QFileInfo(PicturePath).isFile()) {
        RbPicB->setEnabled(true);
        // The preview resets the percents to 100, and the tag's sizes below overwrite them.
        ShowPictureInPreview();
        double ownWidth = 0, ownHeight = 0;
        sizes.number(Box::WidthB, ownWidth);
        sizes.number(Box::HeightB, ownHeight);
        AlignB->setCurrentText(picture.align);
        HorSpaceB->setText(QString::number(picture.hspace));
        VertSpaceB->setText(QString::number(picture.vspace));
        BorderB->setText(QString::number(picture.border));
        const double tagWidth = picture.width > 0 ? picture.width : ownWidth;
        const double tagHeight = picture.height > 0 ? picture.height : ownHeight;
        SetSizeText(Box::NewWidthB, QString::number(RoundHalfEven(tagWidth)));
        SetSizeText(Box::NewHeightB, QString::number(RoundHalfEven(tagHeight)));
        if (ownWidth > 0)
            SetSizeText(Box::WidthPercentB, sizes.numberText(tagWidth / ownWidth * 100));
        if (ownHeight > 0)
            SetSizeText(Box::HeightPercentB, sizes.numberText(tagHeight / ownHeight * 100));
        SetPictureButtons(QStringLiteral("activate"), true, true);
        return;
    }
    ImFileNameB->setText(QStringLiteral("NOT FOUND: ") + picture.src);
    AlignB->setCurrentText(QString());
    for (QLineEdit *box : {BorderB, HorSpaceB, VertSpaceB})
        box->clear();
    for (int box = 0; box < PictureSizeBoxes::BoxCount; ++box)
        SetSizeText(Box(box), QString());
    ClearPreview();
    SetFileBoxColour(Qt::red);
    SetPictureButtons(QString(), false, true);
    Beep();
    PicturePath.clear();
}

// Cuts the selected IMG element as one undo step. Afterwards, insert stays enabled only while the
// chosen file still exists.
void InsertHtmlPictureWindow::DeleteB_Click()
{
    const auto context = BookContext();
    PictureEditMode = false;
    // Only the picture selected as an object leaves the book, never a text selection.
    const HtmlElement selected = context ? context->selection.controlElement() : HtmlElement();
    if (selected && selected.tagName() == QLatin1String("IMG")) {
        const CommandUndoGroup step(context->document);
        context->view.ExecWB(HtmlView::CutCommand, 0);
    }
    edited = {};
    if (!PicturePath.isEmpty() && QFileInfo(PicturePath).isFile())
        SetPictureButtons(QStringLiteral("activate"), false, true);
    else
        SetPictureButtons(QString(), false, true);
}

// Undoes the last book change and leaves the window in new-picture mode.
void InsertHtmlPictureWindow::UndoB_Click()
{
    PictureEditMode = false;
    if (const auto context = BookContext())
        UndoRedo(context->document, QStringLiteral("undo"));
    SetPictureButtons(QStringLiteral("activate"), true, true);
}

// Passes a Russian and an English help page together with the help window's title.
void InsertHtmlPictureWindow::HelpB_Click()
{
    Show_CurrentHelp(QStringLiteral("LeafwrightInsertPictureHelpRus.htm"),
                     QStringLiteral("LeafwrightInsertPictureHelpEng.htm"), QStringLiteral("Insert/Edit \"Quick Help\""), 0,
                     0, QString(), 0, 0, 0);
}

// Only drags carrying URLs are accepted.
void InsertHtmlPictureWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Takes only the first URL, and only when it is a local file; otherwise PicturePath stays cleared.
void InsertHtmlPictureWindow::dropEvent(QDropEvent *event)
{
    PicturePath.clear();
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        TakeDroppedPicture(urls.first().toLocalFile());
    event->acceptProposedAction();
}

// The window is created on first use and then reused for the program's life; it is never deleted.
InsertHtmlPictureWindow &InsertHTMLPicture()
{
    static InsertHtmlPictureWindow *window = new InsertHtmlPictureWindow;
    return *window;
}

// Does nothing while the window is open, so an edit in progress isn't switched to insert mode.
void OpenPictureWindowForNewPicture()
{
    if (PictureWindowOpen)
        return;
    PictureEditMode = false;
    InsertHtmlPictureWindow &window = InsertHTMLPicture();
    window.show();
}

// Showing an open window doesn't load it again, so in that case the selected picture is read back
// directly; otherwise showing the window loads it in edit mode. Either way the window is brought
// to the front.
void Picture_EditDblClickWindow()
{
    PictureEditMode = true;
    InsertHtmlPictureWindow &window = InsertHTMLPicture();
    if (PictureWindowOpen)
        window.Restore_HTMLPictureParameters();
    else
        window.show();
    window.raise();
    window.activateWindow();
}
