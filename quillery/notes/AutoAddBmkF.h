// The window for adding bookmarks and links by patterns. Adding is not built
// yet: the window offers its patterns and answers "under development".
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

class AutoAddBmkWindow : public QWidget
{
    Q_OBJECT

public:
    AutoAddBmkWindow();

    QComboBox *BmkStL, *BmkEndL, *BmkRegExpL;
    QCheckBox *RegExpFindB, *MatchCaseB;
    QPushButton *AddBmkB;

    // Which pattern lists can be used follows the regular-expression box.
    void EnablePatternLists();
    void AddBmkB_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows the window, modeless and without owner; created on first use.
AutoAddBmkWindow *ShowAutoAddBmkF();
