/*
 * Cuts each "<SPAN id=NoteBlock>" block out of the byte text and turns its notes into sections of
 * a notes body. It also checks a saved working file for note anchors that were never marked as a
 * block. prepareBlock first reduces a block to text with line-end, centred and italic marks and
 * bare anchor tags. The main loop then slices it at named anchors, and buildNote, with
 * rewriteLinks, makes paragraphs of each slice. finishNotesBody wraps the sections, and the note
 * ids go into run.noteIds for the link stage.
 */
#include "quillery/fb2/Fb2NotesBody.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Steps.h"
#include "quillery/fb2/Fb2XmlText.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/Utf8TextVariants.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QString>
#include <QStringList>

namespace {

// Control characters stand for markup while tags are stripped: 13 ends a line (a closed DIV), 8
// marks a centred line, 1 and 2 enclose a rewritten link, and 3 and 4 enclose an italic tag's
// name. Raw CR and LF go before 13 is written, so afterwards every 13 is a line end.
const QChar lineEnd(13);
const QChar centred(8);
const QChar linkOpen(1);
const QChar linkClose(2);
const QChar italicOpen(3);
const QChar italicClose(4);
// The anchors of a block, kept through the removal of every other tag.
const QChar anchorOpen(0xE005);
const QChar anchorClose(0xE006);

// Caps on one call: blocks looked at, notes made, links rewritten in one note, and passes over one
// note's anchors.
constexpr int maxBlocks = 1000;
constexpr int maxNotes = 5000;
constexpr int maxLinksPerNote = 11;
constexpr int maxAnchorsPerNote = 100;

// Puts the block, stripped of every SPAN and FONT tag, in place of its first occurrence. Losing
// its own "<SPAN id=NoteBlock>" lets the caller's search move on to the next block.
void unwrapBlock(QString &text, const QString &block)
{
    QString plain = RegExpReplace(block, QStringLiteral("<SPAN[^>]*>"), QString(), false);
    plain.remove(QLatin1String("</SPAN>"));
    plain = RegExpReplace(plain, QStringLiteral("<FONT[^>]*>"), QString(), false);
    plain.remove(QLatin1String("</FONT>"));
    const qsizetype at = text.indexOf(block);
    if (at >= 0)
        text.replace(at, block.size(), plain);
}

// A "</DIV>" is added when the block has none, so its last line ends too. Marks already in the
// text are removed first, so only these steps write them. The result begins and ends with a line
// end: "<DIV>a</DIV>" gives a line end, "a", a line end.
QString prepareBlock(QString block)
{
    if (!block.contains(QLatin1String("</DIV>")))
        block += QLatin1String("</DIV>");
    block.remove(QChar(13));
    block.remove(QChar(10));
    block.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    Fb2CollapseBlanks(block);
    block.replace(QLatin1String("</DIV>"), QString(lineEnd));
    block.replace(QLatin1String("<DIV align=center>"), QString(centred));
    for (const QChar c : {linkOpen, linkClose, italicOpen, italicClose})
        block.remove(c);
    block = RegExpReplace(block, QStringLiteral("<(A[^>]*)>"), QString(anchorOpen) + QStringLiteral("$1") + anchorClose,
                          false);
    block.replace(QLatin1String("</A>"), anchorOpen + QStringLiteral("/A") + anchorClose);
    for (const char *name : {"I", "/I", "EM", "/EM"})
        block.replace(u'<' + QLatin1String(name) + u'>', italicOpen + QLatin1String(name) + italicClose);
    block = RegExpReplace(block, QStringLiteral("<[^>]*>"), QString(), false);
    block.replace(anchorOpen, u'<');
    block.replace(anchorClose, u'>');
    Fb2CollapseBlanks(block);
    // The outer line ends give the note loop a line start before the first anchor and a line end
    // after the last one.
    block = lineEnd + TrimBlanks(block) + lineEnd;
    CollapseRepeated(block, QString(lineEnd), QString(), true);
    return block;
}

// Rewrites the note's links (at most eleven); returns whether it has any.
bool rewriteLinks(QString &note)
{
    // Without an internal or web link there is nothing to rewrite; buildNote's strip takes the
    // tags.
    if (!note.contains(QLatin1String(" href=\"#")) && !note.contains(QLatin1String(" href=\"http"), Qt::CaseInsensitive))
        return false;
    // Anchors without a link (the note's own among them) do not count.
    int links = 0;
    // Each pass replaces the first remaining "<A" tag, so the next pass finds the one after it.
    // The "</A>" is replaced first because it lies after the opening, whose offset therefore stays
    // valid. An opening with no later "</A>" ends the loop.
    for (int pass = 0; pass < maxLinksPerNote + maxAnchorsPerNote && links < maxLinksPerNote; ++pass) {
        const qsizetype a = note.indexOf(QLatin1String("<A"));
        const qsizetype gt = a < 0 ? -1 : note.indexOf(u'>', a);
        const qsizetype close = gt < 0 ? -1 : note.indexOf(QLatin1String("</A>"), gt);
        if (close < 0)
            break;
        const QString tag = note.mid(a, gt - a + 1);
        const QString inside = Fb2LinkTagInside(tag, false);
        const QString opening = inside.isEmpty() ? QString() : linkOpen + inside + linkClose;
        note.replace(close, 4, opening.isEmpty() ? QString() : linkOpen + QStringLiteral("/a") + linkClose);
        note.replace(a, tag.size(), opening);
        links += opening.isEmpty() ? 0 : 1;
    }
    return links > 0;
}

QString buildNote(QString raw, bool &hasLinks, bool &gotTitle)
{
    // Links become marked text before the tag strip and so survive it; any anchor left as a tag is
    // stripped with the rest.
    hasLinks = rewriteLinks(raw);
    raw = TrimBlanks(RegExpReplace(raw, QStringLiteral("<[^>]*>"), QString(), false));
    raw.remove(u'<');
    raw.remove(u'>');
    QString built;
    gotTitle = false;
    bool first = true;
    // Each line that holds more than a centred mark becomes a paragraph; only the first kept line,
    // when centred, becomes the title. The centred mark stays until finishNotesBody.
    for (QString piece : raw.split(lineEnd)) {
        piece = TrimBlanks(piece);
        if (IsEmptyTextUtf8(QString(piece).remove(centred), false, true))
            continue;
        if (first && piece.contains(centred)) {
            built += QStringLiteral("<title><p>") + piece + QStringLiteral("</p></title>");
            gotTitle = true;
        } else {
            built += QStringLiteral("<p>") + piece + QStringLiteral("</p>");
        }
        first = false;
    }
    // A section must hold more than its title: a note of one centred line is
    // that line as a paragraph.
    if (gotTitle && built.endsWith(QLatin1String("</p></title>")) && built.indexOf(QLatin1String("<p>"), 9) < 0) {
        // Drops the 7 characters of "<title>" and the 8 of "</title>": "<title><p>X</p></title>"
        // (23) becomes mid(7, 8), "<p>X</p>". The search above starts at 9 to pass the title's own
        // "<p>" at 7.
        built = built.mid(7, built.size() - 7 - 8);
        gotTitle = false;
    }
    return built;
}

QString anchorName(const QString &tag)
{
    return GetAttributeValue(tag, QStringLiteral("name"), true);
}

// The next anchor with a name after `from`, or -1.
qsizetype nextNamedAnchor(const QString &block, qsizetype from)
{
    // Nameless anchors, such as links, are passed over; an anchor with no ">" ends the search.
    for (qsizetype a = block.indexOf(QLatin1String("<A "), from); a >= 0; a = block.indexOf(QLatin1String("<A "), a + 3)) {
        const qsizetype gt = block.indexOf(u'>', a);
        if (gt < 0)
            return -1;
        if (!anchorName(block.mid(a, gt - a + 1)).isEmpty())
            return a;
    }
    return -1;
}

void finishNotesBody(QString &notes)
{
    if (notes.isEmpty())
        return;
    for (const QChar c : {linkOpen, linkClose, centred, lineEnd})
        notes.remove(c);
    for (const char *name : {"I", "EM"})
        notes.replace(italicOpen + QLatin1String(name) + italicClose, QLatin1String("<emphasis>"));
    for (const char *name : {"/I", "/EM"})
        notes.replace(italicOpen + QLatin1String(name) + italicClose, QLatin1String("</emphasis>"));
    notes.remove(italicOpen);
    notes.remove(italicClose);
    notes = QStringLiteral("\r\n<body name=\"notes\">") + notes + QStringLiteral("</body>\r\n");
}

} // namespace

void Fb2MakeNotesBody(QString &text, bool numberUntitledNotes, Fb2Run &run)
{
    run.notesBody.clear();
    run.noteIds.clear();
    QString sections;
    int blocks = 0;
    int notes = 0;
    for (;;) {
        // The block runs to the first "</SPAN>" after its opening; end + 7 takes that tag in. Each
        // turn removes or unwraps the block it found, so the next search finds another.
        const qsizetype start = text.indexOf(QLatin1String("<SPAN id=NoteBlock>"));
        const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1String("</SPAN>"), start);
        if (end < 0 || ++blocks > maxBlocks)
            break;
        const QString rawBlock = text.mid(start, end + 7 - start);
        if (!rawBlock.contains(QLatin1String("<A ")) || !rawBlock.contains(QLatin1String("name="))) {
            unwrapBlock(text, rawBlock);
            continue;
        }
        // QString::remove takes every copy of the block out of the text.
        text.remove(rawBlock);
        const QString block = prepareBlock(rawBlock);
        qsizetype pos = 0;
        qsizetype previousEnd = 0;
        qsizetype lineStart = 0;
        bool previousNameless = false;
        // A named anchor's note starts at the line end before it, but not before the previous
        // note's end. After a nameless anchor, the start found at that anchor is kept, so the note
        // begins at the line of the link before its anchor.
        while (notes <= maxNotes) {
            const qsizetype a = block.indexOf(QLatin1String("<A "), pos);
            const qsizetype gt = a < 0 ? -1 : block.indexOf(u'>', a);
            if (gt < 0)
                break;
            if (!previousNameless)
                lineStart = qMax(block.lastIndexOf(lineEnd, a), previousEnd);
            const QString name = anchorName(block.mid(a, gt - a + 1));
            pos = gt + 1;
            if (name.isEmpty()) {
                previousNameless = true;
                continue;
            }
            previousNameless = false;
            const qsizetype nextNote = nextNamedAnchor(block, gt + 1);
            // Example: in "<CR>x<A name=1>a <A name=2>b<CR>" the line end before note 2 lies at 0,
            // before note 1's ">", so note 1 ends right before note 2's anchor.
            qsizetype noteEnd = nextNote < 0 ? block.size() - 1 : block.lastIndexOf(lineEnd, nextNote);
            // A further note on the same line ends this one where it begins.
            if (nextNote >= 0 && noteEnd < gt)
                noteEnd = nextNote - 1;
            // The count includes notes that turn out empty, and it is also the number an untitled
            // note gets.
            ++notes;
            if (notes % 50 == 0)
                ShowStatusMessage(QStringLiteral("...formatting notes: block N ") + QString::number(blocks)
                                  + QStringLiteral(" note N ") + QString::number(notes) + QStringLiteral("..."));
            bool hasLinks = false;
            bool gotTitle = false;
            QString built = buildNote(block.mid(lineStart, noteEnd - lineStart + 1), hasLinks, gotTitle);
            previousEnd = noteEnd + 1;
            // Moving past the note's end keeps its link anchors from being read as further notes.
            pos = qMax(pos, noteEnd + 1);
            if (built.isEmpty())
                continue;
            const QString id = MakeFb2Id(name);
            run.noteIds.insert(id);
            if (hasLinks) {
                // The link marks become real tags only now, after every strip; the section
                // declares the XLink namespace for them.
                built.replace(linkOpen, u'<');
                built.replace(linkClose, u'>');
                sections += QStringLiteral("<section xmlns:l=\"") + XLinkNamespaceUri + QStringLiteral("\" id=\"") + id
                            + QStringLiteral("\">") + built + QStringLiteral("</section>");
            } else {
                if (numberUntitledNotes && !gotTitle)
                    built.prepend(QStringLiteral("<title><p>") + QString::number(notes) + QStringLiteral("</p></title>"));
                sections += QStringLiteral("<section id=\"") + id + QStringLiteral("\">") + built
                            + QStringLiteral("</section>");
            }
        }
        if (notes > maxNotes)
            break;
    }
    finishNotesBody(sections);
    run.notesBody = sections;
}

namespace {

// A named anchor that is no chapter bookmark: a note's.
bool HoldsNoteAnchor(const QString &book)
{
    // A plain string check first, so a book with no named anchor is never parsed.
    if (!book.contains(QLatin1String("<A ")) || !book.contains(QLatin1String("name=")))
        return false;
    HtmlDocument document;
    document.loadHtml(book);
    const ElementCollection anchors = document.anchors();
    for (int i = 0; i < anchors.length(); ++i) {
        const HtmlElement anchor = anchors.item(i);
        const QString name = anchor.getAttribute(QStringLiteral("name"), 2);
        if (!name.isEmpty() && !IsChapterBookmarkAnchor(anchor.getAttribute(QStringLiteral("id"), 2), name))
            return true;
    }
    return false;
}

} // namespace

bool WarnUnformattedNotes(bool bookForLibrary, const QString &workingFile)
{
    if (!bookForLibrary)
        return false;
    const QString book = ReadWholeFile(workingFile);
    // There is nothing to warn of when a note block is already marked or when no anchor belongs to
    // a note.
    if (book.contains(QLatin1String("<SPAN id=NoteBlock")) || !HoldsNoteAnchor(book))
        return false;
    const bool russian = SwitchOn(RussianInterface);
    const QStringList lines = russian
        ? QStringList{QStringLiteral("Предупреждение. В книге есть сноски, но они не сформатированны."),
                      QStringLiteral("Форматирование сносок:"), QStringLiteral("- двойной клик на первую сноску;"),
                      QStringLiteral("- Shift+клик на последнюю сноску;"), QStringLiteral("- Format -> mark note block."),
                      QStringLiteral("Продолжить без форматирования сносок?")}
        : QStringList{QStringLiteral("Warning. The book contains notes but they are not formatted."),
                      QStringLiteral("To format notes:"), QStringLiteral("- double-click on the first note;"),
                      QStringLiteral("- Shift+click on the last note;"), QStringLiteral("- Format -> mark note block."),
                      QStringLiteral("Continue without the formatting?")};
    QApplication::beep();
    // Cleared before the box so an answer left by an earlier box is not read, and again after so
    // none is left for the next box.
    MsgBoxAnswer.clear();
    MyMsgBox({.Message = lines.join(QStringLiteral("\r\n")),
              .FirstButton = russian ? QStringLiteral("нет") : QStringLiteral("no"),
              .Alignment = QStringLiteral("left"),
              .SecondButton = russian ? QStringLiteral("да") : QStringLiteral("yes")});
    const bool stop = MsgBoxAnswer == QLatin1String("yes");
    MsgBoxAnswer.clear();
    return stop;
}
