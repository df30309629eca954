/*
 * Writes the opening of a converted book from the shared import state. For a whole book it writes
 * the page head first; the known author, title and subtitle headings follow in that order.
 */
#include "quillery/import/TxtBookHeader.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QString>

void WriteTxtBookHeader(TxtOutputFile &out, bool asBookPart, bool leadingEmptyDiv)
{
    // A book part gets no page head and leaves DefaultHtmlCharset unchanged; only its headings are
    // written.
    if (!asBookPart) {
        DefaultHtmlCharset = GetInputCharsetName();
        QString head
            = MakeHtmlHeader(ImportBackColor, ImportTextColor, ImportFontSize, ImportFontFace, false, true, false,
                             QStringLiteral("normal"), QStringLiteral("245px"), QStringLiteral("normal"), false);
        out.WriteLine(head);
        if (leadingEmptyDiv)
            out.WriteLine(QStringLiteral("<DIV></DIV>"));
    }
    if (!CurrentBookAuthor.isEmpty()) {
        // BookAuthorStart and BookTitleStart are completed here with " align=center>", so each
        // heading line closes with "</H2>".
        out.WriteLine(BookMarkup::BookAuthorStart + QStringLiteral(" align=center><FONT color=") + BookAuthorColor
                      + QStringLiteral(">") + CurrentBookAuthor + QStringLiteral("</FONT></H2>"));
    }
    if (!CurrentBookTitle.isEmpty()) {
        out.WriteLine(BookMarkup::BookTitleStart + QStringLiteral(" align=center><FONT color=") + BookTitleColor
                      + QStringLiteral(">") + CurrentBookTitle + QStringLiteral("</FONT></H2>"));
    }
    if (!TxtBookSubtitle.isEmpty()) {
        // The closing "</DIV></SPAN>" ends the centred block and the subtitle span opened before
        // it, and an empty line follows.
        out.WriteLine(BookMarkup::SubtitleStart + BookMarkup::CenteredStart + QStringLiteral("<FONT color=")
                      + SubtitleColor + QStringLiteral("><B>") + TxtBookSubtitle
                      + QStringLiteral("</B></FONT></DIV></SPAN>") + BookMarkup::EmptyLine);
    }
}
