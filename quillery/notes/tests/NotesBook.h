// A small book with notes and links in an offscreen 800 x 600 view in design
// mode, installed as the open book: notes in paragraphs and in a note block,
// a name used twice, an id-only anchor, "#Note1" against "note1", a web link,
// the description link, a bare "#" link around blanks, a link to nothing and
// a picture.
#pragma once

#include "platform/forms/ModalSeam.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/windows/MsgForm.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline const char *const NotesBookHtml = R"(<HTML><BODY>
<DIV align=justify>First <A href="#n1">link one</A> and <A href="#n1">again</A> text.</DIV>
<DIV align=justify>Second <A href="#Note1">wrong case</A> with <A href="http://example.org/x">web</A>.</DIV>
<DIV align=justify><A href="#Duredir_Book_Description_Name_False">description</A> plain words here</DIV>
<DIV align=justify><A id=only>id only</A> and <A href="#">  </A><A href="#missing">gone</A> <IMG src="p.jpg" width=20 height=20></DIV>
<SPAN id=NoteBlock><DIV align=justify><A name=n1>1</A> Note one text.</DIV>
<DIV align=justify><A name=dup>2</A> Dup first.</DIV>
<DIV align=justify><A name=dup>3</A> Dup second.</DIV>
<DIV align=justify><A name=note1></A>Lower case.</DIV>
<DIV align=justify><A name=Duredir_Book_Description_Name_False></A>End.</DIV></SPAN>
</BODY></HTML>)";

class NotesBook : public ::testing::Test, public EditorHost
{
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.document().loadHtml(QString::fromUtf8(BookHtml()));
        view.document().setDesignMode(QStringLiteral("On"));
        // As in the main window: the book is changed by its document's changes.
        MarkBookChangedByEdits(view.document(), &view);
        view.show();
        Settle();
        view.layout().documentSize();
        InstallEditorHost(this);
        bodyBefore = Body();
    }
    void TearDown() override { InstallEditorHost(nullptr); }
    // The book a test works on.
    virtual const char *BookHtml() const { return NotesBookHtml; }

    HtmlView *BookView() override { return &view; }
    void SetToolWindowElementName(const QString &) override {}
    void UpdatePageMasks() override {}

    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    EditingContext Context() { return EditingContextOf(view); }
    HtmlDocument &Doc() { return view.document(); }
    QString Body() { return Doc().body().innerHTML(); }
    // Selects the first occurrence of `text` in the book.
    void SelectText(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        ASSERT_TRUE(range.findText(text)) << text.toStdString();
        range.select();
    }
    void PutCaretBefore(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        ASSERT_TRUE(range.findText(text)) << text.toStdString();
        range.collapse(true);
        range.select();
    }
    // The middle of the first line of the first occurrence of `text`, in client pixels.
    QPoint PointOn(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text)) << text.toStdString();
        const std::vector<QRect> rects = range.getClientRects();
        EXPECT_FALSE(rects.empty()) << text.toStdString();
        return rects.empty() ? QPoint() : rects.front().center();
    }
    HtmlElement Named(const QString &name, int n = 0) { return Doc().getElementsByName(name).item(n); }
    // The link whose text is `text`.
    HtmlElement LinkWithText(const QString &text)
    {
        const ElementCollection links = Doc().links();
        for (int i = 0; i < links.length(); ++i)
            if (links.item(i).innerText() == text)
                return links.item(i);
        ADD_FAILURE() << text.toStdString();
        return {};
    }

    // The change is reported, and the editor's undo takes it back whole.
    void ExpectUndoneWhole()
    {
        EXPECT_FALSE(BookSaved);
        EXPECT_FALSE(Body().contains(QLatin1String("__$$$__")));
        UndoRedo(Doc(), QStringLiteral("undo"));
        EXPECT_EQ(Body(), bodyBefore);
        Settle();
    }
    void ExpectUnchanged()
    {
        EXPECT_EQ(Body(), bodyBefore);
        EXPECT_TRUE(BookSaved);
    }
    // The message the action shows, or "" when it shows none.
    static QString MessageOf(const std::function<void()> &action)
    {
        QString message;
        AnswerNextModal([&message](QDialog *window) {
            auto *box = static_cast<MsgFormWindow *>(window);
            message = box->text1->text();
            box->BoxBut_Click();
        });
        action();
        ClearModalAnswers();
        return message;
    }

    HtmlView view;
    QString bodyBefore;
};
