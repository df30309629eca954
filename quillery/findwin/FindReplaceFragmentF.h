// The small find and replace window of the HTML fragment editor: plain text
// only, on the editor's QTextEdit, with direction, selection area, whole
// word, case, auto-find next and a stop button for replace all; no history
// lists and no regular expressions. One modeless instance owned by the editor.
#pragma once

#include "quillery/findwin/FindControls.h"

#include <QTextCursor>
#include <QWidget>

class FindField;
class QTextEdit;

class FindReplaceFragmentWindow : public QWidget, public FindControls
{
    Q_OBJECT

public:
    FindReplaceFragmentWindow(QTextEdit *editor, QWidget *owner);

    void Find_TextFr();
    void Replace_TextFr();
    void Replace_AllFr();
    // Restarts the search from the editor's selection (Algorithms of the area).
    void InitSearchAreaFr(bool keepArea);
    // A short selected text goes into the find field; a long or wide one becomes the area.
    void TakeEditorSelectionFr();

    FindField *FindCB = nullptr;
    FindField *ReplaceCB = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void ShowReportFr(const QString &text, bool reset, bool repaint);
    void SetIdleStateFr(bool idle);
    void MoveOffFoundFr(const QTextCursor &range);
    int selectionWidth(const QTextCursor &cursor) const;
    QString countReport() const;
    void finishReport();

    QTextEdit *editor;
    int FoundCountFr = 0;
    int ReplacedCountFr = 0;
    bool MatchSelectedFr = false;
    bool StopRequestedFr = false;
    QTextCursor AreaRangeFr;
    QTextCursor SearchRangeFr;
};

// The single instance for the fragment editor, created on first use.
FindReplaceFragmentWindow *FindReplaceFragmentF(QTextEdit *editor, QWidget *owner);
// Closes the instance when one is open (its editor is going away).
void CloseFragmentFindWindow();
