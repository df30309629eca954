// The DuredirBook export window: the description page on the left, the cover
// box, options and result buttons on the right, the file name and command
// buttons at the bottom. One modeless instance, reached through Fb2F().
// Controls keep their designed places in twips; ArrangeFb2Window moves the
// right column and the bottom row with the window's size.
#pragma once

#include "quillery/fb2/Fb2DescriptionPage.h"
#include "quillery/fb2/Fb2GenreList.h"

#include <QWidget>

#include <functional>

// "import id": take the document id of an imported description. The settings
// file has no place for it, so it lasts for the run.
inline qint16 Fb2ImportId = 0;

class CoverPictureBox;
class HtmlView;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
struct DomEvent;

class Fb2Window : public QWidget
{
    Q_OBJECT

public:
    explicit Fb2Window(QWidget *parent = nullptr);
    ~Fb2Window() override;

    // Controls, by their names.
    QLabel *Label1 = nullptr;
    HtmlView *FB2Header = nullptr;
    HtmlView *GenreList = nullptr;
    CoverPictureBox *CoverBox = nullptr;
    QFrame *Frame1 = nullptr;
    QCheckBox *BookForLibraryB = nullptr, *ImportDescriptionB = nullptr, *ImportIdB = nullptr;
    QCheckBox *IdStart = nullptr, *DashesLength = nullptr, *EncodingL = nullptr;
    QLineEdit *IdStartT = nullptr;
    QPushButton *GenerateIdB = nullptr;
    QComboBox *DashesLengthL = nullptr, *EncodingT = nullptr;
    QCheckBox *KeepUnicodeB = nullptr, *LatinFileNameB = nullptr, *KeepPictureSizesB = nullptr;
    QCheckBox *MultiEmptyLinesB = nullptr, *RemoveLineEndsB = nullptr, *ZipFileB = nullptr, *RemoveEmptyLinesB = nullptr;
    QPushButton *ValidateB = nullptr, *LoadToVerexaB = nullptr, *LoadB = nullptr, *GoToB = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Fb2FileNameB = nullptr;
    QPushButton *MakeBookB = nullptr, *LoadDescriptionB = nullptr, *CleanDescriptionB = nullptr;
    QPushButton *MakeFileNameB = nullptr, *DeleteFilesB = nullptr, *HelpB = nullptr;

    // Start-up and closing.
    // Opens the window beside `mainWindow` (when given) for the book on view.
    void Form_Load(const QWidget *mainWindow = nullptr);
    void ReadFb2Options();
    void EncodingT_Click();
    void ClearFb2Description();
    bool ImportFb2DocumentId();
    void RefreshFb2FileName();
    // The main window shows another book while the window is open.
    void RefreshFb2Window();

    // The description page.
    void LoadFb2Description_IE5(bool blank, bool fromText, const QString &descriptionText);
    void LoadFb2DescriptionFromFile(const QString &path);
    void LoadDescriptionFromDroppedFile(const QString &path);
    // The open dialog for another DuredirBook file's description.
    void LoadDescriptionB_Click();
    void GenerateIdB_Click();
    // The page's commands by element id (the mouse-down handler's dispatch).
    void PageCommand(const QString &id);
    void ToggleGenreList();
    void PickGenre(const QString &genre);
    void SaveUserGenres();
    // With no genre in the page's genre field: says so, and drops the genre
    // list down below the field; true then. False when a genre is there.
    bool AskForMissingGenre();
    // The head of the file from the page: the description element, as wide text.
    QString Fb2MakeDescriptionXml();

    // Making the file.
    void MakeBookB_Click();
    // Covers (true) and uncovers (false) the editor's view while a file is
    // made, so that the book is not edited meanwhile; the main window sets it.
    std::function<void(bool)> CoverEditor;
    void MakeFb2File(bool zip);
    QString Fb2TargetPath;
    QString LastMadeFb2File;

    // Buttons.
    void DeleteFilesB_Click();
    void LoadB_Click();
    void GoToB_Click();

    void ArrangeFb2Window();

    // Window state the tests read.
    const Fb2DescriptionPieces &pieces() const { return page; }
    const Fb2RecentGenres &recentGenres() const { return recent; }
    bool genreListShown() const;
    QString pageFile() const;
    double MinWindowWidth = 0, MinWindowHeight = 0;
    double GenreDropLeft = 0, GenreFieldTop = 0, GenreDropWidth = 0, GenreFieldHeight = 0;
    bool FirstResizePending = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Fb2DescriptionPieces page;
    Fb2PageGeometry geometry;
    Fb2RecentGenres recent;
    QStringList schemaGenres;
    // Where the cover picture of a description read from a file is saved (in
    // the book's work folder; ".png" or ".jpg" in place of its extension).
    QString importedCoverFile;
    bool descriptionCleared = false;
    bool genreListBuilt = false;
    double optionsRightMargin = 0;
    QSize designedSize; // the window's size as made, its fields fitted to the fonts
    QList<QWidget *> rightColumn;
    QList<QWidget *> bottomRow;

    void createControls();
    int fitCaptionsToFonts();
    int fitBottomButtonsToFonts();
    void connectControls();
    void setOptionBoxes();
    void optionReleased(QCheckBox *box);
    bool dropOnLoadDescription(QEvent *event);
    Fb2PageValues valuesFromBook() const;
    bool takeStoredDescription(Fb2PageValues &values, bool fromText, const QString &text);
    void showPage();
    void showBookCover();
    void forgetMadeFile();
    void showFileNameCaption(const QString &caption);
    void pageLoaded();
    bool pageMouseDown(DomEvent &event);
    bool pageKeyDown(DomEvent &event);
    bool genreMouseDown(DomEvent &event);
    void buildGenreListPage();
    void togglePiece(const QString &iconId);
    void refreshKeptBlocks();
    void measureGenreField();
    void setFieldWidths();
    QString workFolder() const;
};

// The single instance, made on first use.
Fb2Window &Fb2F();
// Whether the instance exists (without making it).
bool Fb2FExists();
