/*
 * Turns a book's notes bodies into the book's note block. MarkFb2NotesBody swaps the first notes
 * body's opening and closing tags for marks, so that the stretch can still be found after the body
 * has been converted to markup. Fb2NotesMarksToNoteBlock then finds that stretch, strips its spans
 * and fonts, tidies blanks and breaks, and puts the note block in its place.
 * Fb2NotesBodyToNoteBlock cuts every remaining notes body out of the text, converts them together
 * and returns a single block.
 */
#include "quillery/import/Fb2Notes.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

namespace {

const QString NotesStart = QStringLiteral("<body name=\"notes\">");
const QString NotesEnd = QStringLiteral("</body>");
const QString StartMark = QStringLiteral("<Fb2NotesSt>");
const QString EndMark = QStringLiteral("<Fb2NotesEnd>");

QString noteBlock(const QString &notes)
{
    return "<BR><SPAN id=NoteBlock><FONT color=" + ExtraElementColor + ">" + notes + "</FONT></SPAN>";
}

} // namespace

void MarkFb2NotesBody(QString &text)
{
    const qsizetype start = FindExact(text, NotesStart);
    // The end tag is searched for only from the start tag on, so it is the first "</body>" after
    // it, not the book's main body end.
    const qsizetype end = start >= 0 ? FindExact(text, NotesEnd, start) : -1;
    if (end < 0)
        return;
    QString stretch = text.mid(start, end + NotesEnd.size() - start);
    // The replacements act on the copied stretch only, so the tags of other bodies keep their
    // names.
    stretch.replace(NotesStart, StartMark).replace(NotesEnd, EndMark);
    text.replace(start, end + NotesEnd.size() - start, stretch);
}

void Fb2NotesMarksToNoteBlock(QString &text)
{
    const qsizetype start = FindExact(text, StartMark);
    const qsizetype end = start >= 0 ? FindExact(text, EndMark, start) : -1;
    if (end >= 0) {
        QString notes = text.mid(start, end + EndMark.size() - start);
        // The original span length is kept because `notes` shrinks below, and the text must be
        // replaced over its old extent.
        const qsizetype length = notes.size();
        notes = RegExpReplace(notes, QStringLiteral("<SPAN[^>]*>"), QString(), true);
        notes = RegExpReplace(notes, QStringLiteral("<FONT[^>]*>"), QString(), true);
        notes.remove(QStringLiteral("</SPAN>")).remove(QStringLiteral("</FONT>"));
        notes.remove(StartMark).remove(EndMark);
        notes = TrimAsciiBlanks(notes);
        CollapseRepeated(notes, QStringLiteral(" "), QString(), true);
        MoveSpacesOutsideInlineTags(notes);
        CollapseRepeated(notes, QStringLiteral("<BR>"), QString(), true);
        const qsizetype firstBreak = notes.indexOf(QLatin1String("<BR>"));
        // A break left within the first three characters, once the tags are gone, would open the
        // block with an empty line.
        if (firstBreak >= 0 && firstBreak <= 2)
            notes.remove(firstBreak, 4);
        text.replace(start, length, noteBlock(notes));
    }
    // Marks left over, such as a start mark with no end mark, go whether or not a block was made.
    ReplaceEvery(text, StartMark, QString());
    ReplaceEvery(text, EndMark, QString());
}

QString Fb2NotesBodyToNoteBlock(QString &text)
{
    QString collected;
    for (;;) {
        const qsizetype start = FindExact(text, NotesStart);
        const qsizetype end = start >= 0 ? FindExact(text, NotesEnd, start) : -1;
        if (end < 0)
            break;
        // Each pass takes the first body still in the text; removing it exposes the next one, and
        // a start tag with no end after it stops the loop.
        collected += text.mid(start, end + NotesEnd.size() - start);
        text.remove(start, end + NotesEnd.size() - start);
    }
    if (collected.isEmpty())
        return QString();
    ConvertFb2BodyToHtml0(collected, false, true);
    collected = TrimAsciiBlanks(collected);
    if (collected.startsWith(QLatin1String("<BR>")))
        collected.remove(0, 4);
    return noteBlock(collected);
}
