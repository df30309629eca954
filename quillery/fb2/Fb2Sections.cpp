/*
 * Turns the converted body text into the section structure of the fb2 body and cleans up the empty
 * lines around it. The library path (Fb2ArrangeSections) and the plain path
 * (Fb2ArrangeSectionsPlain) both trim blanks, open sections at titles with insertSections and
 * prepend the head with Fb2MakeBodyHead. Both end with Fb2BalanceSections. The library path also
 * splits sections at epigraphs and runs its replacement tables through applyToTagRuns, which works
 * on each run of adjacent tags. Every step edits the same text in turn, and later tables count on
 * what earlier ones wrote.
 */
#include "quillery/fb2/Fb2Sections.h"

#include "quillery/core/StatusLine.h"
#include "quillery/fb2/Fb2IdOpenings.h"
#include "quillery/fb2/Fb2ReplaceTable.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Steps.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QHash>

#include <unordered_map>

namespace {

// A row marked afterIdTag drops `replaceBy` where it directly follows an
// opening tag that starts with `find`.
struct Replacement {
    const char *find;
    const char *replaceBy;
    bool afterIdTag = false;
};

void showSectionStatus(const char *text)
{
    ShowStatusMessage(QLatin1String(text), false, false);
}

void collapseEmptyLines(QString &text)
{
    CollapseRepeated(text, QStringLiteral("<empty-line/>"), QString(), true);
}

// Rows apply in table order, each as a whole-text replace, so a row sees what earlier rows wrote.
// In tableC the second "<section></section>" row removes a pair that earlier rows emptied, such as
// the outer pair of "<section><section></section></section>" once the inner one is gone.
template <size_t N>
void applyTable(QString &text, const Replacement (&table)[N])
{
    for (const Replacement &row : table) {
        const QString find = QString::fromUtf8(row.find);
        if (row.afterIdTag)
            Fb2ReplaceAfterIdOpening(text, find, QString::fromUtf8(row.replaceBy), {});
        else
            text.replace(find, QString::fromUtf8(row.replaceBy));
    }
}

// Whether every "<" of the text opens a tag that a ">" closes before the next "<".
bool everyTagCloses(QStringView text)
{
    bool inTag = false;
    for (const QChar c : text) {
        if (c == u'<') {
            if (inTag)
                return false;
            inTag = true;
        } else if (c == u'>') {
            inTag = false;
        }
    }
    return !inTag;
}

struct RunHash {
    using is_transparent = void;
    size_t operator()(QStringView run) const { return qHash(run); }
};

struct RunEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};

// Applies `rules` to each run of adjacent tags on its own, each distinct run
// once. The rules find and write nothing but tags, a find that ends inside a
// tag is replaced by one ending inside the same tag, and a ">" is always
// followed by a "<" in them, so no find reaches past a run once every tag
// closes: this gives what applying them to the whole text gives, in one scan.
template <typename Rules>
void applyToTagRuns(QString &text, Rules rules)
{
    // Once every tag closes, each "<" has a ">" before the next "<", so the searches below never
    // return -1.
    const QStringView whole(text);
    if (!everyTagCloses(whole)) {
        rules(text);
        return;
    }
    // Runs are looked up by their place in the text, without a copy.
    std::unordered_map<QString, QString, RunHash, RunEqual> done;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype pos = 0;
    // A run is a tag plus every tag that directly follows it: in "x<p><empty-line/></p>y" it is
    // "<p><empty-line/></p>". Text between runs is copied unchanged, and a run met again reuses
    // its stored result.
    for (qsizetype lt = whole.indexOf(u'<'); lt >= 0; lt = whole.indexOf(u'<', pos)) {
        qsizetype end = whole.indexOf(u'>', lt) + 1;
        while (end < whole.size() && whole[end] == u'<')
            end = whole.indexOf(u'>', end) + 1;
        out += whole.mid(pos, lt - pos);
        const QStringView run = whole.mid(lt, end - lt);
        auto found = done.find(run);
        if (found == done.end()) {
            QString changed = run.toString();
            rules(changed);
            found = done.emplace(run.toString(), std::move(changed)).first;
        }
        out += found->second;
        pos = end;
    }
    out += whole.mid(pos);
    text = out;
}

// Literal rows for applyTable, one table per stage of Fb2ArrangeSections. Here titles that
// directly follow each other are merged into one, with an empty line between their lines.
const Replacement tableA[] = {{"</title><empty-line/><title>", "<empty-line/>"},
                              {"<empty-line/><section>", "<section>"},
                              {"</title><empty-line/></section><section><title>", "<empty-line/>"},
                              {"</title></section><section><title>", "<empty-line/>"},
                              {"</title><title>", "<empty-line/>"}};

// Rows marked true go through Fb2ReplaceAfterIdOpening. The rows that write "</section><section>"
// before an epigraph start a new section at it.
const Replacement tableB[] = {{"<empty-line/><poem", "<poem"},
                              {"</poem><empty-line/>", "</poem>"},
                              {"</title><empty-line/><epigraph", "</title><epigraph"},
                              {"</epigraph><empty-line/><epigraph", "</epigraph><epigraph"},
                              {"</title><empty-line/><subtitle", "</title><subtitle"},
                              {"</title><empty-line/><p", "</title><p"},
                              {"<section><epigraph><empty-line/>", "<section><epigraph>"},
                              {"<section><epigraph id=", "<empty-line/>", true},
                              {"</subtitle><epigraph", "</subtitle></section><section><epigraph"},
                              {"</p><epigraph", "</p></section><section><epigraph"},
                              {"</poem><epigraph", "</poem></section><section><epigraph"},
                              {"</subtitle><p", "</subtitle><empty-line/><p"},
                              {"</p><subtitle", "</p><empty-line/><subtitle"},
                              {"</epigraph></section>", "</epigraph><empty-line/></section>"},
                              {"</subtitle><empty-line/><poem", "</subtitle><poem"},
                              {"<section><empty-line/><subtitle", "<section><subtitle"},
                              {"<section><empty-line/><epigraph", "<section><epigraph"}};

const Replacement tableC[] = {{"<section><empty-line/>", "<section>"},
                              {"<section></section>", ""},
                              {"</title></section><section><title", "</title><empty-line/></section><section><title"},
                              {"</title></section><section><subtitle", "</title><subtitle"},
                              {"</title></section><section><empty-line/><subtitle", "</title><subtitle"},
                              {"<section><empty-line/></section>", ""},
                              {"<section></section>", ""}};

const Replacement tableD[] = {{"</epigraph></section>", "</epigraph><empty-line/></section>"},
                              {"</title></section><section><epigraph", "</title><epigraph"},
                              {"<section></section>", ""},
                              {"</epigraph><empty-line/></section><section><epigraph", "</epigraph><epigraph"},
                              {"</epigraph></section><section><epigraph", "</epigraph><epigraph"}};

const Replacement tableE[] = {{"<section><empty-line/></section>", ""},
                              {"<section></section>", ""},
                              {"</text-author></poem><p", "</text-author></poem><empty-line/><p"},
                              {"<section><empty-line/><p", "<section><p"},
                              {"</epigraph></section>", "</epigraph><empty-line/></section>"},
                              {"<empty-line/></epigraph>", "</epigraph>"},
                              {"<empty-line/></stanza>", "</stanza>"},
                              {"<empty-line/></poem>", "</poem>"},
                              {"</p><empty-line/><epigraph", "</p></section><section><epigraph"}};

const Replacement tableF1[] = {{"</section><empty-line/></section>", "</section></section>"},
                               {"<section><empty-line/>", "<section>"},
                               {"<empty-line/></section>", "</section>"},
                               {"<empty-line/><section", "<section"},
                               {"</section><empty-line/>", "</section>"},
                               {"<empty-line/><title", "<title"},
                               {"</title><empty-line/>", "</title>"},
                               {"<title><empty-line/>", "<title>"},
                               {"<title id=", "<empty-line/>", true},
                               {"<empty-line/><poem", "<poem"},
                               {"</poem><empty-line/>", "</poem>"},
                               {"<empty-line/></epigraph>", "</epigraph>"},
                               {"</epigraph><empty-line/><epigraph", "<empty-line/></epigraph><epigraph"},
                               {"<empty-line/></stanza>", "</stanza>"},
                               {"<empty-line/></poem>", "</poem>"}};

const Replacement tableF2[] = {{"</section><empty-line/></section>", "</section></section>"},
                               {"<section><empty-line/>", "<section>"},
                               {"<empty-line/></section>", "</section>"},
                               {"<empty-line/><section", "<section"},
                               {"</section><empty-line/>", "</section>"},
                               {"</title></section>", "</title><empty-line/></section>"},
                               {"</epigraph></section>", "</epigraph><empty-line/></section>"},
                               {"</annotation></section>", "</annotation><empty-line/></section>"}};

// When the body already has sections, only the start is fixed. Otherwise every section tag is
// dropped and each "<title" opens a new section. The first close has no opening and is removed,
// and the last section is left open for Fb2BalanceSections. Example: "<p>a</p><title>T</title>"
// becomes "<section><p>a</p></section><section><title>T</title>".
void insertSections(QString &text, const Fb2Run &run, bool library)
{
    auto openFirstSection = [&text] {
        // Text before the first section gets a section of its own: that "<section>" becomes
        // "</section><section>" and an opening goes in front. With no section at all, only the
        // opening goes in front.
        if (text.startsWith(QLatin1String("<section>")))
            return;
        const qsizetype first = text.indexOf(QLatin1String("<section>"));
        if (first >= 0)
            text.replace(first, 9, QLatin1String("</section><section>"));
        text.prepend(QLatin1String("<section>"));
    };
    if (run.bodyHasSections) {
        openFirstSection();
        return;
    }
    text.remove(QLatin1String("<section>"));
    text.remove(QLatin1String("</section>"));
    if (!text.contains(QLatin1String("<title"))) {
        text.prepend(QLatin1String("<section>"));
        return;
    }
    text.replace(QLatin1String("<title"), QLatin1String("</section><section><title"));
    const qsizetype firstClose = text.indexOf(QLatin1String("</section>"));
    if (firstClose >= 0)
        text.remove(firstClose, 10);
    openFirstSection();
    // For a library book, an empty line right before a titled section is dropped.
    if (library)
        text.replace(QLatin1String("<empty-line/></section><section><title"), QLatin1String("</section><section><title"));
}

void trimAfterOpenings(QString &text, bool library)
{
    // Blanks next to empty lines and right after paragraph, title and subtitle openings go; the
    // library path also does this for openings that carry an id.
    text.replace(QLatin1String(" <empty-line/>"), QLatin1String("<empty-line/>"));
    text.replace(QLatin1String("<empty-line/> "), QLatin1String("<empty-line/>"));
    text.replace(QLatin1String("<p> "), QLatin1String("<p>"));
    if (library)
        Fb2ReplaceAfterIdOpening(text, u"<p id=", u" ", {});
    text.replace(QLatin1String("<title> "), QLatin1String("<title>"));
    if (library)
        Fb2ReplaceAfterIdOpening(text, u"<title id=", u" ", {});
    text.replace(QLatin1String("<subtitle> "), QLatin1String("<subtitle>"));
    if (library)
        Fb2ReplaceAfterIdOpening(text, u"<subtitle id=", u" ", {});
}

void plainEmptyLineRule(QString &text, bool multiEmptyLines)
{
    // Without multiEmptyLines, empty lines collapse and a paragraph holding one becomes a bare
    // empty line. With it, the same is done for doubled empty lines.
    if (!multiEmptyLines) {
        collapseEmptyLines(text);
        text.replace(QLatin1String("<p><empty-line/></p>"), QLatin1String("<empty-line/>"));
    } else {
        CollapseRepeated(text, QStringLiteral("<empty-line/><empty-line/>"), QString(), true);
        text.replace(QLatin1String("<p><empty-line/><empty-line/></p>"), QLatin1String("<empty-line/><empty-line/>"));
    }
}

} // namespace

void Fb2BalanceSections(QString &text)
{
    // Pairs section openings and closings in one scan. depth counts open sections, a closing
    // beyond them is dropped, and those still open are closed at the end. Example:
    // "</section><section>a" gives "<section>a</section>".
    static const QString open = QStringLiteral("<section");
    static const QString close = QStringLiteral("</section>");
    QString out;
    out.reserve(text.size() + 64);
    int depth = 0;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype o = text.indexOf(open, pos);
        const qsizetype c = text.indexOf(close, pos);
        if (o < 0 && c < 0)
            break;
        if (c < 0 || (o >= 0 && o < c)) {
            const qsizetype afterName = o + open.size();
            // Only "<section" followed by ">" or a blank counts; any longer name that starts this
            // way is copied but not counted.
            const bool isSection = afterName < text.size() && (text[afterName] == u'>' || text[afterName] == u' ');
            if (isSection)
                ++depth;
            out += QStringView(text).mid(pos, afterName - pos);
            pos = afterName;
            continue;
        }
        out += QStringView(text).mid(pos, c - pos);
        if (depth > 0) {
            --depth;
            out += close;
        }
        pos = c + close.size();
    }
    out += QStringView(text).mid(pos);
    for (; depth > 0; --depth)
        out += close;
    text = out;
}

void Fb2ArrangeSections(QString &text, Fb2Run &run)
{
    // Books not for a library follow the plain path's own rules for empty lines and blanks.
    if (!run.bookForLibrary) {
        Fb2ArrangeSectionsPlain(text, run);
        return;
    }
    // The two no-break space forms share no character: one pass does both.
    Fb2ReplaceInOnePass(text, {{QStringLiteral("&nbsp;"), QStringLiteral(" ")}, {Win1251Utf8Table.at(160), QStringLiteral(" ")}});
    Fb2CollapseBlanks(text);
    TidyFb2InlineTags(text);
    trimAfterOpenings(text, true);
    showSectionStatus("...converting html to fb2: cleaning book...paragraphs...");
    // These passes change only tags, so each one runs once per distinct run of adjacent tags
    // instead of over the whole book.
    applyToTagRuns(text, [](QString &tags) {
        collapseEmptyLines(tags);
        tags.replace(QLatin1String("<p><empty-line/></p>"), QLatin1String("<empty-line/>"));
        applyTable(tags, tableA);
    });
    showSectionStatus("...converting html to fb2:...inserting sections...");
    // Sections go in before the body head is written, so the title Fb2MakeBodyHead puts in front
    // stays outside every section.
    insertSections(text, run, true);
    applyToTagRuns(text, [](QString &tags) {
        tags.remove(QLatin1String("<section><empty-line/></section>"));
        tags.remove(QLatin1String("<section></section>"));
    });
    Fb2MakeBodyHead(text, run);
    showSectionStatus("...converting html to fb2:...checking sections...");
    applyToTagRuns(text, [](QString &tags) {
        applyTable(tags, tableB);
        collapseEmptyLines(tags);
        tags.replace(QLatin1String("<p><empty-line/></p>"), QLatin1String("<empty-line/>"));
        applyTable(tags, tableC);
    });
    showSectionStatus("...converting html to fb2:...checking non-standard elements...");
    // Epigraphs get sections of their own before tableD joins the sections of epigraphs that
    // follow each other.
    Fb2SplitSectionsAtEpigraphs(text);
    applyToTagRuns(text, [](QString &tags) { applyTable(tags, tableD); });
    showSectionStatus("...converting html to fb2: cleaning book...replacements...");
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    Fb2BlankInvalidCharacters(text);
    Fb2CollapseBlanks(text);
    text.replace(QLatin1String("<p> "), QLatin1String("<p>"));
    Fb2ReplaceAfterIdOpening(text, u"<p id=", u" ", {});
    // Balanced before the last tables, so their rows also see the closings it adds at the end.
    Fb2BalanceSections(text);
    showSectionStatus("...converting html to fb2: removing not-used empty lines...");
    applyToTagRuns(text, [](QString &tags) {
        applyTable(tags, tableE);
        applyTable(tags, tableF1);
        collapseEmptyLines(tags);
        applyTable(tags, tableF2);
        collapseEmptyLines(tags);
    });
}

void Fb2ArrangeSectionsPlain(QString &text, Fb2Run &run)
{
    // The plain path has no per-run passes: every rule runs over the whole text.
    Fb2CollapseBlanks(text);
    TidyFb2InlineTags(text);
    trimAfterOpenings(text, false);
    showSectionStatus("...converting html to fb2: cleaning book...paragraphs...");
    plainEmptyLineRule(text, run.multiEmptyLines);
    showSectionStatus("...converting html to fb2:...inserting sections...");
    if (run.multiEmptyLines) {
        text.replace(QLatin1String("</title><empty-line/><empty-line/><title>"), QLatin1String("<empty-line/><empty-line/>"));
        text.replace(QLatin1String("</title><empty-line/><empty-line/></section><section><title>"),
                     QLatin1String("<empty-line/>"));
    }
    text.replace(QLatin1String("</title><empty-line/><title>"), QLatin1String("<empty-line/>"));
    text.replace(QLatin1String("</title><title>"), QLatin1String("<empty-line/>"));
    insertSections(text, run, false);
    text.remove(QLatin1String("<section><empty-line/></section>"));
    text.remove(QLatin1String("<section></section>"));
    Fb2MakeBodyHead(text, run);
    // Runs again after the body head, whose title joins its lines with empty lines.
    plainEmptyLineRule(text, run.multiEmptyLines);
    showSectionStatus("...converting html to fb2: cleaning book...replacements...");
    // Unlike the library path, "&nbsp;" and the blank after a paragraph's leading "-" become entry
    // 160 of Win1251Utf8Table, not a blank.
    const QString nbsp = Win1251Utf8Table.at(160);
    text.replace(QLatin1String("&nbsp;"), nbsp);
    text.replace(QLatin1String("<p>- "), QStringLiteral("<p>-") + nbsp);
    Fb2BlankInvalidCharacters(text);
    Fb2CollapseBlanks(text);
    text.replace(QLatin1String("<p> "), QLatin1String("<p>"));
    // The signature follows the last section's text; Fb2BalanceSections then closes the sections
    // still open after it.
    text += QStringLiteral("<empty-line/><subtitle>This file was created</subtitle>"
                           "<subtitle>with Leafwright program</subtitle>"
                           "<subtitle>leafwright@example.org</subtitle><subtitle>")
            + run.signatureDate + QStringLiteral("</subtitle>");
    Fb2BalanceSections(text);
}

void Fb2MakeBodyHead(QString &text, Fb2Run &run)
{
    // The body title joins the non-empty author, book and series lines, each a paragraph, with
    // empty lines between them. When all three are empty there is no title.
    run.bodyTitle.clear();
    QStringList parts;
    for (const QString *line : {&run.titleAuthor, &run.titleBook, &run.titleSeries}) {
        if (!line->isEmpty())
            parts << QStringLiteral("<p>") + *line + QStringLiteral("</p>");
    }
    if (!parts.isEmpty())
        run.bodyTitle = QStringLiteral("<title>") + parts.join(QStringLiteral("<empty-line/>")) + QStringLiteral("</title>");
    // With a leading picture, the first image tag moves in front of the title, and the title gains
    // a leading empty line: "<title><p>A</p></title>" becomes
    // "<title><empty-line/><p>A</p></title>". Without an image tag, the head is built as if there
    // were no picture.
    if (run.leadingPicture) {
        const qsizetype image = text.indexOf(QLatin1String("<image"));
        const qsizetype end = image < 0 ? -1 : text.indexOf(u'>', image);
        QString tag = end < 0 ? QString() : text.mid(image, end - image + 1);
        CollapseRepeated(tag, QStringLiteral(" "), QString(), true);
        tag = TrimBlanks(tag);
        if (!tag.isEmpty()) {
            text.remove(tag);
            QString title = run.bodyTitle;
            if (!title.isEmpty())
                title.replace(0, 7, QLatin1String("<title><empty-line/>"));
            text = QStringLiteral("<body>") + tag + title + text;
            return;
        }
    }
    text = QStringLiteral("<body>") + run.bodyTitle + text;
}

// The stretch after each title runs to the next "<section>", passing over one that directly
// follows the title, and is split at its epigraphs. Example:
// "</title><p>a</p><epigraph>e</epigraph><p>b</p><section>" gives
// "</title><section><p>a</p></section><section><epigraph>e</epigraph><empty-line/></section><section><p>b</p></section><section>".
void Fb2SplitSectionsAtEpigraphs(QString &text)
{
    if (text.isEmpty() || !text.contains(QLatin1String("</title>")))
        return;
    static const QString titleEnd = QStringLiteral("</title>");
    static const QString sectionStart = QStringLiteral("<section>");
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype t = text.indexOf(titleEnd, pos);
        if (t < 0)
            break;
        const qsizetype afterTitle = t + titleEnd.size();
        out += QStringView(text).mid(pos, afterTitle - pos);
        qsizetype s = text.indexOf(sectionStart, afterTitle);
        // With no section after this title, the rest is copied unchanged.
        if (s < 0) {
            pos = afterTitle;
            break;
        }
        while (s == afterTitle) {
            const qsizetype further = text.indexOf(sectionStart, s + sectionStart.size());
            if (further < 0)
                break;
            s = further;
        }
        QString piece = text.mid(afterTitle, s - afterTitle);
        // A stretch that already closes a section only gets new sections at its epigraphs'
        // openings.
        if (!piece.contains(QLatin1String("</section>"))) {
            if (!piece.contains(titleEnd))
                piece = sectionStart + piece + QStringLiteral("</section>");
            piece.replace(QLatin1String("<epigraph"), QLatin1String("</section><section><epigraph"));
            piece.replace(QLatin1String("</epigraph>"), QLatin1String("</epigraph><empty-line/></section><section>"));
        } else {
            piece.replace(QLatin1String("<epigraph"), QLatin1String("</section><section><epigraph"));
        }
        out += piece;
        pos = s;
    }
    out += QStringView(text).mid(pos);
    out.remove(QChar(0));
    text = out;
}

// Every control character except tab, LF and CR becomes a blank, so any Fb2Char mark (20 to 25)
// still in the text at this point is blanked too.
void Fb2BlankInvalidCharacters(QString &text)
{
    for (QChar &c : text) {
        const ushort u = c.unicode();
        if (u < 32 && u != 9 && u != 10 && u != 13)
            c = u' ';
    }
}
