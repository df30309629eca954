// The tables' test book in an offscreen editor view: a 3 x 3 table with an id,
// a caption, a column span and "width=80% border=1 align=center"; a table
// with a nested table in a cell; a one-cell table; paragraphs with gaps of
// non-breaking spaces, a picture and a link. Points come from the cells' text.
#pragma once

#include "EditorBookView.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/OpenBook.h"
#include "quillery/editor/EditorUndo.h"

#include <QString>
#include <QStringList>

class TablesBookView : public EditorBookView
{
protected:
    TablesBookView() : EditorBookView(QStringLiteral("TablesBook.html")) {}

    void SetUp() override
    {
        EditorBookView::SetUp();
        Rebase();
    }

    void Rebase()
    {
        bodyBefore = Doc().body().innerHTML();
        BookSaved = true;
    }
    // The context menu opened over the text: its commands work at that point.
    void RightClickOn(const QString &text) { menuAt = PointOn(text); }
    QPoint menuAt;
    HtmlElement Table(int n) { return Doc().getElementsByTagName(QStringLiteral("TABLE")).item(n); }
    // The table's own rows as their cells' texts, "|" between cells, "/" between rows.
    static QString Shape(const HtmlElement &table)
    {
        QStringList rows;
        const ElementCollection all = table.rows();
        for (int r = 0; r < all.length(); ++r) {
            QStringList cells;
            const ElementCollection tds = all.item(r).cells();
            for (int c = 0; c < tds.length(); ++c)
                cells << tds.item(c).innerText().left(3);
            rows << cells.join(u'|');
        }
        return rows.join(u'/');
    }
    // The command made one change: the book is marked changed, and one
    // editor's undo gives the original back.
    void ExpectUndoRestores(const char *what)
    {
        EXPECT_FALSE(BookSaved) << what;
        UndoRedo(Doc(), QStringLiteral("undo"));
        EXPECT_EQ(Doc().body().innerHTML(), bodyBefore) << what;
        Rebase();
    }
    void ExpectUnchanged(const char *what)
    {
        EXPECT_EQ(Doc().body().innerHTML(), bodyBefore) << what;
        EXPECT_TRUE(BookSaved) << what;
    }
};
