// The book's saved mark follows its live document: a change the document
// reports marks it; a load, a mark the program keeps for itself and the
// program's own work under a NotABookChange do not.
#include "LiveBook.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/TextRange.h"
#include "quillery/core/OpenBook.h"

#include <QString>
#include <functional>
#include <memory>

namespace {

// The test page's first paragraph, the target of the attribute edits.
HtmlElement FirstParagraph(LiveBook &book)
{
    return book.doc().getElementsByTagName("P").item(0);
}

// Records a failure when `from` is not in the document, so a case cannot pass by editing nothing.
void Retype(LiveBook &book, const QString &from, const QString &to)
{
    TextRange range = TextRange::create(book.doc());
    ASSERT_TRUE(range.findText(from));
    range.setText(to);
}

} // namespace

TEST(BookChanges, OnlyTheDocumentsReportedChangesMarkTheBook)
{
    const ScopedChange<bool> saved(BookSaved);
    const struct
    {
        const char *what;
        std::function<void(LiveBook &)> act;
        bool changes;
    } cases[] = {
        {"typed text", [](LiveBook &b) { Retype(b, "one", "two"); }, true},
        {"an attribute", [](LiveBook &b) { FirstParagraph(b).setAttribute("align", "center"); }, true},
        {"undo",
         [](LiveBook &b) {
             Retype(b, "one", "two");
             // The mark is reset between the edit and the undo, so only the undo itself can clear
             // it.
             BookSaved = true;
             ASSERT_TRUE(EditCommands::undo(b.doc()));
         },
         true},
        {"a load", [](LiveBook &b) { b.doc().loadHtml("<HTML><BODY><P>new</P></BODY></HTML>"); }, false},
        {"a mark kept out of the edits",
         [](LiveBook &b) {
             // Edits are kept out only while this guard lives, and the attribute change sits
             // inside its scope.
             const UnrecordedEdit mark(b.doc());
             FirstParagraph(b).setAttribute("id", "mark");
         },
         false},
        {"the program's own work",
         [](LiveBook &b) {
             // Same rule for NotABookChange: only work inside its scope goes unmarked.
             const NotABookChange own;
             FirstParagraph(b).setAttribute("align", "center");
         },
         false},
        {"a read", [](LiveBook &b) { (void)b.doc().body().innerHTML(); }, false},
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh document with the mark set to saved.
        LiveBook book("<P>one</P>");
        BookSaved = true;
        c.act(book);
        EXPECT_EQ(!BookSaved, c.changes) << c.what;
        // Whatever the case did, the next edit marks the book again.
        BookSaved = true;
        FirstParagraph(book).setAttribute("title", c.what);
        EXPECT_FALSE(BookSaved) << c.what;
    }
}

TEST(BookChanges, TheMarkingEndsWithItsReceiver)
{
    const ScopedChange<bool> saved(BookSaved, true);
    HtmlDocument doc;
    doc.loadHtml("<HTML><BODY><P>one</P></BODY></HTML>");
    // Design mode makes the document editable, as in a live book.
    doc.setDesignMode("On");
    auto receiver = std::make_unique<QObject>();
    MarkBookChangedByEdits(doc, receiver.get());
    // Destroying the receiver must end the marking, so the edit below leaves BookSaved true.
    receiver.reset();
    doc.getElementsByTagName("P").item(0).setAttribute("align", "center");
    EXPECT_TRUE(BookSaved);
}
