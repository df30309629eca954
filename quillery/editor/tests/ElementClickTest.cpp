/*
 * Drives the editor's click and character-code routines on the laid-out test book and checks the
 * SymNum status panel, the selection and the shared globals they leave behind. ClickSeams replaces
 * the beep and Shift-key hooks while the fixture lives, so a test can count beeps and choose
 * whether a click is shifted, and RecordingStatusServices captures what the panels show. A click
 * on text first scrolls its paragraph into the view, because the hit test only sees what is shown.
 * ShowElementTypeAtCaret then receives a client point. StoredRangeValid is forced false for each
 * test by a ScopedChange member and put back when the fixture is destroyed.
 */
#include "quillery/editor/ElementClick.h"

#include "EditorBookView.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

// Counts beeps and answers the Shift key's state while it lives.
struct ClickSeams
{
    // Both hooks capture this object, so they are valid only while it lives. The destructor resets
    // them to empty so that a later test never calls into a destroyed fixture.
    ClickSeams()
    {
        SetEditorBeepSeam([this] { ++beeps; });
        SetShiftKeySeam([this] { return shift; });
    }
    ~ClickSeams()
    {
        SetEditorBeepSeam({});
        SetShiftKeySeam({});
    }
    // Beeps counted since construction. Successful clicks expect none; a click that finds nothing
    // expects at least one.
    int beeps = 0;
    // The answer the Shift hook gives. ClickAt sets it before every click.
    bool shift = false;
};

} // namespace

// Holds the seams, the status recorder and the StoredRangeValid override as members, so each is
// set up with every test and undone when the test ends.
class ElementClick : public EditorBookView
{
protected:
    // A click at a client point.
    void ClickAt(QPoint point, bool shift = false)
    {
        // The Shift state is stored before the call because the routine reads it through the seam,
        // not from an argument.
        seams.shift = shift;
        ShowElementTypeAtCaret(Context(), point);
    }
    // A click on the middle of the first line of `text`, revealed first.
    void ClickOn(const QString &text, bool shift = false)
    {
        // Without this, a target below the fold would give a point outside the view, and the hit
        // test would miss it.
        Reveal(Over(text).parentElement());
        ClickAt(PointOn(text), shift);
    }
    // True only when the live selection covers exactly the element's text, which is the range a
    // click on that element is expected to select.
    bool Selected(const HtmlElement &element)
    {
        TextRange range = TextRange::create(Doc());
        range.moveToElementText(element);
        return Sel().createRange().isEqual(range);
    }

    ClickSeams seams;
    RecordingStatusServices status;
    ScopedChange<bool> storedValid{StoredRangeValid, false};
};

// Each row names the text to click. It finds the element the click should select by how that
// element's outerHTML starts and what text it holds, and it gives the kind the panel should then
// show.
TEST_F(ElementClick, ClickTable)
{
    struct Row
    {
        const char *text;
        const char *elementStart;
        const char *elementText;
        const char *status;
    } rows[] = {
        {"The snow", "<DIV align=justify>", "The snow", "paragraph"},
        {"centred line", "<DIV align=center>", "A centred line", "div: centred"},
        {"First line", "<SPAN id=epigraph>", "First line", "epigraph"},
        {"Third paragraph", "<DIV align=justify>", "Third paragraph", "paragraph"},
        {"Proverb", "<SPAN id=txtaut>", "Proverb", "text author"},
        {"The thaw", "<SPAN id=subtitle>", "The thaw", "subtitle"},
        {"Ivan Petrov", "<H2 id=BookAuthor", "Ivan Petrov", "book author"},
        {"Spring Waters", "<H2 id=BookTitle", "Spring Waters", "book title"},
        {"A quoted letter", "<SPAN id=cite>", "A quoted letter", "cite"},
        {"1. The note", "<SPAN id=NoteBlock>", "1. The note", "NoteBlock"},
        {"2. The", "<DIV align=justify>", "2. The", "paragraph"},
        {"This file was created", "<SPAN id=LWSIGN>", "leafwright", "LWSIGN"},
        // a later line of a special span is its own paragraph
        {"leafwright@example.org", "<DIV align=center>", "leafwright@example.org", "div: centred"},
    };
    // All rows run in one document without reloading. Each click replaces the last selection, and
    // the body comparison after the loop proves that no click edited the book.
    for (const Row &row : rows) {
        ClickOn(row.text);
        const HtmlElement element = Element(row.elementStart, row.elementText);
        EXPECT_EQ(status.panels.value("SymNum"), row.status) << row.text;
        EXPECT_TRUE(Selected(element)) << row.text << ": " << Sel().createRange().htmlText().left(80).toStdString();
        // CurrentElementIndex must equal the element's sourceIndex, its position in the document's
        // all collection.
        EXPECT_EQ(CurrentElementIndex, element.sourceIndex()) << row.text;
        EXPECT_TRUE(ElementClickDone && ElementSelectedByClick && StoredRangeValid) << row.text;
    }
    EXPECT_EQ(seams.beeps, 0);
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}

TEST_F(ElementClick, BodyLineBreakAndSpecialSpanNotes)
{
    // BodyBr counts from zero, so this is the second BR directly under BODY. The point sits
    // halfway down the break's own box.
    const HtmlElement br = BodyBr(1);
    Reveal(br);
    ClickAt(ClientPointOf(br, br.offsetHeight() / 2));
    EXPECT_EQ(status.panels.value("SymNum"), "line break");
    EXPECT_EQ(CurrentElementIndex, br.sourceIndex());

    // A click inside the epigraph records the epigraph span's id and sourceIndex in the
    // SpecialElement globals. The later click on a plain paragraph resets them to false and -1.
    ClickOn("Second");
    EXPECT_TRUE(SpecialElementHit);
    EXPECT_EQ(SpecialElementId, "epigraph");
    EXPECT_EQ(SpecialElementIndex, IndexOf("<SPAN id=epigraph>", "First line"));
    ClickOn("The snow");
    EXPECT_FALSE(SpecialElementHit);
    EXPECT_EQ(SpecialElementIndex, -1);
}

TEST_F(ElementClick, ShiftClickMakesAMixtureAndKeepsTheView)
{
    const HtmlElement snow = Element("<DIV align=justify>", "The snow");
    const HtmlElement look = Element("<DIV align=justify>", "Look, the river");
    ClickOn("Look, the river");
    // The scroll position after the anchor paragraph is revealed. The shifted click must leave it
    // unchanged even though its target lies above the anchor.
    const int scrollTop = Doc().body().scrollTop();
    ClickAt(PointOn("The snow"), true);
    EXPECT_EQ(status.panels.value("SymNum"), "mixture");
    // The shifted target comes before the anchor here, so the expected range runs from the
    // target's start to the anchor's end.
    EXPECT_TRUE(Sel().createRange().isEqual(ElementsRange(snow, look)));
    EXPECT_EQ(Doc().body().scrollTop(), scrollTop);
    EXPECT_EQ(CurrentElementIndex, look.sourceIndex()); // the anchor of the extension
    // A mixed selection no longer counts as one element picked by a click, and no Shift state is
    // left active afterwards.
    EXPECT_FALSE(ElementSelectedByClick);
    EXPECT_FALSE(ShiftClickActive);

    // a shift-click on the element selected alone reports its own kind
    ClickOn("Look, the river");
    // A shifted click on the element that is already selected alone extends nothing, so the panel
    // reports its kind instead of a mixture.
    ClickAt(PointOn("Look, the river"), true);
    EXPECT_EQ(status.panels.value("SymNum"), "paragraph");
    EXPECT_EQ(seams.beeps, 0);
}

TEST_F(ElementClick, AClickThatFindsNothingFails)
{
    ClickOn("The snow");
    ASSERT_TRUE(StoredRangeValid);
    // below the book's last line, in the body's bottom margin
    const HtmlElement last = Element("<DIV id=LastPar");
    Reveal(last);
    // Adding offsetHeight plus 150 puts the point 150 pixels below the last paragraph's bottom
    // edge.
    ClickAt(ClientPointOf(last, last.offsetHeight() + 150));
    EXPECT_EQ(status.panels.value("SymNum"), "");
    // A failed click beeps, drops the stored range and the done flag, and leaves no selection at
    // all, not even a caret.
    EXPECT_GE(seams.beeps, 1);
    EXPECT_FALSE(StoredRangeValid);
    EXPECT_FALSE(ElementClickDone);
    EXPECT_EQ(Sel().type(), "None");
    EXPECT_EQ(Sel().createRange().text(), "");
}

namespace {

// One row of the iconv-made table: the character and its bytes by form.
struct CharCodes
{
    QString character;
    // Strings exactly as the file gives them. An empty field means the file has no expected bytes
    // for that form.
    QStringList bytes; // utf-16, utf-8, 1251, 1252, 1250
};

// Reads the pipe-separated rows and skips blank lines and lines that start with '#'. A missing
// file yields no rows, which the test's row-count check then reports.
std::vector<CharCodes> ReadCharCodes()
{
    std::vector<CharCodes> rows;
    QFile file(QStringLiteral(LW_TEST_DATA "/CharCodes.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('|');
        // A non-empty line always splits into at least one field. The first field is hex UTF-8 for
        // the character; the later fields are kept as Latin-1 text.
        rows.push_back({QString::fromUtf8(QByteArray::fromHex(fields[0])), {}});
        for (int i = 1; i < fields.size(); ++i)
            rows.back().bytes << QString::fromLatin1(fields[i]);
    }
    return rows;
}

} // namespace

TEST_F(ElementClick, CharacterCodeTable)
{
    const std::vector<CharCodes> rows = ReadCharCodes();
    // The loop's indexing and the expected clipboard texts assume exactly four rows in the data
    // file.
    ASSERT_EQ(rows.size(), 4u);
    QString text;
    for (const CharCodes &row : rows)
        text += row.character == QChar(0xA0) ? QStringLiteral("&nbsp;") : row.character.toHtmlEscaped();
    Doc().loadHtml("<HTML><BODY><DIV>" + text + "</DIV></BODY></HTML>");
    Settle();
    const QStringList forms = {"utf-16", "utf-8", "1251", "1252", "1250"};
    const int codePages[] = {1200, 65001, 1251, 1252, 1250};
    for (size_t i = 0; i < rows.size(); ++i) {
        const CharCodes &row = rows[i];
        // The UTF-16 unit is cast to qint16, so units at 0x8000 and above print as negative
        // numbers. For example, 0xA0 gives "160".
        const QString code = QString::number(qint16(row.character.at(0).unicode()));
        // A caret collapsed to the document start and moved i characters sits just before row i's
        // character. Row i's character is the one the routine is expected to report.
        TextRange caret = TextRange::create(Doc());
        caret.collapse(true);
        caret.move("character", int(i));
        Select(caret);
        // Called with "utf-16" and the last flag set, the panel shows the short "uni: " form.
        // Called with "uni" and the first flag set, it shows "uni(code)" and also puts that text
        // on the clipboard.
        ShowSelectionCharCodes(Context(), "utf-16", false, true);
        EXPECT_EQ(status.panels.value("SymNum"), "uni: " + code) << i;
        ShowSelectionCharCodes(Context(), "uni", true, false);
        EXPECT_EQ(status.panels.value("SymNum"), "uni(" + code + ")") << i;
        EXPECT_EQ(QApplication::clipboard()->text(), "uni(" + code + ")") << i;
        for (int f = 0; f < forms.size(); ++f) {
            // The byte text for the Windows code page at the same index in codePages. Where the
            // file gives bytes for a form, the two must match.
            const QString expected = CharCodeBytesText(row.character, codePages[f]);
            if (!row.bytes[f].isEmpty()) { // iconv's bytes where it converts; elsewhere the replacement
                EXPECT_EQ(expected, row.bytes[f]) << i << " " << forms[f].toStdString();
            }
            ShowSelectionCharCodes(Context(), forms[f], true, false);
            // For utf-16 the panel puts the decimal code before the bytes, and for the other forms
            // it puts the form name first. An empty conversion leaves the panel blank, and the
            // clipboard is then not checked.
            const QString panel = forms[f] == "utf-16" ? "utf-16 " + code + " (" + expected + ")"
                                                         : forms[f] + " (" + expected + ")";
            EXPECT_EQ(status.panels.value("SymNum"), expected.isEmpty() ? QString() : panel)
                << i << " " << forms[f].toStdString();
            if (!expected.isEmpty()) {
                const QString copied = forms[f] == "utf-16" ? code + " (" + expected + ")" : expected;
                EXPECT_EQ(QApplication::clipboard()->text(), copied) << i << " " << forms[f].toStdString();
            }
        }
    }
    // the document's end: no character, the panel is cleared
    TextRange end = TextRange::create(Doc());
    // Collapsed to the document's end, the caret has no character after it.
    end.collapse(false);
    Select(end);
    ShowSelectionCharCodes(Context(), "uni", true, false);
    EXPECT_EQ(status.panels.value("SymNum"), "");
    // a selection clears the panel; reader mode leaves it alone
    Select(Over(rows[0].character));
    // A known text lets the reader-mode call be seen leaving the panel alone, and the call made
    // outside reader mode be seen clearing it for a selection that is not collapsed.
    ShowSymNumStatus("kept");
    {
        ScopedChange reader(ReaderMode, true);
        ShowSelectionCharCodes(Context(), "uni", true, false);
        EXPECT_EQ(status.panels.value("SymNum"), "kept");
    }
    ShowSelectionCharCodes(Context(), "uni", true, false);
    EXPECT_EQ(status.panels.value("SymNum"), "");
}
