#include "quillery/notes/NoteLinkEditing.h"

#include "NotesBook.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/notes/NoteLinkLists.h"

#include <QRegularExpression>
#include <QString>

namespace {
class NoteLinkEditing : public NotesBook
{
protected:
    void SetUp() override
    {
        NotesBook::SetUp();
        BookSaved = true;
    }
};
} // namespace

TEST_F(NoteLinkEditing, AddNoteWrapsTheSelectedWord)
{
    SelectText(QStringLiteral("plain"));
    QString name;
    EXPECT_EQ(AddNote(Context(), name), NoteEditOutcome::Done);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^uBmk_\\d{6}$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_TRUE(Body().contains(QStringLiteral("<A name=") + name + QStringLiteral(">plain</A>")))
        << Body().toStdString();
    ExpectUndoneWhole();
}

TEST_F(NoteLinkEditing, AddNoteWithoutTextChangesNothing)
{
    QString name;
    selectionOf(Doc()).empty();
    EXPECT_EQ(AddNote(Context(), name), NoteEditOutcome::NoSelection);
    ExpectUnchanged();
    // A selected picture holds no text to wrap.
    ASSERT_TRUE(selectionOf(Doc()).selectControl(Doc().getElementsByTagName("IMG").item(0)));
    EXPECT_EQ(AddNote(Context(), name), NoteEditOutcome::NoText);
    ExpectUnchanged();
}

TEST_F(NoteLinkEditing, AddNoteLinkPointsAtTheNote)
{
    SelectText(QStringLiteral("plain"));
    EXPECT_EQ(AddNoteLink(Context(), Named("dup")), NoteEditOutcome::Done);
    EXPECT_TRUE(Body().contains(QStringLiteral("<A href=\"#dup\">plain</A>"))) << Body().toStdString();
    ExpectUndoneWhole();
}

// A name holding markup characters reaches the book as the attribute's value, never as markup.
TEST_F(NoteLinkEditing, AddNoteLinkKeepsMarkupOutOfTheName)
{
    const QString odd = QStringLiteral("a\"><B>x</B><A name=\"b&c");
    HtmlElement note = Named("n1");
    note.setAttribute(QStringLiteral("name"), odd);
    const int boldBefore = Doc().getElementsByTagName("B").length();
    SelectText(QStringLiteral("words"));
    EXPECT_EQ(AddNoteLink(Context(), note), NoteEditOutcome::Done);
    EXPECT_EQ(Doc().getElementsByTagName("B").length(), boldBefore);
    EXPECT_EQ(LinksOfNote(Doc(), odd, 0).size(), 1u);
}

TEST_F(NoteLinkEditing, AddNoteLinkRefusals)
{
    SelectText(QStringLiteral("plain"));
    HtmlElement gone = Named("dup");
    gone.setOuterHTML(QString());
    Settle(); // the preparation is an undo unit of its own
    bodyBefore = Body();
    BookSaved = true;
    EXPECT_EQ(AddNoteLink(Context(), gone), NoteEditOutcome::NoNote);
    ExpectUnchanged();
    selectionOf(Doc()).empty();
    EXPECT_EQ(AddNoteLink(Context(), Named("n1")), NoteEditOutcome::NoText);
    ExpectUnchanged();
}

TEST_F(NoteLinkEditing, RemovingNotesAndLinks)
{
    // The engine's undo puts removed attributes back last: they stand last already.
    HtmlElement mixed = Named("note1");
    mixed.removeAttribute(QStringLiteral("name"));
    mixed.setAttribute(QStringLiteral("href"), QStringLiteral("#dup"));
    mixed.setAttribute(QStringLiteral("id"), QStringLiteral("nid"));
    mixed.setAttribute(QStringLiteral("name"), QStringLiteral("note1"));
    Settle(); // the preparation is an undo unit of its own
    bodyBefore = Body();
    // A plain note gives way to its text; a note with an href stays a link, without name and id.
    EXPECT_EQ(RemoveNotes(Context(), {Named("n1"), mixed}), 2);
    EXPECT_TRUE(Body().contains(QStringLiteral("<DIV align=justify>1 Note one text.</DIV>"))) << Body().toStdString();
    EXPECT_TRUE(Body().contains(QStringLiteral("<A href=\"#dup\"></A>Lower case."))) << Body().toStdString();
    // The links to the removed note stay.
    EXPECT_EQ(LinksOfNote(Doc(), "n1", 0).size(), 2u);
    ExpectUndoneWhole();

    BookSaved = true;
    EXPECT_EQ(RemoveLinks(Context(), {LinkWithText("gone"), LinkWithText("web")}), 2);
    EXPECT_TRUE(Body().contains(QStringLiteral("</A>gone <IMG"))) << Body().toStdString();
    EXPECT_FALSE(Body().contains(QLatin1String("example.org")));
    ExpectUndoneWhole();
}

// Entries kept from an earlier build may point at anchors that have left the book.
TEST_F(NoteLinkEditing, StaleEntriesAreSkipped)
{
    const HtmlElement first = Named("dup", 0);
    const HtmlElement second = Named("dup", 1);
    first.parentElement().setOuterHTML(QString());
    Settle(); // the preparation is an undo unit of its own
    bodyBefore = Body();
    BookSaved = true;
    EXPECT_EQ(RemoveNotes(Context(), {first}), 0);
    ExpectUnchanged();
    EXPECT_EQ(RemoveNotes(Context(), {first, second}), 1);
    EXPECT_EQ(Doc().getElementsByName("dup").length(), 0);
}

TEST_F(NoteLinkEditing, ChangingAttributes)
{
    const HtmlElement note = Named("n1");
    const struct
    {
        const char *name;
        QString shownName, shownTarget, newName, newTarget;
        bool changes;
    } refusals[] = {
        {"both boxes empty", "n1", "", "", "", false},
        {"nothing edited", "n1", "", "n1", "", false},
        {"the entry shows another anchor", "n2", "", "n9", "", false},
    };
    for (const auto &c : refusals) {
        EXPECT_EQ(ChangeAnchorAttributes(Context(), note, c.shownName, c.shownTarget, c.newName, c.newTarget),
                  c.changes)
            << c.name;
        ExpectUnchanged();
    }
    // A renamed note leaves its links pointing at the old name; an empty box keeps its attribute.
    EXPECT_TRUE(ChangeAnchorAttributes(Context(), note, "n1", "", "renamed", "dup"));
    EXPECT_EQ(NoteName(note), "renamed");
    EXPECT_EQ(note.getAttribute("href", 2), "#dup");
    EXPECT_EQ(LinksOfNote(Doc(), "n1", 0).size(), 2u);
    ExpectUndoneWhole();
    const HtmlElement link = LinkWithText("gone");
    EXPECT_TRUE(ChangeAnchorAttributes(Context(), link, "", "missing", "", "n1"));
    EXPECT_EQ(link.getAttribute("href", 2), "#n1");
    EXPECT_FALSE(link.hasAttribute("name"));
}
