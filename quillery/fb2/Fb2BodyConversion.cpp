/*
 * Turns an HTML book body into FB2 body markup inside one string, in stages. markInlineStyles
 * makes bold, italic and line breaks single mark characters and the other style tags escaped
 * marks. findParagraphs rewrites headings, centred blocks and DIVs into paragraph and SPAN id=
 * elements. scanElements then walks the text tag by tag, writing each title, subtitle, epigraph,
 * cite, verse, section or paragraph through HTML_FB2_WriteElement into a new string. finishMarkup
 * finally makes the marks strong, emphasis and empty-line elements, restores escaped tags and
 * drops leftover HTML tags. The Fb2Run carries settings and bodyHasSections, which must be set
 * before the scan.
 */
#include "quillery/fb2/Fb2BodyConversion.h"

#include "quillery/fb2/Fb2ElementWriter.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Steps.h"
#include "quillery/fb2/Fb2XmlText.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QHash>
#include <QList>
#include <cmath>

namespace {

void showConversionStatus(const QString &text)
{
    ShowStatusMessage(text, false, false);
}

// The tag name between TagOpen and TagClose marks instead of "<" and ">", so later passes that
// look for "<" pass it over; restoreTagMarks turns it into a real tag at the end.
QString escapedTag(const char *name)
{
    return Fb2Mark::TagOpen + QLatin1String(name) + Fb2Mark::TagClose;
}

void markInlineStyles(QString &text)
{
    showConversionStatus(QStringLiteral("...converting html to fb2: looking for styles..."));
    // Bold, italic and break become single characters so they can be counted and paired cheaply; U
    // becomes strikethrough.
    static const QHash<QString, QString> styles{
        {QStringLiteral("<SUP>"), escapedTag("sup")},
        {QStringLiteral("</SUP>"), escapedTag("/sup")},
        {QStringLiteral("<SUB>"), escapedTag("sub")},
        {QStringLiteral("</SUB>"), escapedTag("/sub")},
        {QStringLiteral("<U>"), escapedTag("strikethrough")},
        {QStringLiteral("</U>"), escapedTag("/strikethrough")},
        {QStringLiteral("<B>"), QString(Fb2Char::BoldOn)},
        {QStringLiteral("<STRONG>"), QString(Fb2Char::BoldOn)},
        {QStringLiteral("</B>"), QString(Fb2Char::BoldOff)},
        {QStringLiteral("</STRONG>"), QString(Fb2Char::BoldOff)},
        {QStringLiteral("<I>"), QString(Fb2Char::ItalicOn)},
        {QStringLiteral("<EM>"), QString(Fb2Char::ItalicOn)},
        {QStringLiteral("</I>"), QString(Fb2Char::ItalicOff)},
        {QStringLiteral("</EM>"), QString(Fb2Char::ItalicOff)},
        {QStringLiteral("<BR>"), QString(Fb2Char::Break)}};
    Fb2ReplaceTags(text, styles);
}

void findParagraphs(QString &text, const Fb2Run &run)
{
    showConversionStatus(QStringLiteral("...converting html to fb2: looking for paragraphs..."));
    RemoveParagraphIndentSpaces(text);
    // Headings H1 to H6 only: "<HR>", "<HTML>" and "<HEAD>" are no titles.
    text = RegExpReplace(text, QStringLiteral("<H[1-6][^>]*>"), QStringLiteral("<SPAN id=title><p>"), false);
    text = RegExpReplace(text, QStringLiteral("</H[1-6][^>]*>"), QStringLiteral("</p></SPAN>"), false);
    text.replace(QLatin1String("<SPAN id=title><DIV align=center>"), QLatin1String("<SPAN id=title><p>"));
    text.replace(QLatin1String("<SPAN id=subtitle><DIV align=center>"), QLatin1String("<SPAN id=subtitle><p>"));
    // A former title is written as a subtitle.
    text.replace(QLatin1String("<SPAN id=former_title><DIV align=center>"), QLatin1String("<SPAN id=subtitle><p>"));
    // Each centred block on its own becomes a subtitle.
    text = RegExpReplace(text, QStringLiteral("<DIV align=center>(.*?)</DIV>"),
                         QStringLiteral("<SPAN id=subtitle><p>$1</p></SPAN>"), false);
    text = RegExpReplace(text, QStringLiteral("<DIV[^>]*>"), QStringLiteral("<p>"), true);
    text.replace(QLatin1String("</DIV>"), QLatin1String("</p>"));
    // Empty paragraphs, with or without one blank, become break marks.
    text.replace(QLatin1String("<p></p>"), QString(Fb2Char::Break));
    text.replace(QLatin1String("<p> </p>"), QString(Fb2Char::Break));
    RemoveFb2ParagraphIndentSpaces(text);
    // Unless the run keeps several empty lines, runs of breaks collapse.
    if (!run.multiEmptyLines)
        CollapseRepeated(text, QString(Fb2Char::Break), QString(), true);
    Fb2CollapseBlanks(text);
    TidyFb2InlineTags(text);
    text.replace(QLatin1String(" <SPAN id="), QLatin1String("<SPAN id="));
    // "<p><SPAN id=verse>" becomes "<SPAN id=verse><p>", so each block span stands outside the
    // paragraph and writeTag meets its tag first.
    for (const char *kind : {"title", "subtitle", "epigraph", "cite", "verse"}) {
        const QString span = QStringLiteral("<SPAN id=") + QLatin1String(kind) + u'>';
        text.replace(QStringLiteral("<p>") + span, span + QStringLiteral("<p>"));
    }
    text.replace(QLatin1String(" </SPAN>"), QLatin1String("</SPAN>"));
    Fb2CollapseBlanks(text);
    text.replace(QLatin1String("<p> "), QLatin1String("<p>"));
    text.replace(QLatin1String("<p>&nbsp;"), QLatin1String("<p>"));
    text = TrimBlanks(text);
}

// Writes the stretch between two elements.
void writeStretch(QString stretch, QString &out, Fb2Run &run)
{
    // Writes the text found between two tags. Blank text is skipped, and bold or italic marks
    // whose counts differ are removed. Text holding a cite mark is written as a paragraph, and a
    // lone break mark is kept as it is. Any other text is wrapped in a paragraph only when it has
    // more than breaks.
    if (TrimBlanks(stretch).isEmpty())
        return;
    HtmlFb2_RemoveBadTags(stretch, Fb2Char::BoldOn, Fb2Char::BoldOff);
    HtmlFb2_RemoveBadTags(stretch, Fb2Char::ItalicOn, Fb2Char::ItalicOff);
    if (IsEmptyTextUtf8(stretch, false, true))
        return;
    if (stretch.contains(Fb2CiteMarkOpen())) {
        QString element = QStringLiteral("<p>") + stretch + QStringLiteral("</p>");
        HTML_FB2_WriteElement(element, out, QStringLiteral("paragraph"), run);
    } else if (stretch == QString(Fb2Char::Break)) {
        out += stretch;
    } else if (!IsEmptyTextUtf8(QString(stretch).remove(Fb2Char::Break), false, true)) {
        out += QStringLiteral("<p>") + stretch + QStringLiteral("</p>");
    }
}

void writeParagraphPiece(QString piece, QString &out, Fb2Run &run)
{
    HTML_FB2_WriteElement(piece, out, QStringLiteral("paragraph"), run);
}

// Picks the element kind from the span's id. Section spans become bare section tags, and any span
// that is none of the named kinds and no cite is a paragraph.
void writeSpanInParagraph(QString span, QString &out, Fb2Run &run)
{
    if (span.contains(QLatin1String("<SPAN id=FbSection>")))
        out += QLatin1String("<section>");
    else if (span.contains(QLatin1String("<SPAN id=FbSectionEnd>")))
        out += QLatin1String("</section>");
    else if (span.contains(QLatin1String("<SPAN id=title")))
        HTML_FB2_WriteElement(span, out, QStringLiteral("title"), run);
    else if (span.contains(QLatin1String("<SPAN id=subtitle")))
        HTML_FB2_WriteElement(span, out, QStringLiteral("subtitle"), run);
    else if (span.contains(QLatin1String("<SPAN id=epigraph")))
        HTML_FB2_WriteElement(span, out, QStringLiteral("epigraph"), run);
    else if (span.contains(QLatin1String("<SPAN id=verse")))
        HTML_FB2_WriteElement(span, out, QStringLiteral("verse"), run);
    else if (span.contains(QLatin1String("<SPAN id=txtaut")))
        HTML_FB2_WriteElement(span, out, QStringLiteral("txtaut"), run);
    else if (!span.contains(QLatin1String("<SPAN id=cite")))
        HTML_FB2_WriteElement(span, out, QStringLiteral("paragraph"), run);
    else
        HTML_FB2_WriteElement(span, out, QStringLiteral("cite"), run);
}

// Text outside spans and each span go out in order. s is the first span opening and e the first
// closing, and 7 is the length of "</SPAN>". In "a<SPAN id=verse>v</SPAN>b", s = 1 and e = 17, so
// "a", the span and "b" are written in turn. When no closing follows an opening, including e = -1,
// the rest goes out whole.
void handleParagraph(QString element, QString &out, Fb2Run &run)
{
    HtmlFb2_RemoveBadTags(element, Fb2Char::BoldOn, Fb2Char::BoldOff);
    HtmlFb2_RemoveBadTags(element, Fb2Char::ItalicOn, Fb2Char::ItalicOff);
    if (element.contains(QLatin1String("<SPAN "))) {
        for (;;) {
            const qsizetype s = element.indexOf(QLatin1String("<SPAN "));
            const qsizetype e = element.indexOf(QLatin1String("</SPAN>"));
            if (e <= s) {
                writeParagraphPiece(element, out, run);
                return;
            }
            writeParagraphPiece(element.left(s), out, run);
            writeSpanInParagraph(element.mid(s, e + 7 - s), out, run);
            const QString rest = element.mid(e + 7);
            if (!rest.contains(QLatin1String("<SPAN "))) {
                writeParagraphPiece(rest, out, run);
                return;
            }
            element = rest;
        }
    }
    // Without breaks, only text holding a cite mark goes through the writer; anything else is
    // copied as it stands.
    if (!element.contains(Fb2Char::Break)) {
        if (element.contains(Fb2CiteMarkOpen()))
            writeParagraphPiece(element, out, run);
        else
            out += element;
        return;
    }
    // Each piece between line breaks is a paragraph of its own; a style mark
    // that the split leaves without its partner goes.
    for (QString piece : element.split(Fb2Char::Break)) {
        DropUnpairedMarks(piece, Fb2Char::BoldOn, Fb2Char::BoldOff);
        DropUnpairedMarks(piece, Fb2Char::ItalicOn, Fb2Char::ItalicOff);
        writeParagraphPiece(piece, out, run);
    }
}

// The element without its tags, each "<" up to the first ">" after it; a "<"
// that no ">" follows stays.
QString withoutTags(const QString &element)
{
    QString out;
    out.reserve(element.size());
    qsizetype pos = 0;
    for (qsizetype lt = element.indexOf(u'<'); lt >= 0; lt = element.indexOf(u'<', pos)) {
        const qsizetype gt = element.indexOf(u'>', lt);
        if (gt < 0)
            break;
        out += QStringView(element).mid(pos, lt - pos);
        pos = gt + 1;
    }
    out += QStringView(element).mid(pos);
    return out;
}

// Whether the element holds nothing but tags, blanks and no-break spaces.
bool isEmptyElement(const QString &element)
{
    bool inTag = false;
    for (const QChar c : element) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag && c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return IsEmptyTextUtf8(withoutTags(element), false, true);
    }
    return true;
}

// Writes one element read from the tag at `lt`; `next` becomes the position
// after it.
void writeTag(const QString &text, qsizetype lt, const QString &tag, qsizetype &next, QString &out, Fb2Run &run)
{
    static const QString span = QStringLiteral("<SPAN");
    static const QString spanEnd = QStringLiteral("</SPAN>");
    struct Row {
        const char *tag;
        const char *kind;
        bool skipEmpty;
    };
    // Empty epigraphs, cites and verses are dropped; titles, subtitles and txtaut are written even
    // when empty.
    static const Row rows[] = {{"<SPAN id=title>", "title", false},      {"<SPAN id=subtitle>", "subtitle", false},
                               {"<SPAN id=epigraph>", "epigraph", true}, {"<SPAN id=cite>", "cite", true},
                               {"<SPAN id=verse>", "verse", true},       {"<SPAN id=txtaut>", "txtaut", false}};
    if (run.bodyHasSections && (tag == QLatin1String("<SPAN id=FbSection>") || tag == QLatin1String("<SPAN id=FbSectionEnd>"))) {
        ReadNestedElementInText(text, lt, span, spanEnd, next);
        out += tag == QLatin1String("<SPAN id=FbSection>") ? QLatin1String("<section>") : QLatin1String("</section>");
        return;
    }
    for (const Row &row : rows) {
        if (tag != QLatin1String(row.tag))
            continue;
        QString element = ReadNestedElementInText(text, lt, span, spanEnd, next);
        if (row.skipEmpty && isEmptyElement(element))
            return;
        // A subtitle holding a title is written twice, once as subtitle and once as title.
        const bool nestedTitle = tag == QLatin1String("<SPAN id=subtitle>") && element.contains(QLatin1String("<SPAN id=title>"));
        HTML_FB2_WriteElement(element, out, QLatin1String(row.kind), run);
        if (nestedTitle)
            HTML_FB2_WriteElement(element, out, QStringLiteral("title"), run);
        return;
    }
    if (tag == QLatin1String("<p>")) {
        const QString element = ReadNestedElementInText(text, lt, QStringLiteral("<p>"), QStringLiteral("</p>"), next);
        if (!isEmptyElement(element))
            handleParagraph(element, out, run);
        return;
    }
    // Any other tag is passed over. A closing tag, with "</" at index 0, is dropped, and any other
    // tag is copied as it stands.
    next = lt + tag.size();
    if (tag.indexOf(QLatin1String("</")) > 1 || !tag.contains(QLatin1String("</")))
        out += tag;
}

// nearbyint in the default rounding mode rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

void scanElements(const QString &text, double halfCount, QString &out, Fb2Run &run)
{
    // Bounds the walk to twice the reference in passes: ten "<" give a reference of 5, so the loop
    // stops before pass 11. Each pass handles the text before one tag and that tag or element.
    const int reference = qMax(1, roundHalfEven(halfCount));
    qsizetype pos = 0;
    for (long long pass = 1;; ++pass) {
        const long long percent = pass * 100 / reference;
        if (percent > 200)
            break;
        if (pass % 2000 == 0)
            showConversionStatus(QStringLiteral("...checking fb2 file...") + QString::number(percent) + u'%');
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0) {
            if (pos < text.size())
                out += QStringView(text).mid(pos);
            break;
        }
        if (lt > pos)
            writeStretch(text.mid(pos, lt - pos), out, run);
        const qsizetype gt = text.indexOf(u'>', lt);
        if (gt < 0) {
            // A "<" that opens no tag is text.
            out += Fb2Mark::TextLt + text.mid(lt + 1);
            break;
        }
        // By default the scan resumes after this tag; writeTag moves next past a whole element it
        // has read.
        qsizetype next = gt + 1;
        writeTag(text, lt, text.mid(lt, gt - lt + 1), next, out, run);
        pos = next;
    }
}

// The style and break marks become their elements and nul characters go, in
// one pass.
void writeStyleMarks(QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const QChar *data = text.constData();
    qsizetype copied = 0; // the characters before it went out unchanged
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String element;
        switch (data[i].unicode()) {
        case 0:
            break;
        case Fb2Char::BoldOn.unicode():
            element = QLatin1String("<strong>");
            break;
        case Fb2Char::BoldOff.unicode():
            element = QLatin1String("</strong>");
            break;
        case Fb2Char::ItalicOn.unicode():
            element = QLatin1String("<emphasis>");
            break;
        case Fb2Char::ItalicOff.unicode():
            element = QLatin1String("</emphasis>");
            break;
        case Fb2Char::Break.unicode():
            element = QLatin1String("<empty-line/>");
            break;
        default:
            continue;
        }
        out.append(data + copied, i - copied);
        out += element;
        copied = i + 1;
    }
    out.append(data + copied, text.size() - copied);
    text = out;
}

// The escaped tag and id marks become "<" and ">" again.
void restoreTagMarks(QString &text)
{
    // Escaped tag and id marks alike become "<" and ">".
    for (QChar &c : text) {
        if (c == Fb2Mark::TagOpen || c == Fb2Mark::IdOpen)
            c = u'<';
        else if (c == Fb2Mark::TagClose || c == Fb2Mark::IdClose)
            c = u'>';
    }
}

// Whether an HTML tag that has no place in the file starts at `lt`: a
// SPAN, FONT, DIV or heading tag, opening or closing.
bool isLeftoverHtmlTag(QStringView text, qsizetype lt)
{
    // Opening forms match by prefix, such as "<SPAN id=x>" or "<DIV align=justify>". Closing forms
    // match only "</SPAN>", "</FONT>", "</DIV>" or a heading: H followed by 1 to 6.
    const QStringView rest = text.mid(lt + 1);
    const auto heading = [](QStringView name) { return name.size() >= 2 && name[0] == u'H' && name[1] >= u'1' && name[1] <= u'6'; };
    if (rest.startsWith(u'/')) {
        const QStringView name = rest.mid(1);
        return heading(name) || name.startsWith(QLatin1String("SPAN>")) || name.startsWith(QLatin1String("FONT>"))
               || name.startsWith(QLatin1String("DIV>"));
    }
    return heading(rest) || rest.startsWith(QLatin1String("SPAN")) || rest.startsWith(QLatin1String("FONT"))
           || rest.startsWith(QLatin1String("DIV"));
}

// Drops the leftover SPAN, FONT, DIV and heading tags, each up to its first ">".
void removeLeftoverHtmlTags(QString &text)
{
    const QStringView whole(text);
    QString out;
    bool changed = false;
    qsizetype pos = 0;
    // The output string is built only after the first leftover tag. Setting lt to gt resumes the
    // search after the removed tag, and an unterminated tag stops the removal, keeping the rest.
    for (qsizetype lt = whole.indexOf(u'<'); lt >= 0; lt = whole.indexOf(u'<', lt + 1)) {
        if (!isLeftoverHtmlTag(whole, lt))
            continue;
        const qsizetype gt = whole.indexOf(u'>', lt);
        if (gt < 0)
            break;
        if (!changed) {
            out.reserve(text.size());
            changed = true;
        }
        out += whole.mid(pos, lt - pos);
        pos = gt + 1;
        lt = gt;
    }
    if (!changed)
        return;
    out += whole.mid(pos);
    text = out;
}

// The marks become elements first, so paragraphs left empty become empty lines. Escaped tags are
// restored only after that, and the leftover-tag pass spares them since it drops only SPAN, FONT,
// DIV and heading tags.
void finishMarkup(QString &text)
{
    showConversionStatus(QStringLiteral("...converting html to fb2: cleaning book...styles..."));
    writeStyleMarks(text);
    text.replace(QLatin1String("<p></p>"), QLatin1String("<empty-line/>"));
    text.replace(QLatin1String("<p> </p>"), QLatin1String("<empty-line/>"));
    showConversionStatus(QStringLiteral("...converting html to fb2: cleaning book...elements..."));
    restoreTagMarks(text);
    removeLeftoverHtmlTags(text);
}

} // namespace

// Only counts are compared: equal counts keep the marks even when out of order; otherwise every
// mark of the pair goes.
void HtmlFb2_RemoveBadTags(QString &text, QChar openMark, QChar closeMark)
{
    if (text.count(openMark) == text.count(closeMark))
        return;
    text.remove(openMark);
    text.remove(closeMark);
}

// Pairs each close mark with the latest open one. A close with none open and any open left at the
// end are removed, from the highest position down so earlier positions stay valid. With O for the
// open mark and C for the close, "CaOb" loses position 0 and position 2, giving "ab".
void DropUnpairedMarks(QString &text, QChar openMark, QChar closeMark)
{
    QList<qsizetype> open;
    QList<qsizetype> unpaired;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == openMark)
            open.append(i);
        else if (text[i] == closeMark) {
            if (open.isEmpty())
                unpaired.append(i);
            else
                open.removeLast();
        }
    }
    unpaired += open;
    std::sort(unpaired.begin(), unpaired.end());
    for (qsizetype k = unpaired.size() - 1; k >= 0; --k)
        text.remove(unpaired[k], 1);
}

void ValidateFB2FileWhole(QString &text, Fb2Run &run)
{
    // Counted before any stage rewrites the tags; with fewer than two "<" the text is left as is.
    const double halfCount = text.count(u'<') / 2.0;
    if (halfCount < 1)
        return;
    markInlineStyles(text);
    findParagraphs(text, run);
    // Reset on each call, then set when section spans survive the paragraph pass; the inline tags
    // are tidied again in that case.
    run.bodyHasSections = false;
    if (text.contains(QLatin1String("<SPAN id=FbSection>"))) {
        TidyFb2InlineTags(text);
        run.bodyHasSections = true;
    }
    if (text.isEmpty())
        return;
    QString out;
    // A quarter more room, since the FB2 markup is usually longer.
    out.reserve(text.size() + text.size() / 4);
    scanElements(text, halfCount, out, run);
    text = out;
    finishMarkup(text);
}
