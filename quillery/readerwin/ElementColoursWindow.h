#pragma once

// The colours of the nine book elements that carry their own colour: a swatch
// press gives the checked element kind the swatch's colour as the palette file
// has it, and a preview page shows one sample of each kind in its colour.
// "cancel" brings back the colours the window opened with; the preview file
// exists only while the window is open.

#include <QDialog>
#include <QStringList>
#include <functional>

class HtmlView;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SwatchGrid;

struct ElementColourKind
{
    const char *caption;
    const char *id; // the sample's id in the preview
    QString *colour; // the setting
    const char *defaultColour;
};

// The nine kinds in the order a swatch press looks for the checked one.
const std::vector<ElementColourKind> &ElementColourKinds();

// The preview page's markup for the current colours, English or Russian samples.
QString ElementsPreviewHtml(bool russian);

class ElementColoursWindow : public QDialog
{
    Q_OBJECT

public:
    // `tablePath` is the palette file, `previewPath` where the preview page goes.
    ElementColoursWindow(const QString &tablePath, const QString &previewPath, std::function<void()> help = {},
                         QWidget *parent = nullptr);
    ~ElementColoursWindow() override;

    SwatchGrid *grid;
    std::vector<QRadioButton *> options; // in the order of ElementColourKinds()
    QLineEdit *ColorT;
    QPushButton *SetUserColorB;
    QPushButton *HelpB;
    QPushButton *DoneB;
    QPushButton *CancelB;
    QPushButton *DefaultB;
    HtmlView *PreviewDH;

    void SelectElementInPreview(const QString &id);
    void BuildElementsPreview();

    // "done", "cancel" and the close box all end here.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void swatchPressed(int n, const QString &colourText);
    void uncheckOptions();
    void clearSelection();
    void restoreSaved();
    void restoreDefaults();

    QString previewPath;
    QStringList saved;
};
