// A book in an offscreen 800 x 600 view in design mode, installed as the
// open book; each test loads the body it needs.
#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookChanges.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/elements/ElementCollecting.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest print QString values, in quotes, in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A justified paragraph holding `html`.
inline QString Para(const QString &html)
{
    return QStringLiteral("<DIV align=justify>") + html + QStringLiteral("</DIV>");
}

// Base fixture that is also the editor host: SetUp shows the 800 x 600 view and installs itself,
// TearDown uninstalls it. The host hooks here only hand out the view; the others do nothing.
class ElementsBook : public ::testing::Test, public EditorHost
{
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.show();
        InstallEditorHost(this);
    }
    void TearDown() override { InstallEditorHost(nullptr); }

    HtmlView *BookView() override { return &view; }
    void SetToolWindowElementName(const QString &) override {}
    void UpdatePageMasks() override {}

    void Load(const QString &body)
    {
        // Only the body is given; the HTML and BODY tags are added here.
        view.document().loadHtml(QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>"));
        view.document().setDesignMode(QStringLiteral("On"));
        // As in the main window: the book is changed by its document's changes.
        MarkBookChangedByEdits(view.document(), &view);
        // Pending events run and the layout is computed, so positions are ready before the test
        // measures. The body is then recorded for the undo checks.
        Settle();
        view.layout().documentSize();
        bodyBefore = Body();
    }
    // Twenty rounds of event processing, enough for the view to settle.
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    EditingContext Context() { return EditingContextOf(view); }
    HtmlDocument &Doc() { return view.document(); }
    QString Body() { return Doc().body().innerHTML(); }
    std::vector<BrowserEntry> Collect(const QString &kind, const CollectionSettings &settings = {})
    {
        return CollectBrowserElements(Doc(), kind, settings);
    }
    // The entries' texts in list order.
    static QStringList Texts(const std::vector<BrowserEntry> &entries)
    {
        QStringList texts;
        for (const BrowserEntry &entry : entries)
            texts << entry.text;
        return texts;
    }

    HtmlView view;
    QString bodyBefore;
};
