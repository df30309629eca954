#pragma once

#include "quillery/spell/CustomDictionary.h"
#include "platform/spell/Speller.h"
#include "platform/web/TextRange.h"

#include <QWidget>

#include <functional>
#include <memory>

class HtmlDocument;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// What the spell check needs of the program that shows it.
struct SpellCheckHost
{
    std::function<HtmlDocument *()> document; // the book on view, or none
    std::function<std::unique_ptr<Speller>()> makeSpeller; // Hunspell when not given
    std::function<void()> bookChanged; // a word was replaced
    // The reader's own page scrolling is left while the window is open ("PM" to "MS") and restored after.
    std::function<void(const QString &scrollMode)> applyScrollMode;
    std::function<void()> showHelp;
    QString caption = QStringLiteral(" HTML Spell Check"); // of the check layout
    std::function<void()> wordSelected; // each suspicious word selected in the book
    QWidget *mainWindow = nullptr; // the window opens centred on it
};

// The spell check: walks the book's text part by part (200 words from the caret, or the selection),
// selects each misspelt word in the book with its suggestions, and ignores, replaces or adds it to the
// user's dictionary. A second layout edits that dictionary.
class SpellCheckWindow : public QWidget
{
    Q_OBJECT
public:
    SpellCheckWindow(SpellCheckHost host, QString dictionaryFile);
    ~SpellCheckWindow() override;

    QLineEdit *txtWord = nullptr;
    QLineEdit *txtReplaceWith = nullptr;
    QListWidget *lstWords = nullptr;
    QLabel *ReportL = nullptr;
    QPushButton *ReplaceB = nullptr;
    QPushButton *Ignore = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Add = nullptr;
    QPushButton *Edit = nullptr;
    QPushButton *help = nullptr;
    QPushButton *SelIniB = nullptr;
    QPushButton *StartB = nullptr;
    QPushButton *Remove = nullptr;
    QPushButton *ClearAll = nullptr;
    QPushButton *Done = nullptr;
    QPushButton *Cancel1 = nullptr;
    QListWidget *CustWords = nullptr;

    void StartB_Click();
    void Ignore_Click();
    void ReplaceB_Click();
    void Add_Click();
    void Cancel_Click();
    void SelIniB_Click();
    void Edit_Click();
    void Done_Click();
    void Cancel1_Click();
    void Remove_Click();
    void ClearAll_Click();
    void lstWords_DblClick(QListWidgetItem *item);
    // Takes the search area from the book's selection, as every activation of the window does.
    void TakeAreaFromSelection();

    bool WordShown() const { return wordShown_; }
    int FoundCount() const { return foundCount_; }
    int ReplacedCount() const { return replacedCount_; }
    const CustomDictionary &Dictionary() const { return dictionary_; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void HtmlSpellCheck(bool continuing);
    bool CheckPart();
    bool ShowNextWord();
    void ExtendSpellPart();
    void FinishSpellCheck();
    void ShowReport(const QString &text);
    void ShowRunningReport();
    void ClearWord();
    void ShowCheckLayout(bool check);

    SpellCheckHost host_;
    std::unique_ptr<Speller> speller_;
    CustomDictionary dictionary_;
    TextRange partRange_;
    TextRange areaRange_;
    TextRange partEnd_; // where the part being reviewed ends
    QString areaText_;
    QList<MisspeltWord> errors_;
    int errorIndex_ = 0;
    int positionShift_ = 0;
    int foundCount_ = 0;
    int replacedCount_ = 0;
    bool wordShown_ = false;
    bool keepStateOnActivate_ = false;
    QString keptScrollMode_;
    bool keptInReader_ = false; // the screen's mode when the scrolling was taken
};

// The window's one instance: created on first use, gone when it closes.
SpellCheckWindow *SpellCheckF();
void ShowSpellCheck(const SpellCheckHost &host);
void UnloadSpellCheckF();
