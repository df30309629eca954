#include "quillery/fb2/Fb2Dashes.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/StatusLine.h"
#include "quillery/fb2/Fb2ReplaceTable.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2LinksAndPictures.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

namespace {

QString bytes(const char *utf8)
{
    return BytesToByteText(QByteArray(utf8));
}

// Rewrites the text that follows each opening: from the tag's ">" up to
// `headLength` characters, never past the next "<". A "<" that no ">" closes
// before the next "<" shares its ">", and so its head, with the tags after it.
// `isOpening(text, lt, gt)` tells whether the tag from `lt` to `gt` opens a
// head; `rewrite` changes a head and says whether it did.
template <typename IsOpening, typename Rewrite>
void rewriteHeads(QString &text, IsOpening isOpening, Rewrite rewrite)
{
    constexpr qsizetype headLength = 32; // the rules look at a few characters only
    const QStringView whole(text);
    QString out;
    bool changed = false;
    qsizetype pos = 0;
    for (qsizetype lt = whole.indexOf(u'<'); lt >= 0;) {
        const qsizetype gt = whole.indexOf(u'>', lt);
        if (gt < 0)
            break;
        bool opening = isOpening(whole, lt, gt);
        for (qsizetype q = lt + 1; q < gt && !opening; ++q)
            opening = whole[q] == u'<' && isOpening(whole, q, gt);
        const qsizetype head = gt + 1;
        const qsizetype next = whole.indexOf(u'<', head);
        if (opening) {
            const qsizetype headEnd = qMin(next < 0 ? whole.size() : next, head + headLength);
            QString rewritten = whole.mid(head, headEnd - head).toString();
            if (rewrite(rewritten)) {
                if (!changed) {
                    out.reserve(text.size() + text.size() / 32);
                    changed = true;
                }
                out += whole.mid(pos, head - pos);
                out += rewritten;
                pos = headEnd;
            }
        }
        lt = next;
    }
    if (!changed)
        return;
    out += whole.mid(pos);
    text = out;
}

// Replaces `after` at the start of `head` by `by`; says whether it did.
bool replaceAtStart(QString &head, const QString &after, const QString &by)
{
    if (!head.startsWith(after))
        return false;
    head.replace(0, after.size(), by);
    return true;
}

// Whether the tag from `lt` to `gt` is "<element>" or starts "<element id=".
bool isElementOpening(QStringView text, qsizetype lt, qsizetype gt, QLatin1String plain, QLatin1String withId)
{
    return text.mid(lt, gt + 1 - lt) == plain || text.mid(lt).startsWith(withId);
}

QString headingText(const QString &element)
{
    QString plain = HtmlFragmentToText1(element, false);
    CollapseRepeated(plain, QStringLiteral(" "), QString(), true);
    return TrimBlanks(plain);
}

void testLeadingPicture(const QString &text, qsizetype heading, Fb2Run &run)
{
    const qsizetype picture = text.indexOf(QLatin1String("<IMG"));
    if (picture < 0)
        return;
    const qsizetype div = text.indexOf(QLatin1String("<DIV"), heading);
    const qsizetype span = text.indexOf(QLatin1String("<SPAN"), heading);
    if (picture < heading || (div >= 0 && picture < div) || (span >= 0 && picture < span)) {
        Fb2NoteLeadingPicture(text, picture, run);
        run.leadingPicture = true;
    }
}

// Takes one "<H2 id=..." heading out of the text; returns its text.
QString takeHeading(QString &text, const QString &start, bool pictureTest, Fb2Run &run)
{
    const qsizetype h = text.indexOf(start);
    const qsizetype end = h < 0 ? -1 : text.indexOf(QLatin1String("</H2>"), h);
    if (end < 0)
        return {};
    if (pictureTest)
        testLeadingPicture(text, h, run);
    const QString element = text.mid(h, end + 5 - h);
    const QString plain = headingText(element);
    if (!plain.isEmpty())
        text.remove(text.indexOf(element), element.size());
    return plain;
}

} // namespace

QString Fb2CheckDashesSetting(const QString &listText)
{
    const QString style = listText.trimmed().toLower();
    if (style == QLatin1String("short") || style == QLatin1String("middle") || style == QLatin1String("long"))
        return style;
    return QStringLiteral("short");
}

void Fb2ChangeDashes(QString &text, QString &dashStyle, bool utf8, bool quiet)
{
    dashStyle = Fb2CheckDashesSetting(dashStyle) == dashStyle ? dashStyle : QStringLiteral("short");
    if (!quiet)
        ShowStatusMessage(QStringLiteral("...changing dashes..."), false, false);
    // No-break spaces become blanks and the dashes hyphens; none of these
    // finds shares a character with another, so one pass does them all.
    QList<Fb2TextReplacement> blanksAndHyphens{{QStringLiteral("&nbsp;"), QStringLiteral(" ")}};
    QString nbsp, ellipsis, enDash, emDash;
    if (utf8) {
        for (const char *dash : {"\xE2\x80\x91", "\xE2\x80\x92", "\xE2\x80\x93", "\xE2\x80\x94", "\xE2\x80\x95"})
            blanksAndHyphens.append({bytes(dash), QStringLiteral("-")});
        nbsp = Win1251Utf8Table.at(160);
        ellipsis = Win1251Utf8Table.at(133);
        enDash = Win1251Utf8Table.at(150);
        emDash = Win1251Utf8Table.at(151);
    } else {
        nbsp = ByteTextChar(160);
        ellipsis = ByteTextChar(133);
        enDash = ByteTextChar(150);
        emDash = ByteTextChar(151);
        blanksAndHyphens.append({enDash, QStringLiteral("-")});
        blanksAndHyphens.append({emDash, QStringLiteral("-")});
    }
    blanksAndHyphens.append({nbsp, QStringLiteral(" ")});
    Fb2ReplaceInOnePass(text, blanksAndHyphens);
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    text.replace(QLatin1String("..."), ellipsis);

    const QString dash = dashStyle == QLatin1String("middle") ? enDash
                         : dashStyle == QLatin1String("long") ? emDash
                                                               : QString(QChar(28));
    // The rules at the start of a paragraph or verse line. Each rewrites only
    // the text right after its opening tag, which holds no "<", so the heads
    // change one by one, each by the rules in their order; none of them
    // applies twice to what it wrote.
    const auto isParagraphOrVerse = [](QStringView t, qsizetype lt, qsizetype gt) {
        return isElementOpening(t, lt, gt, QLatin1String("<p>"), QLatin1String("<p id="))
               || isElementOpening(t, lt, gt, QLatin1String("<v>"), QLatin1String("<v id="));
    };
    rewriteHeads(text, isParagraphOrVerse, [&](QString &head) {
        bool changed = replaceAtStart(head, u' ' + ellipsis, ellipsis);
        changed |= replaceAtStart(head, ellipsis + QStringLiteral(" -"), ellipsis + u'-');
        changed |= replaceAtStart(head, ellipsis + QStringLiteral("- "), ellipsis + dash + nbsp);
        changed |= replaceAtStart(head, ellipsis + u'-', ellipsis + dash + nbsp);
        return changed;
    });
    text.replace(QLatin1String(" - "), u' ' + dash + u' ');
    const auto openingDash = [&](QString &head) {
        return replaceAtStart(head, QStringLiteral("- "), dash + nbsp) || replaceAtStart(head, QStringLiteral("-"), dash + nbsp);
    };
    rewriteHeads(
        text,
        [](QStringView t, qsizetype lt, qsizetype gt) {
            if (isElementOpening(t, lt, gt, QLatin1String("<p>"), QLatin1String("<p id="))
                || t.mid(lt, gt + 1 - lt) == QLatin1String("<v>"))
                return true;
            const QStringView upToTag = t.first(gt + 1);
            for (const char *opening : {"<p><strong>", "<p><emphasis>", "<p><strong><emphasis>", "<p><emphasis><strong>"}) {
                if (upToTag.endsWith(QLatin1String(opening)))
                    return true;
            }
            return false;
        },
        openingDash);
    text.replace(QLatin1String(" -</v>"), u' ' + dash + QStringLiteral("</v>"));
    rewriteHeads(
        text, [](QStringView t, qsizetype lt, qsizetype) { return t.mid(lt).startsWith(QLatin1String("<v id=")); },
        openingDash);
    if (dashStyle == QLatin1String("short"))
        text.replace(QChar(28), u'-');
}

void Fb2TakeBodyHeadings(QString &text, Fb2Run &run)
{
    run.leadingPicturePath.clear();
    run.titleAuthor.clear();
    run.titleBook.clear();
    run.bodyTitle.clear();
    run.titleSeries.clear();
    const qsizetype subtitle = text.indexOf(QLatin1String("<SPAN id=subtitle"));
    if (subtitle >= 0 && subtitle < 1000) {
        const qsizetype end = text.indexOf(QLatin1String("</SPAN>"), subtitle);
        if (end >= 0) {
            const QString element = text.mid(subtitle, end + 7 - subtitle);
            const QString series = headingText(element);
            if (series.startsWith(u'(') && series.endsWith(u')')) {
                run.titleSeries = series;
                text.remove(subtitle, element.size());
            }
        }
    }
    run.titleAuthor = takeHeading(text, QStringLiteral("<H2 id=BookAuthor"), true, run);
    run.titleBook = takeHeading(text, QStringLiteral("<H2 id=BookTitle"), !run.leadingPicture, run);
}

void Fb2NoteLeadingPicture(const QString &text, qsizetype position, Fb2Run &run)
{
    run.leadingPicturePath.clear();
    const qsizetype end = text.indexOf(u'>', position);
    if (end < 0)
        return;
    run.leadingPicturePath
        = Fb2BookPictureFile(GetAttributeValue(text.mid(position, end - position + 1), QStringLiteral("src"), false), run);
}
