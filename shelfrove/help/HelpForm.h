#pragma once

#include "shelfrove/help/HelpContents.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

class HtmlView;
class QPushButton;
class QToolButton;
struct DomEvent;

namespace Shelfrove {
// Whether help pages are shown in Russian: 0 false, -1 true (a browser setting).
inline qint16 HelpInRussian = 0;
} // namespace Shelfrove

// Shelfrove's help window: the help page in the suite's own HTML view, a title strip and a drop-down list of
// the page's headings, and a button that switches between the English and the Russian page. Web links in a
// page open in a new copy of the library browser.
class HelpFormWindow : public QWidget
{
    Q_OBJECT
public:
    HelpFormWindow();

    QPushButton *lang = nullptr;
    HtmlView *ContTitHTML = nullptr;
    QToolButton *ShowContBut = nullptr;
    HtmlView *HtmlHelp = nullptr;
    HtmlView *ContHTML = nullptr;

    QString RusHelpFile;
    QString EngHelpFile;
    QString CurrentHelpFile;
    // The contents page: this window's own work file in a private folder under the temporary folder, which
    // no other user can have made or filled beforehand; empty when that folder cannot be made.
    QString ContentsFile;
    QList<HelpContentsEntry> Contents;
    bool NavigationCancelled = false;
    bool ContentsHeightSet = false;

    void ShowContBut_Click();
    void lang_Click();
    void CollectHelpContents();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void HtmlHelp_DocumentComplete(const QString &url);
    void ContHTML_DocumentComplete();
    void ContDoc_onreadystatechange();
    bool ContDoc_onmousemove(DomEvent &event);
    bool ContDoc_onmousedown(DomEvent &event);
    void SetContentsHeight(double extraPixels);
    void ShowLanguage(bool russian);

    QTemporaryDir contentsFolder {QDir::tempPath() + QStringLiteral("/shelfrove-help-XXXXXX")};
    double initialWidth = 0;
    double initialHeight = 0;
    double initialHelpWidth = 0;
    double initialHelpHeight = 0;
};

// The help window's instance when one is open, else nullptr.
HelpFormWindow *HelpForm();

// Shows the Russian or English page as the interface language says, with the caption (empty keeps it), and the
// outer width and height in twips (0 or less keeps each). A missing page shows a message in the page's
// language and leaves the window as it was.
void Show_CurrentHelp(const QString &russianPage, const QString &englishPage, const QString &caption, float width,
                      float height);
