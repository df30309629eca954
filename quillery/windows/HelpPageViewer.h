#pragma once

#include <QWidget>

class QTextBrowser;

// Shows the reading program's help page "PagemoorHelp.htm" of the program folder,
// scrolled to the section that HelpPageSection1, HelpPageSection2,
// HelpPageBrowser or HelpPageDownloader asks for. The page is shown by a plain
// rich-text browser until the program's own HTML view takes its place.
class ShowHelpFormWindow : public QWidget
{
    Q_OBJECT

public:
    ShowHelpFormWindow();

    QTextBrowser *HelpRead = nullptr;

    // False when the help page is missing: the user was told and the window closes again.
    bool Form_Load();
    void HelpRead_DocumentComplete();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString helpPagePath_;
    bool pageComplete_ = false;
};

// The help window, created and loaded on first use; null when the help page is missing.
ShowHelpFormWindow *ShowHelpForm();
void UnloadShowHelpForm();
