// The fragment editor's view: a plain-text editor that shows a listing, each
// line a block indented by its left margin, coloured as the user types. The
// code is its text with the blocks joined. Its document is what the find
// window of the fragment editor searches.
#pragma once

#include "quillery/fragment/SourceListing.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVector>

class SourceHighlighter;

class SourceView : public QTextEdit
{
    Q_OBJECT

public:
    explicit SourceView(QWidget *parent = nullptr);

    // Shows the listing (tag names and attributes coloured in the tree view,
    // whole tags in the flat view); the view counts as unchanged afterwards.
    void ShowListing(const SourceListing &listing, bool treeView);
    // Empties the view.
    void ShowNothing();
    // The code: the blocks' text joined without line breaks.
    QString Code() const;
    // Blanks on a grey ground, from the next listing shown on.
    void SetMarkSpaces(bool on);

    // The marked stretches, where they are now.
    int MarkCount() const { return int(marks.size()); }
    // Selects the first character of mark `index` and scrolls it into view.
    void SelectMark(int index);

    bool IsDirty() const;

protected:
    // Ctrl+Space types the entity text of a no-break space.
    void keyPressEvent(QKeyEvent *event) override;

private:
    SourceHighlighter *highlighter;
    QVector<QTextCursor> marks;
    // The line breaks inside lines of code, each shown as a line separator, with the character it stands for.
    QVector<std::pair<QTextCursor, QChar>> breaks;
};
