// The warning before the export window opens on a book with unmarked notes.
#include "platform/forms/ModalSeam.h"
#include "quillery/fb2/Fb2NotesBody.h"
#include "quillery/windows/MsgForm.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Fb2NotesWarning, AsksOnlyForALibraryBookWithUnmarkedNotes)
{
    QTemporaryDir folder;
    // Every call writes to the same book.html0 path, so each later call replaces the earlier book.
    // The file lives only as long as the temporary folder.
    auto book = [&](const char *body) {
        const QString path = folder.path() + QStringLiteral("/book.html0");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(body);
        return path;
    };
    const QString unmarked = book("<DIV align=justify>x<A href=\"#n1\">1</A></DIV><DIV><A name=n1></A>1. note</DIV>");
    for (const bool stop : {true, false}) {
        QString message;
        QString firstButton;
        // The handler answers the next modal window. It records the label and the first button's
        // text, then presses that first button ("no") when stop is set, or the second one
        // otherwise. Pressing "no" makes WarnUnformattedNotes return true.
        AnswerNextModal([&](QDialog *window) {
            auto *box = static_cast<MsgFormWindow *>(window);
            message = box->text1->text();
            firstButton = box->BoxBut->text();
            stop ? box->BoxBut_Click() : box->But2_Click();
        });
        EXPECT_EQ(WarnUnformattedNotes(true, unmarked), stop);
        EXPECT_TRUE(message.startsWith(QLatin1String("Warning. The book contains notes but they are not formatted.")));
        EXPECT_EQ(firstButton, QStringLiteral("no"));
        // Drops any handler left unused, so the next round starts with none registered.
        ClearModalAnswers();
    }
    int shown = 0;
    // The counting handler stays registered for the next three calls. Opening a window in any of
    // them would raise shown above zero: for a book not meant for the library, for notes already
    // marked as a NoteBlock, or for chapter bookmarks.
    AnswerNextModal([&](QDialog *) { ++shown; });
    EXPECT_FALSE(WarnUnformattedNotes(false, unmarked));
    EXPECT_FALSE(WarnUnformattedNotes(true, book("<SPAN id=NoteBlock><A name=n1></A>1</SPAN>")));
    // A contents' chapter bookmarks are named anchors, but no notes.
    EXPECT_FALSE(WarnUnformattedNotes(true,
                                      book("<DIV><A id=lwl__1 href=\"#lwn__1\">One</A></DIV>"
                                           "<DIV align=center><A id=lwb__1 name=lwn__1>One</A></DIV>")));
    EXPECT_EQ(shown, 0);
    ClearModalAnswers();
}

} // namespace
