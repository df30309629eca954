// The export window's cover box: a frame with its title, a preview of the
// cover picture, a drop hint and the "browse" and "remove" buttons. The box
// holds the cover's path (empty: no cover) and, when the cover is the book's
// own first picture, that picture's tag. Lengths are twips, as the window
// lays out its controls.
#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;

class CoverPictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit CoverPictureBox(QWidget *parent = nullptr);

    QFrame *CoverFr = nullptr;
    QLabel *CoverFrT = nullptr;
    QLabel *PicPrev = nullptr;
    QLabel *PicLabT = nullptr;
    QPushButton *BrowseP = nullptr;
    QPushButton *RemoveP = nullptr;

    QString coverPictureFile() const { return coverFile; }
    QString coverImageTag() const { return coverTag; }

    // The window's public methods.
    void RemoveFb2Picture();
    void ShowFb2CoverImagePreview(const QString &path);
    void fb2InsertCoverFromLw(const QString &path);
    // The book's first picture, when it stands before the first heading, becomes the cover.
    void InsertCoverFromBook(const QString &workingFile);

    void BrowseP_Click();
    void RemoveP_Click() { RemoveFb2Picture(); }
    // The first file of a drop becomes the cover when the preview can show it.
    void DropCoverPicture(const QMimeData *data);

    void LayoutCoverBox();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString coverFile;
    QString coverTag;

    bool ShowCoverPicture(const QString &path);
    void PositionCoverPicture();
};
