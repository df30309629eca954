/*
 * Builds and strips the signature block that closes a book page, turns titles into file names and
 * writes the page of a new book. AppendSignature and RemoveSignature share the markup of
 * SignatureOpening, Centered and LastParagraph. Removal finds the span and what surrounds it by
 * those exact strings, so a change to one function must be matched in the other.
 */
#include "quillery/text/BookSignature.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace {

// Its first four characters, "<BR>", are also taken by RemoveSignature as the break before the
// span.
const QString SignatureOpening = QStringLiteral("<BR><SPAN id=LWSIGN>");
const QString CreatedLine = QStringLiteral("This file was created with Leafwright program");
const QString LastParagraph = QStringLiteral("<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>");

QString Centered(const QString &text)
{
    return QStringLiteral("<DIV align=center>") + text + QStringLiteral("</DIV>");
}

} // namespace

void AppendSignature(QString &bookText, bool lineBreaks)
{
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString created = Centered(CreatedLine);
    const QString contact = Centered(QLatin1String(SignatureContactAddress));
    const QString dated = Centered(date);
    // With line breaks each piece sits on its own line, with CR LF before "<BR>"; without them the
    // pieces run together. RemoveSignature handles both layouts.
    if (lineBreaks) {
        bookText += CrLf + SignatureOpening + CrLf + created + CrLf + contact + CrLf + dated + CrLf
            + QStringLiteral("</SPAN>") + CrLf + LastParagraph + CrLf;
    } else {
        bookText += SignatureOpening + created + contact + dated + CrLf + QStringLiteral("</SPAN>") + LastParagraph;
    }
}

void RemoveSignature(QString &bookText)
{
    const qsizetype span = IndexOfIgnoringCase(bookText, u"<SPAN id=LWSIGN>");
    if (span >= 0) {
        const qsizetype close = bookText.indexOf(QLatin1String("</SPAN>"), span, Qt::CaseInsensitive);
        if (close > span) {
            // The break before the span and the closing paragraph after it came
            // with the signature too; left behind, every save would add another pair.
            const QString lineBreak = SignatureOpening.left(4); // "<BR>"
            qsizetype from = span;
            for (const QString &before : {CrLf + lineBreak, lineBreak}) {
                if (QStringView(bookText).left(span).endsWith(before, Qt::CaseInsensitive)) {
                    from -= before.size();
                    break;
                }
            }
            // Seven is the length of "</SPAN>". The longer form is tried first and matches the
            // line-break layout; without line breaks only LastParagraph follows. This match is
            // case-sensitive, unlike the search for the span.
            qsizetype to = close + 7;
            for (const QString &after : {CrLf + LastParagraph + CrLf, LastParagraph}) {
                if (QStringView(bookText).mid(to).startsWith(after)) {
                    to += after.size();
                    break;
                }
            }
            bookText.remove(from, to - from);
            return;
        }
    }
    // Without a whole span, everything from the first marker found is dropped. The most specific
    // marker is tried first, so a signature whose span was lost is still cut at its text.
    for (const QString &marker : {QStringLiteral("<DIV align=center>") + CreatedLine,
                                  QStringLiteral("<DIV align=center>This file was created"), CreatedLine}) {
        const qsizetype at = IndexOfIgnoringCase(bookText, marker);
        if (at >= 0) {
            bookText.truncate(at);
            return;
        }
    }
}

void RemoveFb2Signature(QString &fb2Text)
{
    const qsizetype subtitle = fb2Text.indexOf(QLatin1String("<subtitle>This file was created"));
    if (subtitle < 0)
        return;
    // This is checked before the cut: when a later "</section>" exists, the open section is closed
    // as well as the body.
    const bool sectionFollows = fb2Text.indexOf(QLatin1String("</section>"), subtitle) >= 0;
    fb2Text.truncate(subtitle);
    fb2Text += sectionFollows ? QLatin1String("</section></body>") : QLatin1String("</body>");
}

void MakeSafeFileName(QString &name, bool alsoAngleQuotes)
{
    auto removeAll = [&](const char *chars) {
        for (const char *c = chars; *c; ++c)
            name.remove(QLatin1Char(*c));
    };
    auto toBlank = [&](const char *chars) {
        for (const char *c = chars; *c; ++c)
            name.replace(QLatin1Char(*c), u' ');
    };
    // Quotes, commas and the characters of the removal lists vanish. "!", ":", ".", "|", no-break
    // spaces and control characters become blanks, so "Vol. 1: Start" turns into "Vol  1  Start".
    removeAll("\",");
    name.replace(QChar(0xA0), u' ');
    removeAll("\\/?'~");
    toBlank("!");
    removeAll("%#$~&*");
    toBlank(":.|");
    for (QChar &c : name) {
        if (c.unicode() < 32)
            c = u' ';
    }
    if (alsoAngleQuotes) {
        for (int code : {171, 187, 139, 155})
            name.replace(ByteTextChar(code), u' ');
    }
    name = TrimAsciiBlanks(CollapseRepeated(name, QStringLiteral(" "), QString(), true));
    if (name.isEmpty())
        name = QStringLiteral("untitled_") + RandomDigitString(5);
}

bool NewBookTemplate()
{
    // MakeHtmlHeader gives the page head of lines 1 to 3, each ended by a line break.
    const QString text = MakeHtmlHeader(QStringLiteral("#FFFFFF"), QStringLiteral("#000000"), QStringLiteral("small"),
                                        QStringLiteral("Times New Roman"), false, true, false, QStringLiteral("normal"),
                                        QStringLiteral("245px"), QStringLiteral("normal"), false)
        + QStringLiteral("<DIV id=FirstPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;") + NewBookPlaceholder
        + QStringLiteral("</DIV>") + CrLf
        + LastParagraph + CrLf + QStringLiteral("</BODY></HTML>");
    // The page is built from fixed values: white background, black text, small Times New Roman and
    // the utf8 charset choice, so every new book starts alike.
    return WriteWholeFile(NewBookFile, text);
}
