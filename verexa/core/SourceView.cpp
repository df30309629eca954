#include "verexa/core/SourceView.h"

#include "platform/xml/XmlDocument.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "verexa/core/ViewAmpersands.h"

#include <algorithm>
#include <vector>

namespace verexa {

namespace {

// A lone CR marks the breaks that joining and the flat layout make; a tree layout's lines end in
// CR LF instead.
const QString Cr = QStringLiteral("\r");

QString rule(const QString &selector, const QStringList &properties)
{
    // The "{" goes before the first property only: rule("font.n", {"color:red"}) gives
    // "font.n\r\n\t{color:red;\r\n\tpage-break-after:avoid;}\r\n".
    QString out = selector + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < properties.size(); ++i)
        out += u'\t' + QString(i == 0 ? QStringLiteral("{") : QString()) + properties[i] + QStringLiteral(";\r\n");
    return out + QStringLiteral("\tpage-break-after:avoid;}\r\n");
}

QString bodyStartTag(const VerexaSettingsRecord &s)
{
    // The view's font, alignment, margins and colours come from the settings text as stored;
    // margin-top is fixed at 2px.
    return QStringLiteral("<BODY STYLE=\"font-family:") + s.ViewFontFamily + QStringLiteral("; font-size:")
           + s.ViewFontSize + QStringLiteral("; font-weight:") + s.ViewFontWeight + QStringLiteral("; text-align:")
           + s.ViewTextAlign + QStringLiteral("; margin-top:2px; margin-left:") + s.ViewLeftMargin
           + QStringLiteral("; margin-right:") + s.ViewRightMargin + QStringLiteral("\" text=\"") + s.ViewForeColor
           + QStringLiteral("\" bgColor=\"") + s.ViewBackColor + QStringLiteral("\">\r\n");
}

// The book's own characters that the view uses as marks become references.
void protectViewMarks(QString &text)
{
    // Done before useStandIns and the no-break space swap, so afterwards each U+2039, U+203A and
    // character 127 is one the view put there, and no character 5 of the book is left to be taken
    // for a bare "&".
    text.replace(QChar(LtStandIn), QLatin1String("&#8249;"));
    text.replace(QChar(GtStandIn), QLatin1String("&#8250;"));
    text.replace(QChar(0x7F), QLatin1String("&#127;"));
    text.replace(ViewBareAmpersand, QLatin1String("&#5;"));
}

void useStandIns(QString &text)
{
    // Run before escapeForPage, so the text's "&lt;" and "&gt;" are not matched later as the
    // painted brackets of a tag.
    text.replace(QLatin1String("&lt;"), QString(QChar(LtStandIn)));
    text.replace(QLatin1String("&gt;"), QString(QChar(GtStandIn)));
}

// The brackets of the tags, shown as text.
void escapeForPage(QString &text)
{
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
}

// The longest run of TABs anywhere in the text: the deepest level of the tree.
int treeDepth(const QString &text)
{
    int depth = 0;
    int run = 0;
    for (const QChar c : text) {
        run = c == u'\t' ? run + 1 : 0;
        depth = std::max(depth, run);
    }
    return depth;
}

// Every line break followed by n TABs (n at least 1, at most `depth`) becomes
// the start of a line of level n, in one pass: a pass a level cost as many
// copies of the book as it has levels.
void shiftNodes(QString &text, int depth, int nodeShift)
{
    // The index is the level, 1 to depth; slot 0 stays unused because a break with no TAB is
    // skipped.
    std::vector<QString> starts(size_t(depth) + 1); // the start tag of each level, made when first met
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(QLatin1String("\r\n")); at >= 0;
         at = text.indexOf(QLatin1String("\r\n"), at + 2)) {
        qsizetype end = at + 2;
        // TABs are counted only right after the CR LF, and at most depth of them. With nodeShift
        // 20, "a\r\n\t\tb" becomes "a</DIV>\r<DIV style="MARGIN-LEFT: 40px">b", with the break and
        // both TABs replaced.
        while (end < text.size() && end - at - 2 < depth && text.at(end) == u'\t')
            ++end;
        const qsizetype level = end - at - 2;
        if (level == 0)
            continue; // left for painting
        QString &start = starts[size_t(level)];
        if (start.isEmpty())
            start = QStringLiteral("</DIV>\r<DIV style=\"MARGIN-LEFT: ") + QString::number(nodeShift * level)
                    + QStringLiteral("px\">");
        out.append(QStringView(text).mid(copied, at - copied));
        out.append(start);
        copied = end;
    }
    out.append(QStringView(text).mid(copied));
    text = std::move(out);
}

} // namespace

void MarkBareAmpersands(QString &text)
{
    // Each character 5 becomes "<SPAN class=amp>&amp;</SPAN>", the one form that NextAmpersandSpan
    // reads as untouched.
    text.replace(ViewBareAmpersand, BareAmpersandStart + BareAmpersandEnd);
}

bool NextAmpersandSpan(QStringView markup, qsizetype from, AmpersandSpan &span)
{
    // One pass over the spans of the line markup, whichever of the two kinds comes first.
    static constexpr QLatin1StringView SpanOpening("<SPAN class=");
    bool isBare = false;
    // Other spans, such as a tag's class=t, also start with "<SPAN class=", so the search steps
    // one character past each and tries again.
    for (span.start = markup.indexOf(SpanOpening, from);; span.start = markup.indexOf(SpanOpening, span.start + 1)) {
        if (span.start < 0)
            return false;
        const QStringView at = markup.sliced(span.start);
        isBare = at.startsWith(BareAmpersandSpan);
        if (isBare || at.startsWith(TypedAmpersandSpan))
            break;
    }
    span.contentStart = span.start + (isBare ? BareAmpersandSpan.size() : TypedAmpersandSpan.size());
    const qsizetype close = markup.indexOf(BareAmpersandEnd, span.contentStart);
    span.contentEnd = close < 0 ? markup.size() : close;
    span.end = close < 0 ? markup.size() : close + BareAmpersandEnd.size();
    // Untouched needs the bare kind with exactly "&amp;" inside; a typed span is never untouched,
    // whatever it holds.
    span.untouched = isBare && markup.sliced(span.contentStart, span.contentEnd - span.contentStart) == u"&amp;";
    return true;
}

void UnmarkBareAmpersands(QString &markup)
{
    // This comes first, so the book's own character 5 becomes "&#5;" before any span is turned
    // back into character 5, and the two are never confused. Markup with no span returns after
    // just this step.
    markup.replace(ViewBareAmpersand, QLatin1String("&#5;"));
    AmpersandSpan span;
    if (!NextAmpersandSpan(markup, 0, span))
        return;
    QString out;
    out.reserve(markup.size());
    qsizetype copied = 0;
    do {
        out += QStringView(markup).sliced(copied, span.start - copied);
        QString content = markup.mid(span.contentStart, span.contentEnd - span.contentStart);
        const QList<qsizetype> bare = BareAmpersandsOfSpan(content, span.untouched);
        // Replacing from the last position back keeps the earlier positions valid, since each
        // five-character "&amp;" shrinks to one character.
        for (auto at = bare.crbegin(); at != bare.crend(); ++at)
            content.replace(*at, QLatin1String("&amp;").size(), ViewBareAmpersand);
        out += content;
        // Only the content is copied, so the span's start and end tags are dropped.
        copied = span.end;
    } while (NextAmpersandSpan(markup, copied, span));
    out += QStringView(markup).sliced(copied);
    markup = std::move(out);
}

QString SourceViewStyleBlock(const VerexaSettingsRecord &s)
{
    // The tag properties are shared by span.t and span.et; span.c is always bold red, whatever the
    // settings.
    const QStringList tag{QStringLiteral("font-family:") + s.ViewFontFamily, QStringLiteral("font-size:") + s.ViewFontSize,
                          QStringLiteral("font-weight:") + s.TagFontWeight, QStringLiteral("text-align:left"),
                          QStringLiteral("color:") + s.TagColor};
    return QStringLiteral("<HEAD>\r\n<STYLE>\r\n")
           + rule(QStringLiteral("span.b"),
                  {QStringLiteral("font-family:") + s.ViewFontFamily, QStringLiteral("font-size:") + s.ViewFontSize,
                   QStringLiteral("font-weight:") + s.ViewFontWeight, QStringLiteral("text-align:") + s.ViewTextAlign,
                   QStringLiteral("color:") + s.ViewForeColor})
           + rule(QStringLiteral("span.t"), tag) + rule(QStringLiteral("font.n"), {QStringLiteral("color:") + s.AttrNameColor})
           + rule(QStringLiteral("font.v"), {QStringLiteral("color:") + s.AttrValueColor})
           + rule(QStringLiteral("span.c"),
                  {QStringLiteral("font-family:") + s.ViewFontFamily, QStringLiteral("font-size:") + s.ViewFontSize,
                   QStringLiteral("font-weight:bold"), QStringLiteral("text-align:left"), QStringLiteral("color:red")})
           + rule(QStringLiteral("span.et"), tag)
           + rule(QStringLiteral("font.en"), {QStringLiteral("color:") + s.AttrNameColor,
                                              QStringLiteral("font-weight:") + s.TagFontWeight,
                                              QStringLiteral("text-align:left")})
           + rule(QStringLiteral("font.ev"), {QStringLiteral("color:") + s.AttrValueColor,
                                              QStringLiteral("font-weight:") + s.TagFontWeight,
                                              QStringLiteral("text-align:left")})
           + QStringLiteral("</STYLE>\r\n</HEAD>");
}

void JoinDescriptionLinesForView(QString &text, const QStringList &inlineTags)
{
    // The file's own line breaks read as blanks: inside a text they part two words.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // Breaks then go after each end tag and each empty-element tag, and between adjacent tags with
    // or without a blank: "</p><p>" becomes "</p>\r<p>".
    text = RegExpReplace(text, QStringLiteral("(</[^>]*>)"), QStringLiteral("$1\r"), false);
    text.replace(QLatin1String("/>"), QLatin1String("/>\r"));
    text.replace(QLatin1String("><"), QLatin1String(">\r<"));
    text.replace(QLatin1String("> <"), QLatin1String(">\r <"));
    // An inline tag loses the break on either side, so it stays in the line of the text around it;
    // blank entries are skipped.
    for (const QString &entry : inlineTags) {
        const QString tag = entry.trimmed();
        if (tag.isEmpty())
            continue;
        text.replace(tag + Cr, tag);
        text.replace(Cr + tag, tag);
    }
    // For these start tags only the break behind them is dropped, keeping the value on the tag's
    // line.
    for (const char *tag : {"<first-name>", "<middle-name>", "<last-name>", "<date>", "<id>", "<lang>", "<version>",
                            "<src-ocr>", "<src-url>"})
        text.replace(QLatin1String(tag) + Cr, QLatin1String(tag));
    CollapseRepeated(text, Cr, QString(), true);
    text = TrimBlanks(text);
}

void PaintTagAttributes(QString &text)
{
    for (const char *name : {" id=", " href=", ":href=", " type=", " version=", " encoding=", " match=", " value=",
                             " name=", " number="}) {
        // Only a name followed directly by a quote is wrapped: ` id="` becomes `<FONT  class=n>
        // id=</FONT>"`.
        const QString found = QLatin1String(name) + u'"';
        text.replace(found, QStringLiteral("<FONT  class=n>") + QLatin1String(name) + QStringLiteral("</FONT>\""));
    }
    // The quoted value behind each wrapped name, closing quote included, then goes into a class v
    // font. The xmlns names are wrapped afterwards, so their values stay unpainted.
    text = RegExpReplace(text, QStringLiteral("</FONT>\\x22([^\\x22]*\\x22)"),
                         QStringLiteral("</FONT><FONT class=v>\"$1</FONT>"), false);
    text.replace(QLatin1String(" xmlns=\""), QLatin1String("<FONT class=n> xmlns=</FONT>\""));
    text.replace(QLatin1String(" xmlns:l=\""), QLatin1String("<FONT class=n> xmlns:l=</FONT>\""));
}

void PaintViewTokens(QString &text, const VerexaSettingsRecord &settings)
{
    // With highlighting, each "&lt;" to "&gt;" goes into a class t span. Without it, the brackets
    // go bold only when tags are bold and the text is not; otherwise the tags stay as they are.
    if (SwitchOn(settings.TagHighlighting)) {
        text.replace(QLatin1String("&lt;"), QLatin1String("<SPAN class=t>&lt;"));
        text.replace(QLatin1String("&gt;"), QLatin1String("&gt;</SPAN>"));
        PaintTagAttributes(text);
    } else if (settings.TagFontWeight == QLatin1String("bold") && settings.ViewFontWeight != QLatin1String("bold")) {
        text.replace(QLatin1String("&lt;"), QLatin1String("<B>&lt;"));
        text.replace(QLatin1String("&gt;"), QLatin1String("&gt;</B>"));
    }
    // Comment brackets are still characters 3 and 4 here, so the tag spans above never took them;
    // now they become the red class c span.
    text.replace(ViewCommentOpen, QLatin1String("<SPAN class=c>&lt;"));
    text.replace(ViewCommentClose, QLatin1String("&gt;</SPAN>"));
}

ViewConversion ConvertFb2ToHtmlView(QString text, const VerexaSettingsRecord &settings, const QStringList &inlineTags,
                                    const QString &xmlDeclaration)
{
    ViewConversion result;
    JoinDescriptionLinesForView(text, inlineTags);
    XmlDocument document;
    result.treeLayout = document.Parse(text, true);
    // A refused parse returns with the reason and an empty page, before any layout is made.
    if (document.Error().refused) {
        result.refusal = document.Error().reason;
        return result;
    }
    if (result.treeLayout) {
        text = document.TreeText(QString(QChar(LtStandIn)) + QChar(GtStandIn) + QChar(0x7F));
        text.chop(2); // the last line break
        useStandIns(text);
        ShowAmpersandsInView(text);
        // The depth is the longest TAB run, so shiftNodes never counts past it and sizes its table
        // of start tags by it.
        const int depth = treeDepth(text);
        text = RegExpReplace(text, QStringLiteral("<\\?xml version[^>]*>"), xmlDeclaration, false);
        // A comment's brackets become characters 3 and 4, so escapeForPage leaves them alone:
        // "<!-- a -->" becomes character 3, "!-- a --", character 4. The match ends at the
        // comment's first ">".
        text = RegExpReplace(text, QStringLiteral("<(!--[^>]*)>"), ViewCommentOpen + QStringLiteral("$1") + ViewCommentClose,
                             true);
        escapeForPage(text);
        if (depth >= 1)
            shiftNodes(text, depth, settings.NodeShift);
    } else {
        protectViewMarks(text);
        useStandIns(text);
        ShowAmpersandsInView(text);
        text.replace(u'\t', u' '); // a TAB inside a text parts words as a blank does
        // In the flat layout each comment also gets a line of its own, through the CRs around it.
        text = RegExpReplace(text, QStringLiteral("<(!--[^>]*)>"),
                             Cr + ViewCommentOpen + QStringLiteral("$1") + ViewCommentClose + Cr, true);
        escapeForPage(text);
        text.replace(Cr, QStringLiteral("</DIV>\r<DIV>"));
    }

    // Runs of blanks go before painting, which writes the name marks with two blanks ("<FONT  class=n>").
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    const QString styleBlock = SwitchOn(settings.TagHighlighting) ? SourceViewStyleBlock(settings) : QString();
    PaintViewTokens(text, settings);
    // Bare "&"s stay character 5 through painting and only now become their spans.
    MarkBareAmpersands(text);
    text.replace(QLatin1String("\r\n"), QLatin1String("</DIV>\r<DIV>"));
    text = QStringLiteral("<DIV>") + text + QStringLiteral("</DIV>");
    // Empty DIVs and their breaks go before the first plain "<DIV>" takes the id. DIVs with a
    // MARGIN-LEFT style never match that search, so FirstDiv is always a plain one.
    text.remove(QStringLiteral("<DIV></DIV>\r"));
    const qsizetype first = text.indexOf(QLatin1String("<DIV>"));
    if (first >= 0)
        text.replace(first, 5, QStringLiteral("<DIV id=FirstDiv>"));
    text.remove(QStringLiteral("<DIV></DIV>"));
    text.remove(QStringLiteral("<DIV> </DIV>"));
    if (SwitchOn(settings.ShowNbsp))
        text.replace(QChar(0xA0), QChar(0x7F));
    // The page is the meta tag, then the style block when one was made, then the BODY tag, then
    // the DIVs.
    result.page = QStringLiteral("<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">")
                  + styleBlock + bodyStartTag(settings) + text + QStringLiteral("</BODY></HTML>");
    return result;
}

} // namespace verexa
