// The small read-only window that shows the description page an imported
// DuredirBook book left in its work folder (Ctrl+D).
#pragma once

#include <QWidget>

class HtmlView;

class Fb2DescriptionWindow : public QWidget
{
    Q_OBJECT

public:
    explicit Fb2DescriptionWindow(QWidget *parent = nullptr);
    HtmlView *ShowDescription = nullptr;

    // Shows the current book's description page; nothing when the book has none.
    void ShowFf2Description();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

Fb2DescriptionWindow &Fb2DescriptionViewer();
// The page the current book's description is kept in.
QString Fb2DescriptionPagePath();
