#pragma once

#include <QWidget>

class HtmlView;
class PaneFindBox;
class QComboBox;
class QPushButton;

// The file viewer: one page or Leafwright book file (unpacked first) in a browse-mode pane, with a find
// box and, when the caller wants it, the help viewer's five text sizes. Links are handled as in the help
// viewer: web addresses go to the library browser, other remote ones are refused.
class WbFWindow : public QWidget
{
    Q_OBJECT
public:
    WbFWindow();

    QPushButton *FindB = nullptr;
    QComboBox *ZoomSizeL = nullptr;
    HtmlView *WB = nullptr;
    PaneFindBox *FindBox = nullptr;
    QString CurrentFile; // the default window's file ("" in a window opened as a new one)
    QString UnpackFolder; // this window's unpacked pages

    // Shows File (captioned when Caption is not empty; sizes in pixels, each applied when above 0) in a new
    // window or in this one. A missing file, or a book that cannot be unpacked, is reported and shows nothing.
    void ShowFileInWb_NoLang(const QString &File, const QString &Caption, float Width, float Height, float Left,
                             float Top, bool NewWindow, bool ShowZoom);
    void ApplyViewerZoom();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void WB_DocumentComplete(const QString &url);
    void showIn(WbFWindow *target, const QString &file, const QString &caption, float width, float height,
                float left, float top, bool showZoom);
    bool skipNextPage_ = false;
};

// The program's default file viewer, made on first use and reused.
WbFWindow &WbF();
