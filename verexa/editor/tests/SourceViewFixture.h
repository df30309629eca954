// A small book made into a source view by Verexa's own converter, in an
// offscreen 800 x 600 view in design mode, installed as the editor's view.
// Points come from ranges over the view's text, never from fixed pixels.
#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"

#include <QCoreApplication>
#include "../../core/tests/TextPrinting.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class SourceViewFixture : public ::testing::Test
{
protected:
    // Tests rely on its text: Alpha beta gamma, the link to #s2, the picture reference and Delta.
    static QString SmallBook()
    {
        return QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<DuredirBook xmlns:l=\"http://www.w3.org/1999/xlink\"><body>"
            "<section id=\"s1\"><p>Alpha beta gamma</p><p><a l:href=\"#s2\">link</a> here</p>"
            "<image l:href=\"#pic1\"/></section>"
            "<section id=\"s2\"><p>Delta</p></section></body></DuredirBook>");
    }

    void SetUp() override { Load(SmallBook()); }
    // Detaches the view before it is destroyed and resets the editor's globals, so no selection,
    // whole-line mode or undo count reaches the next test.
    void TearDown() override
    {
        verexa::SetSourceView(nullptr);
        verexa::KeptSelectionRange = TextRange();
        verexa::MouseDownRange = TextRange();
        verexa::WholeLineSelection = false;
        verexa::UndoStepCount = 0;
        BookSaved = true;
    }

    void Load(const QString &book)
    {
        const verexa::ViewConversion conversion =
            verexa::ConvertFb2ToHtmlView(book, settings, {QString()}, QStringLiteral("<?xml version=\"1.0\"?>"));
        // A failed assert leaves Load at once, before the view is installed.
        ASSERT_TRUE(conversion.treeLayout);
        view.resize(800, 600);
        view.document().loadHtml(conversion.page);
        // Design mode makes the page editable, as the editor's view is.
        view.document().setDesignMode(QStringLiteral("On"));
        view.show();
        Settle();
        // The size is dropped; the call makes layout current before tests take points from ranges.
        view.layout().documentSize();
        verexa::SetSourceView(&view);
        // A load starts with nothing to undo and the book saved.
        verexa::UndoStepCount = 0;
        BookSaved = true;
    }

    // A page written by hand, for markup the converter does not make.
    void LoadPage(const QString &body)
    {
        // Keeps the installed view and the editor's counters; only the page changes.
        view.document().loadHtml(QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>"));
        view.document().setDesignMode(QStringLiteral("On"));
        Settle();
        view.layout().documentSize();
    }

    // The markup of the line showing `text`.
    QString LineMarkup(const QString &text) { return Doc().all().item(LineOf(text)).outerHTML(); }

    static void Settle()
    {
        // A fixed twenty passes of the event loop rather than a wait for any signal.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    HtmlDocument &Doc() { return view.document(); }
    QString Body() { return Doc().body().innerHTML(); }
    // The lines' displayed text, one entry a line.
    QStringList Lines()
    {
        QStringList lines;
        const ElementCollection children = Doc().body().children();
        // Only direct DIV children of the body count, each by its displayed text.
        for (int i = 0; i < children.length(); ++i)
            if (children.item(i).tagName() == QLatin1String("DIV"))
                lines += children.item(i).innerText();
        return lines;
    }
    // The sourceIndex of the line showing `text`.
    int LineOf(const QString &text)
    {
        const ElementCollection children = Doc().body().children();
        for (int i = 0; i < children.length(); ++i)
            if (children.item(i).tagName() == QLatin1String("DIV") && children.item(i).innerText().contains(text))
                return children.item(i).sourceIndex();
        return -1;
    }
    // A collapsed range `offset` characters into the first `text`.
    TextRange CaretIn(const QString &text, int offset = 0)
    {
        TextRange range = TextRange::create(Doc());
        // Takes the first match, collapses to its start, then moves offset characters;
        // CaretIn("<p>Alpha", 3) stands right after <p>.
        EXPECT_TRUE(range.findText(text, 1, 4)) << text.toStdString();
        range.collapse(true);
        if (offset)
            range.move(QStringLiteral("character"), offset);
        return range;
    }
    TextRange Over(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text, 1, 4)) << text.toStdString();
        return range;
    }
    TextRange Between(const QString &from, int offset, const QString &to, int offset2)
    {
        TextRange range = CaretIn(from, offset);
        // The end moves to the second caret's point, so the range spans from one caret to the
        // other.
        range.setEndPoint(QStringLiteral("EndToStart"), CaretIn(to, offset2));
        return range;
    }
    void Select(TextRange range) { range.select(); }
    QString Selected() { return selectionOf(Doc()).createRange().text(); }

    verexa::VerexaSettingsRecord settings;
    HtmlView view;
};
