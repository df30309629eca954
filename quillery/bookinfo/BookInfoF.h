// The book info window: the information page of the book on view, its
// statistics, and the element finder whose entries scroll the editor to an
// element and select it. Modeless, without an owner, a single instance.
#pragma once

#include "quillery/bookinfo/BookInfoPages.h"

#include <QWidget>

#include <functional>
#include <vector>

class HtmlView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

struct BookInfoHost
{
    // The live document of the book on view, or null.
    std::function<HtmlDocument *()> document;
    // Length and last-write time of the input file, as recorded when the book was opened.
    std::function<std::pair<qint64, QDateTime>()> inputFile;
    // The main window's place (left, top, width in twips) the window is centred over.
    std::function<QRect()> mainWindowTwips;
};

class BookInfoWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BookInfoWindow(BookInfoHost host);

    HtmlView *BookInfoL = nullptr;
    QLabel *Label3 = nullptr;
    HtmlView *StatisticsInfoL = nullptr;
    QPushButton *StatBookB = nullptr;
    QPushButton *StatTextB = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *BookmarksNamesL = nullptr;
    QLabel *Label2 = nullptr;
    QListWidget *BookMarksPosL = nullptr;
    QGroupBox *DirectionOF = nullptr;
    QCheckBox *FindHeadesB = nullptr;
    QCheckBox *FindTitlesB = nullptr;
    QCheckBox *FindSubtitlesB = nullptr;
    QCheckBox *FindEpigB = nullptr;
    QCheckBox *FindVersesB = nullptr;
    QCheckBox *FindTxtAutB = nullptr;
    QCheckBox *FindEmphB = nullptr;
    QCheckBox *FindBoldB = nullptr;
    QCheckBox *FindPicturesB = nullptr;
    QPushButton *FindElementsB = nullptr;
    QPushButton *HelpB = nullptr;

    void ShowBookInfoPage();
    void FindBookElements();
    void GoToFoundElement();
    void ShowTextStatistics();
    void ShowBookStatistics();

    // The page files of this running copy.
    static QString InfoPageFile();
    static QString StatisticsPageFile();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    BookInfoHost host;
    std::vector<FoundElement> FoundElements;
};

// Opens the window (loading it when it is not open); with an empty recent list it closes at once.
void ShowBookInfo(const BookInfoHost &host);
// The open window, or null.
BookInfoWindow *BookInfoIfOpen();
void CloseBookInfoWindow();
