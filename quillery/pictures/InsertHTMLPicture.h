// The picture window: takes a picture from a file (browse or drop) or from
// the clipboard, keeps a working copy in the book's "TmpImg" folder, shows it
// fitted in a preview, sizes it in pixels or percent and inserts it at the
// book's selection, or changes a picture the user double-clicked. One window
// for the whole run, shown modeless; it works on the installed book view.
#pragma once

#include "quillery/pictures/PictureMarkup.h"
#include "quillery/pictures/PictureSizeBoxes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// True from the window's load until it closes: the openers do nothing then.
inline bool PictureWindowOpen = false;
// True while the window edits a picture already in the book.
inline bool PictureEditMode = false;

class InsertHtmlPictureWindow : public QWidget
{
    Q_OBJECT

public:
    InsertHtmlPictureWindow();

    // Makes the working copy of a picture file (see PreparePictureForInsert).
    void PreparePictureForInsert(QString &path, bool useBookFolder, bool &ok);
    void InsertNewHtmlPicture();
    void Restore_HTMLPictureParameters();

    void BrowseB_Click();
    void TakeDroppedPicture(const QString &path);
    void TakePictureFromClipboard();
    void ApplyB_Click();
    void DefaultSizeB_Click();
    void DeleteB_Click();
    void UndoB_Click();
    void HelpB_Click();
    // The selection no longer holding the edited picture forgets it.
    void Form_Activate();

    QLabel *PicPrew = nullptr;
    QLabel *Label8 = nullptr;
    QPushButton *BrowseB = nullptr;
    QPushButton *FromClipboardB = nullptr;
    QComboBox *AlignB = nullptr;
    QLineEdit *BorderB = nullptr;
    QLineEdit *HorSpaceB = nullptr;
    QLineEdit *VertSpaceB = nullptr;
    QCheckBox *InLineB = nullptr;
    QLineEdit *SizeBoxes[PictureSizeBoxes::BoxCount] = {};
    QToolButton *WidthUpDown[2] = {}; // up, down
    QToolButton *HeightUpDown[2] = {};
    QCheckBox *KeepRatioB = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *ImFileNameB = nullptr;
    QLineEdit *HtmImagelSrc = nullptr;
    QPushButton *ApplyB = nullptr;
    QLineEdit *DefWidthT = nullptr;
    QPushButton *DefaultSizeB = nullptr;
    QPushButton *DeleteB = nullptr;
    QPushButton *UndoB = nullptr;
    QPushButton *RbPicB = nullptr;
    QPushButton *HelpB = nullptr;

    QString PicturePath;
    QString TmpImgFolder;
    // The six size boxes' model; the line edits show its texts.
    PictureSizeBoxes sizes;
    PictureReadBack edited;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void SetPictureButtons(const QString &mode, bool deleteOn, bool undoOn);
    void ShowPictureInPreview();
    void ClearPreview();
    void SetFileBoxColour(const QColor &colour);
    void StoreDefaultPictureWidth();
    // Takes a chosen or dropped file: checked, copied and shown, or refused.
    void TakeChosenPicture(bool rememberFolder);
    void SetSizeText(PictureSizeBoxes::Box box, const QString &text);
    void ShowSizeTexts();
    PictureTagFields TagFields() const;
    void ResetControls();

    double PreviewBoxWidth = 0, PreviewBoxHeight = 0; // twips
    int OpenHeight = 0;
};

InsertHtmlPictureWindow &InsertHTMLPicture();
// The menu, the toolbar button and F5: the window for a new picture, unless it is open.
void OpenPictureWindowForNewPicture();
// The editor's double click on a picture: the window on the selected picture.
void Picture_EditDblClickWindow();
