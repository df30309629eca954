// The comment formatting bar: lists of font names, size words, styles and
// colours; a click applies the entry to the document's selection through its
// editing commands, or to the whole text through the BODY's style. In the mode
// "CleanUpComment" whole-text choices also become the comment font settings.
#pragma once

#include <QDialog>
#include <QPointer>

class HtmlDocument;
class QCheckBox;
class QRadioButton;
class SimpleComboBox;

class DhtmlEditorWindow : public QDialog
{
    Q_OBJECT

public:
    DhtmlEditorWindow();

    SimpleComboBox *FontNameL = nullptr;
    SimpleComboBox *FontSizeL = nullptr;
    SimpleComboBox *FontStyleL = nullptr;
    SimpleComboBox *FontColorL = nullptr;
    QCheckBox *ApplyForWholeTextB = nullptr;
    QRadioButton *ForeColorB = nullptr;
    QRadioButton *BackColorB = nullptr;

    // The document the bar formats (none: clicks do nothing) and the opener's mode name.
    QPointer<HtmlDocument> DhtmlEditorDoc;
    QString DhtmlEditorMode;

    void FillFormatLists();
    bool IsNothingSelected() const;
    // "FontName", "FontSize" or "FontStyle".
    void ShowCommentFontSetting(const QString &which);
    void SaveCommentFontSetting(const QString &which);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyEntry(SimpleComboBox *list, const QString &entry);
    void applyToSelection(const QString &command, const QString &value);
    void wrapSelection(const QString &tag);
};

// Opens the one bar on the document (nothing when there is none). Left and top
// are twips, used when above 0; the caption when not empty; show mode as the
// shared dialogs have it.
void ShowDhtmlEditorDlg(HtmlDocument *document, const QString &modeName, float left, float top,
                        const QString &caption, qint16 showMode, QWidget *owner);
// The bar when it is open, else null.
DhtmlEditorWindow *OpenDhtmlEditor();
