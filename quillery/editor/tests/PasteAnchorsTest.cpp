/*
 * Checks how anchor names in pasted HTML are renamed, using a table of cases. `Book` loads a small
 * page with an anchor "note1" and a link to "#target", and installs itself as the editor host
 * while it lives. This gives the colliding variant an open book to compare pasted names against.
 * Each case goes through either RenameAnchorsForPaste or RenameCollidingAnchorsForPaste.
 * `Normalised` then turns the generated names into NEW1, NEW2 and so on, because their digits are
 * not fixed.
 */
#include "quillery/editor/PasteAnchors.h"

#include "platform/scoped/ScopedChange.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The open book: anchors "note1" and a link to "target".
class Book : public EditorHost
{
public:
    Book()
    {
        view.document().loadHtml("<BODY><A name=note1></A><A href=\"#target\">t</A></BODY>");
        // The host is installed only after the HTML is loaded, and the destructor clears it again,
        // so no pointer to a destroyed Book stays installed.
        InstallEditorHost(this);
    }
    ~Book() override { InstallEditorHost(nullptr); }
    HtmlView *BookView() override { return &view; }
    void SetToolWindowElementName(const QString &) override {}
    void UpdatePageMasks() override {}
    HtmlView view;
};

// The text with every fresh "aRan_" name numbered in order of appearance.
QString Normalised(const QString &text)
{
    // A generated name is "aRan_" followed by exactly ten digits. The pattern is static, so it is
    // built once for all calls.
    static const QRegularExpression fresh(QStringLiteral("aRan_\\d{10}"));
    QStringList seen;
    QString out = text;
    // The first pass records each distinct name in order of first appearance. If one name appears
    // twice and another once between them, `seen` holds two entries, which become NEW1 and NEW2.
    for (auto it = fresh.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured();
        if (!seen.contains(name))
            seen.append(name);
    }
    // Replacement works on `out` after all matches are taken from `text`, so the renaming cannot
    // disturb matching. A "NEWn" result never contains "aRan_", so later replacements cannot hit
    // it.
    for (int i = 0; i < seen.size(); ++i)
        out.replace(seen[i], QStringLiteral("NEW%1").arg(i + 1));
    return out;
}

} // namespace

TEST(PasteAnchors, RenamingTable)
{
    ScopedChange<QStringList> prefixes(UrlPrefixes, {"http:/", "https:/", "ftp:/"});
    RecordingStatusServices status;
    Book book;
    // The context of the book's view is used only by the colliding cases, which compare names with
    // the book's own "note1" and "#target".
    const EditingContext context = EditingContextOf(book.view);
    struct Case
    {
        const char *name;
        bool colliding;
        QString text, expected;
    };
    const Case cases[] = {
        {"no anchor", false, "<B>x</B>", "<B>x</B>"},
        {"anchor and two links", false,
         "<A name=n1>1</A><A href=\"#n1\">a</A><A href=\"#n1\">b</A>",
         "<A name=NEW1>1</A><A href=\"#NEW1\">a</A><A href=\"#NEW1\">b</A>"},
        {"external link with a name", false, "<A name=x href=\"http://a.org/#y\">w</A>",
         "<A name=x href=\"http://a.org/#y\">w</A>"},
        {"an anchor named by its id only", false, "<A id=n2>2</A><A href=\"#n2\">to 2</A>",
         "<A id=NEW1>2</A><A href=\"#NEW1\">to 2</A>"},
        {"link into a file", false, "<A href=\"file:///c:/b.htm#n3\">x</A><A name=n3></A>",
         "<A href=\"#NEW1\">x</A><A name=NEW1></A>"},
        {"description anchor and its link", false,
         "<A id=Duredir_Book_Description name=d></A><A href=\"#Duredir_Book_Description_Name_False\">d</A>",
         "<A id=Duredir_Book_Description name=d></A><A href=\"#Duredir_Book_Description_Name_False\">d</A>"},
        {"lower-case tags and old marks", false, "<a name=q>\x05\x06q</a><A href=\"#q\">", "<A name=NEW1>q</a><A href=\"#NEW1\">"},
        {"a name the book does not use is kept", true, "<A name=fresh></A><A href=\"#fresh\">f</A>",
         "<A name=fresh></A><A href=\"#fresh\">f</A>"},
        {"a name the book uses is renamed with its links", true, "<A href=\"#note1\">f</A><A name=note1></A>",
         "<A href=\"#NEW1\">f</A><A name=NEW1></A>"},
        {"a target the book's links point to", true, "<A href=\"#target\">f</A>", "<A href=\"#NEW1\">f</A>"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        // Colliding mode keeps "fresh", which the book does not use. It renames "note1" because
        // the book has that anchor, and "target" because a book link points to it. Each rename
        // carries over to the pasted links.
        if (c.colliding)
            RenameCollidingAnchorsForPaste(context, text);
        else
            RenameAnchorsForPaste(text);
        // The case name goes into the failure message, so a failing row can be identified.
        EXPECT_EQ(Normalised(text).toStdString(), c.expected.toStdString()) << c.name;
    }
}
