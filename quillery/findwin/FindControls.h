// The controls the find windows share: the search and direction options, the replace options frame, the
// command buttons and the report line, made with their captions and first states.
#pragma once

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

struct FindControls
{
    QGroupBox *searchOF = nullptr; // whole word, match case (a window may add more)
    QCheckBox *WholeWordB = nullptr;
    QCheckBox *MatchCaseB = nullptr;
    QGroupBox *directionOF = nullptr; // down, up, selection
    QRadioButton *DownB = nullptr;
    QRadioButton *UpB = nullptr;
    QCheckBox *SelectionB = nullptr;
    QGroupBox *frame1 = nullptr; // auto-find next (a window may add more)
    QCheckBox *AutoFindNextB = nullptr;
    QPushButton *FindB = nullptr;
    QPushButton *ReplaceB = nullptr; // disabled until a match is found
    QPushButton *ReplaceAllB = nullptr;
    QPushButton *UpdateB = nullptr;
    QPushButton *HelpB = nullptr;
    QLineEdit *ReportL = nullptr;
};

FindControls MakeFindControls(QWidget *window, const QString &findCaption, const QString &replaceCaption);
// Adds a control under the others of one of the option frames.
void AddToFrame(QGroupBox *frame, QWidget *control);
