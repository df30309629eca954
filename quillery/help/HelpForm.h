#pragma once

#include "quillery/help/HelpContentsPage.h"

#include <QWidget>

class HtmlView;
class PaneFindBox;
class QComboBox;
class QPushButton;
class QToolButton;

// Quillery's one quick-help window: the page of the interface language, a drop-down table of contents
// built from the page's named anchors, a language switch, five text sizes and a find box. Web links
// (http:// and ftp://) open in the library browser; the page stays.
class HelpFormWindow : public QWidget
{
    Q_OBJECT
public:
    HelpFormWindow();

    QPushButton *lang = nullptr;
    QComboBox *ZoomSizeL = nullptr;
    QPushButton *FindB = nullptr;
    HtmlView *ContTitHTML = nullptr;
    QToolButton *ShowContBut = nullptr;
    HtmlView *HtmlHelp = nullptr;
    HtmlView *ContHTML = nullptr;
    PaneFindBox *FindBox = nullptr;

    QString RussianPage;
    QString EnglishPage;
    QString CurrentPage;
    QString ContentsFile; // ContHelp.htm in this copy's own work folder
    QString UnpackFolder; // this viewer's unpacked pages
    QString PendingAnchor;
    bool AnchorPending = false;
    bool SkipNextPage = false;
    QList<HelpContentsEntry> Contents;

    void lang_Click();
    void ShowContBut_Click();
    void FindB_Click();
    int ApplyHelpZoom(bool computeOnly);
    void ChooseContentsEntry(int number);
    bool ContentsOpen() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void HtmlHelp_DocumentComplete(const QString &url);
    void BuildContents();
    void CloseContents();
    void GoToHelpAnchor();
    void FitContentsPane();

    double loadWidth = 0;
    double loadHeight = 0;
    double loadHelpWidth = 0;
    double loadHelpHeight = 0;
};

// The help window while it is open, else nullptr.
HelpFormWindow *HelpForm();
void CloseHelpForm();

// Shows a topic: the Russian or the English page as the interface language says (a bare file name is
// taken from the help folder; a Leafwright book file is unpacked first), the caption when not empty, the
// outer width, height, left and top in twips where above 0, and the anchor (an entry's text, else an
// element id) once the page has loaded. A missing page is reported and an open window keeps its page.
void Show_CurrentHelp(const QString &rusFile, const QString &engFile, const QString &caption, float width,
                      float height, const QString &anchor, float left, float top, qint16 reserved);

// What the help pane does with a link: web addresses (http, https, ftp) go to the library browser, other
// remote addresses are refused with a message naming them; both keep the page. Local pages load.
void HelpPaneNavigation(const QString &url, bool &cancel, bool &skipNextPage);
