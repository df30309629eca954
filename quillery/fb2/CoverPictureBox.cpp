/*
 * Keeps the export window's cover picture box: the cover's path in coverFile, the tag of the
 * book's picture in coverTag, and the layout of the frame, title, preview, drop hint and two
 * buttons. The browse dialog, a drop, a path passed in by the window and the book's own first
 * picture each put a path in coverFile and then call ShowCoverPicture. ShowCoverPicture fits the
 * image into the room above the buttons and centres it. RemoveFb2Picture clears the path and
 * brings back the empty layout with its hint. All placement converts pixel geometry to twips and
 * back through the screen's twips-per-pixel globals, and resizeEvent redoes it for whichever state
 * is current.
 */
#include "quillery/fb2/CoverPictureBox.h"

#include "platform/forms/ModalSeam.h"
#include "platform/image/ImageService.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/PictureService.h"
#include "quillery/text/BookLinks.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <QString>
#include <cmath>

namespace {

// Twips to whole pixels, rounded to nearest: 1500 twips at 15 twips per pixel give 100.
int px(double twips, double perPixel)
{
    return int(std::lround(twips / perPixel));
}

double tw(int pixels, double perPixel)
{
    return pixels * perPixel;
}

// Geometry of a control in twips.
struct Box {
    double left, top, width, height;
};

// A widget's pixel geometry in twips, each axis with its own ratio.
Box twipsOf(const QWidget *w)
{
    return {tw(w->x(), TwipsPerPixelX), tw(w->y(), TwipsPerPixelY), tw(w->width(), TwipsPerPixelX),
            tw(w->height(), TwipsPerPixelY)};
}

// Moves by a twips position, rounding each coordinate to pixels.
void moveTo(QWidget *w, double left, double top)
{
    w->move(px(left, TwipsPerPixelX), px(top, TwipsPerPixelY));
}

} // namespace

CoverPictureBox::CoverPictureBox(QWidget *parent)
    : QWidget(parent)
{
    // Drops are accepted on the whole box; dragEnterEvent lets only URL drags in.
    setAcceptDrops(true);
    CoverFr = new QFrame(this);
    CoverFr->setFrameShape(QFrame::Box);
    CoverFrT = new QLabel(QStringLiteral("book cover picture"), this);
    PicPrev = new QLabel(this);
    PicLabT = new QLabel(QStringLiteral("drag and drop \r\npicture file here\r\n"), this);
    PicLabT->setAlignment(Qt::AlignCenter);
    BrowseP = new QPushButton(QStringLiteral("browse"), this);
    RemoveP = new QPushButton(QStringLiteral("remove"), this);
    for (QLabel *label : {CoverFrT, PicLabT})
        label->adjustSize();
    connect(BrowseP, &QPushButton::clicked, this, &CoverPictureBox::BrowseP_Click);
    connect(RemoveP, &QPushButton::clicked, this, &CoverPictureBox::RemoveP_Click);
    resize(160, 220);
}

// The frame fills the box and the buttons sit 4 px above the bottom, each half the width less 9.
// At width 160 Browse spans x 6 to 77 and Remove x 83 to 154, leaving 6 px at either side. The
// inner controls then follow the current state.
void CoverPictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    CoverFr->setGeometry(rect());
    CoverFrT->move(0, 2);
    const int buttonTop = height() - BrowseP->sizeHint().height() - 4;
    BrowseP->setGeometry(6, buttonTop, width() / 2 - 9, BrowseP->sizeHint().height());
    RemoveP->setGeometry(width() / 2 + 3, buttonTop, width() / 2 - 9, RemoveP->sizeHint().height());
    if (coverFile.isEmpty())
        LayoutCoverBox();
    else
        ShowCoverPicture(coverFile);
}

// Empty-state layout: the preview is 80% of the frame's width and 80% of its height less a
// button's height. It is centred across the frame and starts 6 px below the title, with the hint
// centred inside it.
void CoverPictureBox::LayoutCoverBox()
{
    const Box frame = twipsOf(CoverFr);
    const Box title = twipsOf(CoverFrT);
    const Box browse = twipsOf(BrowseP);
    const double previewWidth = 0.8 * frame.width;
    const double previewHeight = 0.8 * (frame.height - browse.height);
    PicPrev->resize(px(previewWidth, TwipsPerPixelX), px(previewHeight, TwipsPerPixelY));
    const double previewLeft = frame.left + (frame.width - previewWidth) / 2;
    const double previewTop = title.top + title.height + 6 * TwipsPerPixelY;
    moveTo(PicPrev, previewLeft, previewTop);
    const Box hint = twipsOf(PicLabT);
    moveTo(PicLabT, previewLeft + (previewWidth - hint.width) / 2, previewTop + (previewHeight - hint.height) / 2);
    moveTo(CoverFrT, frame.left + (frame.width - title.width) / 2, title.top);
}

// The upper limit is the frame's top down to the buttons less 30 px, and the width limit is the
// frame less the buttons' side margin twice. The hint is hidden before the fit and stays hidden
// when it fails; then the preview is only cleared.
bool CoverPictureBox::ShowCoverPicture(const QString &path)
{
    if (path.isEmpty())
        return false;
    PicLabT->hide();
    const Box frame = twipsOf(CoverFr);
    const Box browse = twipsOf(BrowseP);
    const double maxHeight = (browse.top - frame.top) - 30 * TwipsPerPixelX;
    const double maxWidth = frame.width - 2 * (browse.left - frame.left);
    if (!ShowImageFitted(path, 30 * TwipsPerPixelX, maxWidth, maxHeight, PicPrev)) {
        PicPrev->clear();
        return false;
    }
    // The fitted picture's size is only known now, so it is centred after the fit.
    PositionCoverPicture();
    return true;
}

// The preview goes 5 px under the title; the hint is centred 8 px above the frame's middle.
void CoverPictureBox::PositionCoverPicture()
{
    const Box frame = twipsOf(CoverFr);
    const Box title = twipsOf(CoverFrT);
    const Box preview = twipsOf(PicPrev);
    const Box hint = twipsOf(PicLabT);
    moveTo(PicPrev, frame.left + (frame.width - preview.width) / 2, title.top + title.height + 5 * TwipsPerPixelY);
    moveTo(PicLabT, frame.left + (frame.width - hint.width) / 2, frame.top + (frame.height - hint.height) / 2 - 8 * TwipsPerPixelY);
    moveTo(CoverFrT, frame.left + (frame.width - title.width) / 2, title.top);
}

void CoverPictureBox::RemoveFb2Picture()
{
    PicPrev->clear();
    coverFile.clear();
    LayoutCoverBox();
    PicLabT->show();
}

// Only a path to an existing file replaces the cover; otherwise the current cover, if any, is
// shown again.
void CoverPictureBox::ShowFb2CoverImagePreview(const QString &path)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        coverFile = path;
    ShowCoverPicture(coverFile);
}

// The path is stored before the check and dropped again when GetLoadablePictureFile answers
// "error".
void CoverPictureBox::fb2InsertCoverFromLw(const QString &path)
{
    coverFile = path;
    if (GetLoadablePictureFile(path) == QLatin1String("error"))
        coverFile.clear();
    else
        ShowCoverPicture(coverFile);
}

// GetFirstImageFile fills coverTag through its argument; when it finds no file the tag is cleared
// again, so a tag never stands without a path.
void CoverPictureBox::InsertCoverFromBook(const QString &workingFile)
{
    coverTag.clear();
    QString page = ReadWholeFile(workingFile);
    coverFile = GetFirstImageFile(page, coverTag, false);
    if (!coverFile.isEmpty())
        ShowCoverPicture(coverFile);
    else
        coverTag.clear();
}

void CoverPictureBox::BrowseP_Click()
{
    // The old cover is dropped before the dialog opens: cancelling or picking an unloadable file
    // leaves coverFile empty.
    coverFile.clear();
    QFileDialog dialog(this);
    dialog.setNameFilter(QStringLiteral("Pictures (*.bmp *.cur *.emf *.gif *.ico *.jpg *.png *.wmf);;BMP - Windows Bitmap "
                                        "(*.bmp);;GIF (*.gif);;JPG - JPEG (*.jpg);;PNG - Portable Network Graphics (*.png)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Falls back to the home folder once the remembered folder no longer exists.
    dialog.setDirectory(QDir(LastPictureFolder).exists() ? LastPictureFolder : QDir::homePath());
    if (ShowModal(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (GetLoadablePictureFile(path) == QLatin1String("error"))
        return;
    coverFile = path;
    // Kept with a trailing slash for the next dialog.
    LastPictureFolder = QFileInfo(path).absolutePath() + u'/';
    ShowCoverPicture(coverFile);
}

void CoverPictureBox::DropCoverPicture(const QMimeData *data)
{
    // As in browsing, the old path goes first; an empty drop, a non-local URL or an unloadable
    // file leaves no cover path.
    coverFile.clear();
    if (!data || data->urls().isEmpty())
        return;
    const QString path = data->urls().first().toLocalFile();
    if (path.isEmpty() || GetLoadablePictureFile(path) == QLatin1String("error"))
        return;
    coverFile = path;
    PicLabT->hide();
    ShowCoverPicture(coverFile);
}

// Only drags carrying URLs are accepted; others never reach dropEvent.
void CoverPictureBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CoverPictureBox::dropEvent(QDropEvent *event)
{
    DropCoverPicture(event->mimeData());
    event->acceptProposedAction();
}
