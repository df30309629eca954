#pragma once

// The dialog "good paragraph ends": the characters that may end a paragraph,
// typed as text with "chr(N)" for characters hard to type. The element browser
// finds the paragraphs that end otherwise.

#include <QDialog>

class QLineEdit;
class QPushButton;

class ValidParEndsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ValidParEndsWindow(QWidget *parent = nullptr);

    QLineEdit *GoodParEndsT;
    QLineEdit *GoodParEndsViewT;
    QPushButton *PreviewB;
    QPushButton *DefaultB;
    QPushButton *CancelB;
    QPushButton *DoneB;

    // The characters of the typed list, one blank between two.
    void RefreshSymbolPreview();
};

// Shows the dialog modally at the top-left corner of `placeAt` (the element
// browser) when given; "done" stores ParagraphEndChars and ParagraphEndCharsResolved.
void ShowValidParEndsF(QWidget *placeAt);
