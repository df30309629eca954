// The editor's test book (the canonical book plus a three-paragraph epigraph
// with bold text, a centred line and bold text in the note block) in an
// offscreen 800 x 600 view in design mode, wholly laid out. Points come from
// ranges over the book's own text, never from fixed pixels.
#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookChanges.h"
#include "quillery/editor/EditingContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <utility>

class EditorBookView : public ::testing::Test
{
protected:
    // `book` names a file in the test data folder of the executable that uses
    // this view, for the other libraries' tests that bring a book of their own.
    explicit EditorBookView(QString book = QStringLiteral("EditorBook.html0")) : bookFile(std::move(book)) {}

    void SetUp() override
    {
        view.resize(800, 600);
        QFile file(QStringLiteral(LW_TEST_DATA "/") + bookFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        view.document().loadBytes(file.readAll());
        view.document().setDesignMode(QStringLiteral("On"));
        // As in the main window: the book is changed by its document's changes.
        MarkBookChangedByEdits(view.document(), &view);
        view.show();
        Settle();
        view.layout().documentSize();
        bodyBefore = view.document().body().innerHTML();
    }

    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    EditingContext Context() { return EditingContextOf(view); }
    HtmlDocument &Doc() { return view.document(); }
    Selection &Sel() { return selectionOf(view.document()); }

    // A collapsed range at `offset` characters into the first occurrence of `text`.
    TextRange CaretIn(const QString &text, int offset = 0)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text)) << text.toStdString();
        range.collapse(true);
        if (offset)
            range.move(QStringLiteral("character"), offset);
        return range;
    }
    // A range over the first occurrence of `text`.
    TextRange Over(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text)) << text.toStdString();
        return range;
    }
    // From `offset` into `from` to `offset2` into `to`.
    TextRange Between(const QString &from, int offset, const QString &to, int offset2)
    {
        TextRange range = CaretIn(from, offset);
        range.setEndPoint(QStringLiteral("EndToStart"), CaretIn(to, offset2));
        return range;
    }
    // From the start of `first`'s text to the end of `last`'s.
    TextRange ElementsRange(const HtmlElement &first, const HtmlElement &last)
    {
        TextRange range = TextRange::create(Doc());
        range.moveToElementText(first);
        TextRange end = range.duplicate();
        end.moveToElementText(last);
        range.setEndPoint("EndToEnd", end);
        return range;
    }
    void Select(const TextRange &range) { TextRange(range).select(); }
    // The middle of the first line of `text`, in client pixels.
    QPoint PointOn(const QString &text)
    {
        const std::vector<QRect> rects = Over(text).getClientRects();
        EXPECT_FALSE(rects.empty()) << text.toStdString();
        return rects.empty() ? QPoint() : rects.front().center();
    }
    // The first element whose outerHTML starts with `start` and whose text
    // holds `text`, or the innermost such element inside it.
    HtmlElement Element(const QString &start, const QString &text = {})
    {
        const ElementCollection all = Doc().all();
        HtmlElement found;
        for (int i = 0; i < all.length(); ++i) {
            const HtmlElement e = all.item(i);
            if (e.outerHTML().startsWith(start) && e.innerText().contains(text) && (!found || found.contains(e)))
                found = e;
        }
        EXPECT_TRUE(found) << start.toStdString() << " " << text.toStdString();
        return found;
    }
    int IndexOf(const QString &start, const QString &text = {}) { return Element(start, text).sourceIndex(); }
    // The nth body-level BR (from 0).
    HtmlElement BodyBr(int n)
    {
        const ElementCollection all = Doc().all();
        for (int i = 0; i < all.length(); ++i) {
            const HtmlElement e = all.item(i);
            if (e.tagName() == "BR" && e.parentElement().tagName() == "BODY" && n-- == 0)
                return e;
        }
        return {};
    }
    // Scrolls the element to 200 pixels below the view's top, so that what
    // stands around it is in the view too (the hit test sees only the view).
    void Reveal(const HtmlElement &e)
    {
        Doc().body().setScrollTop(std::max(0, e.offsetTop() - 200));
        Settle();
    }
    // Replaces the book by `count` one-line paragraphs ("Paragraph 0 of the
    // long book." and on), many times taller than the view, which stands at its top.
    void LoadLongBook(int count)
    {
        QString body;
        for (int i = 0; i < count; ++i)
            body += QStringLiteral("<DIV align=justify>Paragraph %1 of the long book.</DIV>\r\n").arg(i);
        Doc().loadHtml(QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>"));
        Settle();
        Doc().body().setScrollTop(0);
        Settle();
    }
    HtmlElement LongBookParagraph(int n) { return Doc().getElementsByTagName(QStringLiteral("DIV")).item(n); }

    // A client point on an element, `dy` pixels below its top.
    QPoint ClientPointOf(const HtmlElement &e, int dy = 1)
    {
        return QPoint(e.offsetLeft() + 20, e.offsetTop() + dy - Doc().body().scrollTop());
    }

    const QString bookFile;
    HtmlView view;
    QString bodyBefore;
};
