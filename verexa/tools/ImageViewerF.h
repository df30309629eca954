// The image viewer: one picture file shown centred with a 2-pixel margin, its
// size in pixels, the tag the context menu examined and the picture's opening
// tag in the status bar. The shown file is deleted once the picture is on screen.
#pragma once

#include <QWidget>

class QLabel;
class QStatusBar;

namespace verexa {

class ImageViewerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ImageViewerWindow(QWidget *parent = nullptr);
    // Shows an existing picture file (not modal); a missing one changes nothing.
    void ShowImageInViewer(const QString &path, const QString &openingTag);
    // Panel 1 to 3 of the status bar.
    QString StatusPanel(int panel) const;

    QLabel *ImVi = nullptr;
    QStatusBar *StatusMsg = nullptr;
    QString imagePath;
    QString imageTag;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *panels[3] = {};
};

ImageViewerWindow *ImageViewerF();
void UnloadImageViewerF();

} // namespace verexa
