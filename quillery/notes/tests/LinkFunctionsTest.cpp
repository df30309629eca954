/*
 * Tests for note pop-ups, following links, collecting a note's html and adding reader bookmarks,
 * all run on the NotesBook fixture's offscreen book. The fixture resets the shared NotePopup state
 * before and after each test, and closes any comment window a test opened. MoveTo finds the middle
 * of a piece of text and passes that point to CheckBookLinks. Its close callback counts closes and
 * clears the pop-up state, so the next check sees nothing shown. Pop-up notes stay switched on,
 * and the web prefixes stay set, for as long as the fixture lives.
 */
#include "quillery/notes/LinkFunctions.h"

#include "NotesBook.h"

#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/notes/CommentF.h"
#include "quillery/windows/MsgForm.h"

#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace {
class LinkFunctions : public NotesBook
{
protected:
    void SetUp() override
    {
        NotesBook::SetUp();
        // NotePopup is state shared across tests. Starting from its default keeps an href or shown
        // flag left by an earlier test from turning the first Show into Nothing.
        NotePopup() = {};
    }
    void TearDown() override
    {
        // The open pop-up window is closed before the state is reset and before the base teardown
        // uninstalls the editor host.
        CloseCommentF();
        NotePopup() = {};
        NotesBook::TearDown();
    }
    LinkCheck MoveTo(const QString &text)
    {
        const QPoint at = PointOn(text);
        // The callback stands in for closing the shown pop-up. Counting calls lets a test check
        // that CheckBookLinks asked for a close only when another link or a web link was reached.
        return CheckBookLinks(Context(), at.x(), at.y(), [this] {
            ++closes;
            NotePopup().href.clear();
            NotePopup().shown = false;
        });
    }
    ScopedChange<qint16> popUps{PopUpNotes, 1};
    ScopedChange<QStringList> prefixes{UrlPrefixes, {"http:/", "https:/", "ftp:/"}};
    int closes = 0;
};

// The body's text with each run of blanks as one blank.
QString Squeezed(QString html)
{
    // For example, "<DIV>   1   First." becomes "<DIV> 1 First.", so the expectations do not
    // depend on how many blanks the collected html holds.
    return html.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
}
} // namespace

TEST_F(LinkFunctions, NoteTexts)
{
    QString block;
    for (int i = 0; i < 30; ++i)
        block += QStringLiteral("<DIV>Line %1.</DIV>").arg(i);
    // Two note blocks: the first has notes separated by an empty paragraph and a paragraph holding
    // only a span; the second has a note followed by thirty numbered lines, to test the paragraph
    // limit.
    Doc().body().setInnerHTML(
        "<DIV><A name=para></A>Paragraph note.</DIV>"
        "<DIV><A name=empty></A></DIV><DIV>Next text.</DIV>"
        "<SPAN id=NoteBlock><DIV><A name=b1>1</A> First.</DIV><DIV>Continues.</DIV><DIV></DIV>"
        "<DIV><A name=b2>2</A> Second.</DIV><DIV>More.</DIV><DIV><SPAN>x</SPAN></DIV></SPAN>"
        "<SPAN id=NoteBlock><DIV><A name=long>3</A> Long.</DIV>" + block + "</SPAN>");
    const struct
    {
        const char *anchor, *html;
    } cases[] = {
        {"para", "<DIV> Paragraph note.</DIV>"},
        {"empty", "<DIV>Next text.</DIV>"},
        // Up to the next paragraph holding an anchor, empty paragraphs left out.
        {"b1", "<DIV> 1 First.</DIV><DIV>Continues.</DIV>"},
        // ... or a span.
        {"b2", "<DIV> 2 Second.</DIV><DIV>More.</DIV>"},
    };
    // Each anchor's element is collected with a limit of 20. The result is squeezed before
    // comparing, so blanks added around the anchor text do not matter.
    for (const auto &c : cases)
        EXPECT_EQ(Squeezed(CollectNoteHtml(Named(c.anchor), 20)), c.html) << c.anchor;
    // At most 21 paragraphs after the first.
    const QString longNote = CollectNoteHtml(Named("long"), 20);
    EXPECT_TRUE(longNote.contains("Line 20.")) << longNote.toStdString();
    EXPECT_FALSE(longNote.contains("Line 21."));
    // A null element yields an empty string rather than failing.
    EXPECT_EQ(CollectNoteHtml(HtmlElement(), 20), "");
}

TEST_F(LinkFunctions, BrokenLinkNoticeShowsTheNameAsText)
{
    const QString notice = BrokenLinkNotice(QStringLiteral("a<&\"b"));
    // The name appears escaped both in the href and in the "name=" text. That is why the body
    // holds the raw name only as text, and only one B element, the notice's own.
    EXPECT_TRUE(notice.contains("href=\"#a&lt;&amp;&quot;b\"<BR>")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("name=a&lt;&amp;&quot;b<BR><BR>It is recommended"));
    Doc().body().setInnerHTML(notice);
    EXPECT_TRUE(Doc().body().innerText().contains("name=a<&\"b"));
    EXPECT_EQ(Doc().getElementsByTagName("B").length(), 1);
    // With the Russian interface set, the notice switches its wording.
    ScopedChange<qint16> russian(RussianInterface, 1);
    EXPECT_TRUE(BrokenLinkNotice("n").contains(QStringLiteral("потерянная ссылка: ")));
}

TEST_F(LinkFunctions, PopUpFollowsThePointer)
{
    EXPECT_EQ(MoveTo("link one").action, LinkCheckAction::Show);
    EXPECT_EQ(NotePopup().href, "#n1");
    EXPECT_TRUE(NotePopup().html.contains("Note one text."));
    // Another check over the link whose href is already shown asks for nothing.
    EXPECT_EQ(MoveTo("link one").action, LinkCheckAction::Nothing); // already shown
    // Leaving a link while a pop-up is shown starts the wait, rather than closing at once.
    EXPECT_EQ(MoveTo("plain").action, LinkCheckAction::StartWait);
    // Another link closes the shown pop-up first; a missing note shows the notice.
    const LinkCheck missing = MoveTo("gone");
    EXPECT_EQ(missing.action, LinkCheckAction::Show);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(missing.link, LinkWithText("gone"));
    EXPECT_TRUE(NotePopup().html.contains("note not found: </FONT>name=missing"));
    // Web and description links close it and show nothing.
    EXPECT_EQ(MoveTo("web").action, LinkCheckAction::Nothing);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(MoveTo("description").action, LinkCheckAction::Nothing);
    // Once the web link has closed the pop-up, plain text has nothing to wait for.
    EXPECT_EQ(MoveTo("plain").action, LinkCheckAction::Nothing); // nothing shown, nothing to wait for
    // No pop-ups while switched off, or over a selection wider than 30 pixels.
    {
        ScopedChange<qint16> off(PopUpNotes, 0);
        EXPECT_EQ(MoveTo("link one").action, LinkCheckAction::Nothing);
    }
    // "plain words here" makes a selection wider than 30 pixels, which blocks pop-ups; the single
    // letter "p" does not.
    SelectText("plain words here");
    EXPECT_EQ(MoveTo("link one").action, LinkCheckAction::Nothing);
    SelectText("p");
    EXPECT_EQ(MoveTo("link one").action, LinkCheckAction::Show);
}

TEST_F(LinkFunctions, PopUpWindowWaitsForThePointer)
{
    ASSERT_EQ(MoveTo("link one").action, LinkCheckAction::Show);
    CommentWindow *popup = CommentF(nullptr);
    popup->ShowCommentWin(LinkWithText("link one"), view);
    Settle();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->DhCom->document().body().innerText().contains("Note one text."));
    // The pop-up body carries a fixed light-grey background; the comparison is uppercased because
    // the engine may report the colour in either case.
    EXPECT_EQ(popup->DhCom->document().body().getAttribute("bgColor").toUpper(), "#F5F5F5");
    // The pointer went over the pop-up: the wait ends without closing it.
    NotePopup().mouseOver = true;
    // The first tick with mouseOver set keeps the window. The second tick closes it and clears the
    // shared state, so the flag buys only one tick.
    popup->TimerWaitUnload_Timer();
    EXPECT_TRUE(popup->isVisible());
    popup->TimerWaitUnload_Timer();
    Settle();
    EXPECT_EQ(OpenCommentF(), nullptr);
    EXPECT_FALSE(NotePopup().shown);
    EXPECT_TRUE(NotePopup().href.isEmpty());
    // The same link shows its pop-up again.
    EXPECT_EQ(MoveTo("link one").action, LinkCheckAction::Show);
}

// The pointer leaving the book, or the pop-up it went onto, for another window
// or the desktop brings no further move over the book: the pop-up still closes.
TEST_F(LinkFunctions, PopUpClosesWhenThePointerLeavesTheBookOrThePopUp)
{
    for (const bool fromPopup : {false, true}) {
        ASSERT_EQ(MoveTo("link one").action, LinkCheckAction::Show);
        CommentWindow *popup = CommentF(nullptr);
        popup->ShowCommentWin(LinkWithText("link one"), view);
        Settle();
        // Showing the pop-up must not start the wait timer by itself; only the leave event below
        // does.
        ASSERT_FALSE(popup->TimerWaitUnload->isActive());
        NotePopup().mouseOver = fromPopup; // the pointer moved over the pop-up before
        QEvent leave(QEvent::Leave);
        // The Leave event goes either to the book's viewport or to the pop-up itself. In both
        // cases the timer must start, because no later mouse move over the book would close the
        // pop-up.
        QCoreApplication::sendEvent(fromPopup ? static_cast<QWidget *>(popup) : view.viewport(), &leave);
        EXPECT_TRUE(popup->TimerWaitUnload->isActive()) << fromPopup;
        popup->TimerWaitUnload_Timer();
        Settle();
        EXPECT_EQ(OpenCommentF(), nullptr) << fromPopup;
        EXPECT_FALSE(NotePopup().shown) << fromPopup;
    }
}

TEST(NotePopupPosition, KeptBesideTheLinkAndOnTheScreen)
{
    // In these cases the popup is placed 60 beyond the link's right and bottom edges unless that
    // leaves the screen. Near the right edge, 15600 + 60 − 6540 − 600 − 120 = 8400 puts it to the
    // left instead. Near the bottom, 12360 − 2850 − 300 − 120 = 9090 puts it above.
    const QSizeF popup(6540, 2850), screen(19200, 13500);
    const struct
    {
        const char *name;
        QRectF link;
        QSizeF screen;
        QPointF at;
    } cases[] = {
        {"right of and below", {3000, 3000, 600, 300}, screen, {3600 + 60, 3300 + 60}},
        {"left near the right edge", {15000, 3000, 600, 300}, screen, {15600 + 60 - 6540 - 600 - 120, 3360}},
        {"above near the bottom", {3000, 12000, 600, 300}, screen, {3660, 12360 - 2850 - 300 - 120}},
        {"never off the top or left", {100, 100, 600, 300}, {6000, 3000}, {15, 15}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NotePopupPosition(c.link, popup, c.screen, 15, 15), c.at) << c.name;
}

TEST_F(LinkFunctions, EnclosingLinkStartsWhereThePointerIs)
{
    Doc().body().setInnerHTML("<DIV>Text <A href=\"#n\"><SUP>7</SUP> note</A> and <A href=\"#m\">long <B>bold</B></A></DIV>");
    Settle();
    // Layout is forced before hit queries, so the elements have geometry.
    view.layout().documentSize();
    // A SUP that opens its link finds that link. A B inside a link, but after the link's first
    // text, does not, and neither does the DIV that holds the links.
    EXPECT_EQ(FindEnclosingLink(Doc().getElementsByTagName("SUP").item(0)), Doc().links().item(0));
    EXPECT_FALSE(FindEnclosingLink(Doc().getElementsByTagName("B").item(0)));
    EXPECT_FALSE(FindEnclosingLink(Doc().getElementsByTagName("DIV").item(0)));
}

TEST_F(LinkFunctions, FollowingALinkGoesToItsNote)
{
    QString wentTo;
    const LinkFollowing following{[&wentTo](const QString &name) { wentTo = name; }, {}};
    const QPoint onLink = PointOn("link one");
    EXPECT_TRUE(FollowLinkUnderMouse(Context(), onLink.x(), onLink.y(), following));
    EXPECT_EQ(wentTo, "n1");
    // Following a link leaves no selection behind.
    EXPECT_EQ(selectionOf(Doc()).type(), "None");
    wentTo.clear();
    const QPoint onMissing = PointOn("gone");
    // The "gone" link points at a missing note, so nothing is followed and the callback never
    // runs.
    EXPECT_FALSE(FollowLinkUnderMouse(Context(), onMissing.x(), onMissing.y(), following));
    const QPoint onText = PointOn("Second");
    EXPECT_FALSE(FollowLinkUnderMouse(Context(), onText.x(), onText.y(), following));
    EXPECT_TRUE(wentTo.isEmpty());
}

TEST_F(LinkFunctions, ReaderBookmarks)
{
    // BookSaved starts true so the test can see the bookmark clear it.
    BookSaved = true;
    SelectText("plain");
    EXPECT_TRUE(AddReaderBookmark(Context()));
    EXPECT_TRUE(QRegularExpression("<A name=rBmk_\\d{6}>plain</A>").match(Body()).hasMatch()) << Body().toStdString();
    EXPECT_FALSE(BookSaved);
    const QString after = Body();
    selectionOf(Doc()).empty();
    QString message;
    // The modal answer records the message box's text and presses its button, so the failing call
    // below returns instead of blocking.
    AnswerNextModal([&message](QDialog *window) {
        auto *box = static_cast<MsgFormWindow *>(window);
        message = box->text1->text();
        box->BoxBut_Click();
    });
    EXPECT_FALSE(AddReaderBookmark(Context()));
    EXPECT_TRUE(message.startsWith("\"add bookmark\" operation failed")) << message.toStdString();
    // A failed bookmark leaves the body exactly as it was.
    EXPECT_EQ(Body(), after);
}
