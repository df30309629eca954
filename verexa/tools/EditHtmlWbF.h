// The HTML fragment editor: the markup of the source view's selection as plain
// text in an editing pane, written back into the view on "apply". Line ends
// show a mark that the pane draws and that is no character of its text, so no
// character of a book is ever taken for it; "color" colours the tags in the
// pane only; a click shows the codes of the character after it. Not modal: every
// activation loads the view's current selection again.
#pragma once

#include <QFont>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace verexa {

class EditHtmlWindow : public QWidget
{
    Q_OBJECT

public:
    explicit EditHtmlWindow(QWidget *parent = nullptr);
    ~EditHtmlWindow() override;

    void LoadFragmentIntoEditor();
    void ApplyFragment();
    void ColourEditorSource();
    void ChooseEditorFont();
    void ApplyEditorFont();
    // The codes of the character after the pane's caret.
    void ShowCaretCharacterCodes();
    void ShowFindWindow();

    QTextEdit *HtmlEditor = nullptr;
    QPushButton *ApplyB = nullptr;
    QPushButton *RefreshB = nullptr;
    QPushButton *ColorB = nullptr;
    QPushButton *FontB = nullptr;
    QPushButton *FindB = nullptr;
    QCheckBox *ValidateSelectionB = nullptr;
    QLineEdit *HexNumT = nullptr;
    QLineEdit *AsciiNumT = nullptr;
    QLabel *HexL = nullptr;
    QLabel *AscL = nullptr;

    int FirstLine = -1;
    int LastLine = -1;
    std::optional<QFont> EditorFont;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString LoadedText; // the pane's text as loaded, without markers
};

// The single instance, created on first use.
EditHtmlWindow *EditHtmlWbF();

} // namespace verexa
