// A small font dialog: lists of font names, size words and style words, an
// "apply" button and an "apply on change" box. Applying leaves the choice in
// FontDlgChosen* and calls the opener's method back; the dialog stays open.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class SimpleComboBox;

class FontDlgWindow : public QDialog
{
    Q_OBJECT

public:
    explicit FontDlgWindow(QWidget *parent = nullptr);

    SimpleComboBox *FontNameL = nullptr;
    SimpleComboBox *FontSizeL = nullptr;
    SimpleComboBox *FontStyleL = nullptr;
    QPushButton *ApplyB = nullptr;
    QCheckBox *ApplyOnChangeB = nullptr;

    // Fills the lists from the opener's values and shows the start values.
    void FillFontLists();
    void ApplyFontChoice();
};

// The one shared dialog, made on first use (its lists filled then).
FontDlgWindow *SharedFontDlg();
