// The "Make Leafwright file" window: the seven header fields of the open book,
// the genre and language pick lists, the writer's options and the proposed file
// name; "make lw file" writes the book file.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

class MakeLwFileWindow : public QWidget
{
    Q_OBJECT

public:
    MakeLwFileWindow();

    QLineEdit *AuthBox = nullptr;
    QLineEdit *TitBox = nullptr;
    QLineEdit *SubTitBox = nullptr;
    QPlainTextEdit *AbstractT = nullptr;
    QLineEdit *GenreBox = nullptr;
    QListWidget *GenresL = nullptr;
    QPushButton *GeAdd = nullptr;
    QPushButton *GeRemove = nullptr;
    QPushButton *GeDefault = nullptr;
    QLineEdit *LangBox = nullptr;
    QListWidget *LangL = nullptr;
    QPushButton *LangAdd = nullptr;
    QPushButton *LangRemove = nullptr;
    QComboBox *RatingB = nullptr;
    QCheckBox *KeepGenreB = nullptr;
    QCheckBox *KeepPictureSizeB = nullptr;
    QCheckBox *CompressB = nullptr;
    QCheckBox *LatFileB = nullptr;
    QCheckBox *HyphenateB = nullptr;
    QLineEdit *ParIndB = nullptr;
    QLabel *FileSavedL = nullptr;
    QLineEdit *FileSavedB = nullptr;
    QPushButton *MakeLwFileB = nullptr;
    QPushButton *CancelBut = nullptr;
    QPushButton *DeleteFilesB = nullptr;
    QPushButton *help = nullptr;

    QString GenreListFile;
    QString LanguageListFile;

    // The fields again from the open book and the file it was loaded from.
    void RefreshFromBook();
    void MakeLwFileName();
    void CheckForLwFileHeader(const QString &filePath);
    void CreateLwAbstract();

    void MakeLwFileB_Click();
    void DeleteFilesB_Click();
    void GeRemove_Click();
    void LangRemove_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillTitleAndAuthor();
    void fillSubtitle();
    void detectLanguage();
    void pickItem(QListWidget *list, QLineEdit *box, QListWidgetItem *item);
    void addItem(QListWidget *list, QLineEdit *box, bool genre);
    void removeSelected(QListWidget *list);
};

// Whether the window is loaded (OwnFormatWindowOpen tells the main window).
bool MakeLwFileFExists();
// The window's single instance, created and loaded on first use; "make" and
// "cancel" release it.
MakeLwFileWindow *MakeLwFileF();

// Fills a list widget from a pick-list file, writing the defaults first when the file is missing.
void LoadPickListInto(QListWidget *list, const QString &file, const QStringList &defaults);
QStringList PickListItems(const QListWidget *list);
