/*
 * Builds the HTML pages shown in the book info window: a page of book facts, a count of
 * punctuation symbols, a count of book elements and an empty placeholder. It also builds the
 * element list behind the finder. Every page wraps its DIV rows in the same start and end markup,
 * and labels come in English or Russian according to a flag. The facts page is encoded as UTF-8
 * byte text and the two statistics pages in code page 1251.
 */
#include "quillery/bookinfo/BookInfoPages.h"

#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "platform/codepage/CodePage.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"

#include <QLocale>

#include <cmath>

namespace {

// Opening markup of every page; the rows go between it and PageEnd, inside the PRE block.
const QString PageStart = QStringLiteral("<BODY LEFTMARGIN =2 RIGHTMARGIN =0 TOPMARGIN =2 BOTTOMMARGIN =2>"
                                         "<BODY bgColor=#FFFFE0><PRE><BASEFONT size=\"2\" face=\"MS Sans Serif\">"
                                         "<STYLE> DIV { line-height:140%} </STYLE><FONT color=#0000FF>");
const QString PageEnd = QStringLiteral("</FONT></BASEFONT></PRE></BODY></HTML>");

QString page(bool utf8, const QString &rows)
{
    // The flag is passed both negated and as is. Callers pass true for the UTF-8 page and false
    // for the 1251 pages.
    return QStringLiteral("<HTML>") + MakeMetaCharsetTag(!utf8, utf8) + PageStart + rows + PageEnd;
}

QString heading(const QString &text)
{
    return QStringLiteral("<DIV align=center><FONT color=#800000><B>") + text + QStringLiteral("</B></FONT></DIV>");
}

QString row(const QString &label, const QString &value)
{
    return QStringLiteral("<DIV>") + label + QStringLiteral("<FONT color=#FF0000>") + value
        + QStringLiteral("</FONT></DIV>");
}

QString bracketRow(const QString &label, QChar bracket, int count)
{
    // The bracket is shown in black before the red count. For example, a "(" counted 3 times gives
    // the label, "(", a blank and 3.
    return QStringLiteral("<DIV>") + label + QStringLiteral("<FONT color=#000000>") + bracket
        + QStringLiteral("</FONT>&nbsp;<FONT color=#FF0000>") + QString::number(count) + QStringLiteral("</FONT></DIV>");
}

// The English or the Russian text, with the "&nbsp;" every label ends with.
struct Label
{
    const char *english;
    const char *russian;
    QString in(bool russianPage) const
    {
        // Both texts are read as UTF-8.
        return QString::fromUtf8(russianPage ? russian : english);
    }
};

QString labelled(const Label &label, bool russian)
{
    return label.in(russian) + QStringLiteral("&nbsp;");
}

// Counts by tag name over all elements, while countNamed counts by the name attribute.
int countTags(const HtmlDocument &document, const char *tag)
{
    return document.all().tags(QLatin1String(tag)).length();
}

int countNamed(const HtmlDocument &document, const char *name)
{
    return document.getElementsByName(QLatin1String(name)).length();
}

} // namespace

QString MakeBookInfoPage(const BookInfoValues &values, bool russian)
{
    const auto text = [russian](const char *english, const char *rus) { return Label {english, rus}.in(russian); };
    const QString missingTitle = text("not recovered", "не найдено");
    // The two placeholders differ only in their Russian form.
    const QString missingAuthor = text("not recovered", "не найден");
    const QString done = text("done", "произведен");
    QString language = values.language;
    if (russian)
        language = GetLanguageRussianName(language);

    QString rows = heading(text("Book Info", "Информация о книге"));
    rows += row(labelled({"title:", "название:"}, russian),
                IsEmptyText(values.title) ? missingTitle : values.title.toHtmlEscaped());
    rows += row(labelled({"author:", "автор:"}, russian),
                IsEmptyText(values.author) ? missingAuthor : values.author.toHtmlEscaped());
    rows += row(labelled({"language:", "язык:"}, russian), language.toHtmlEscaped());
    rows += heading(text("Input file", "Входной файл"));
    rows += row(labelled({"name:", "имя:"}, russian), values.inputPath.toHtmlEscaped());
    rows += row(labelled({"type:", "тип:"}, russian), values.inputExt.toHtmlEscaped());
    rows += row(labelled({"length:", "размер:"}, russian), QString::number(values.inputLength));
    rows += row(labelled({"last modified:", "последний раз изменен:"}, russian),
                QLocale::system().toString(values.inputModified, QLocale::ShortFormat));
    rows += heading(text("Loaded file", "Выходной файл"));
    rows += row(labelled({"name:", "имя:"}, russian), values.loadedPath.toHtmlEscaped());
    rows += row(labelled({"type:", "тип:"}, russian), values.loadedExt.toHtmlEscaped());
    rows += row(labelled({"length:", "размер:"}, russian), values.loadedLength);
    // The formatting rows appear only when some reformat text exists. Text that IsEmptyText still
    // counts as empty is shown as not reformatted.
    if (!values.reformatInfo.isEmpty()) {
        const QString note = IsEmptyText(values.reformatInfo)
            ? text("the book was not reformatted", "книга не переформатировалась")
            : values.reformatInfo.toHtmlEscaped();
        rows += row(labelled({"text formatting:", "тип форматирования:"}, russian), note);
        if (values.importMilliseconds > 0)
            rows += row(labelled({"formatting time:", "время форматирования:"}, russian),
                        QLocale::system().toString(double(float(values.importMilliseconds) / 1000.0f))
                            + QStringLiteral(" sec"));
        // Only the value 1 counts as done.
        if (values.findEpigraphs == 1)
            rows += row(labelled({"epigraph search:", "поиск эпиграфов:"}, russian), done);
        if (values.findVerses == 1)
            rows += row(labelled({"verses search:", "поиск стихов:"}, russian), done);
    }
    return EncodeToByteText(page(true, rows), CodePageUtf8);
}

QString MakeSymbolStatisticsPage(const QString &bookText, bool russian)
{
    struct Symbol
    {
        char16_t character;
        Label label;
        bool bracket;
    };
    // Each bracket character gets its own row, so opening and closing brackets are counted apart.
    // Both French brackets share one label.
    static const Symbol symbols[] = {
        {u'.', {"points", "точки:"}, false},
        {u',', {"comas", "запятые:"}, false},
        {u':', {"colons", "двоеточия"}, false},
        {u';', {"semicolons", "точки с запятой"}, false},
        {u'\u2026', {"dots", "многоточия:"}, false},
        {u'-', {"dashes", "тире:"}, false},
        {u'"', {"quotations", "кавычки:"}, false},
        {u'!', {"exclamations", "восклицания"}, false},
        {u'?', {"questions", "вопросы"}, false},
        {u'(', {"brackets", "скобки"}, true},
        {u')', {"brackets", "скобки"}, true},
        {u'[', {"brackets", "скобки"}, true},
        {u']', {"brackets", "скобки"}, true},
        {u'{', {"brackets", "скобки"}, true},
        {u'}', {"brackets", "скобки"}, true},
        {u'\u00AB', {"french brackets", "скобки"}, true},
        {u'\u00BB', {"french brackets", "скобки"}, true},
    };
    QString rows;
    for (const Symbol &symbol : symbols) {
        // Counts exact characters only: the hyphen-minus and the straight double quote, not other
        // dashes or quotes.
        const int count = int(bookText.count(QChar(symbol.character)));
        const QString label = labelled(symbol.label, russian);
        rows += symbol.bracket ? bracketRow(label, QChar(symbol.character), count) : row(label, QString::number(count));
    }
    return EncodeToByteText(page(false, rows), 1251);
}

QString MakeBookStatisticsPage(const HtmlDocument &document, bool russian)
{
    // Paragraphs are what is left of the DIVs. For example, 100 DIVs with 3 H2, 10 titles, 2
    // epigraphs, 4 verses and 1 IMG leave 80.
    const int divisions = countTags(document, "DIV");
    const int headers = countTags(document, "H2");
    const int titles = countNamed(document, "title");
    const int epigraphs = countNamed(document, "epigraph");
    const int verses = countNamed(document, "verse");
    const int pictures = countTags(document, "IMG");
    // Subtitles and text authors are not subtracted; the count may come out negative.
    const int paragraphs = divisions - headers - titles - epigraphs - verses - pictures;
    const std::pair<Label, int> counts[] = {
        {{"paragraphs", "параграфы"}, paragraphs},
        {{"headers", "большие заголовки"}, headers},
        {{"titles", "заголовки"}, titles},
        {{"subtitles", "подзаголовки"}, countNamed(document, "subtitle")},
        {{"epigraphs", "эпиграфы"}, epigraphs},
        {{"verses", "стихи"}, verses},
        {{"text author", "автор текста"}, countNamed(document, "txtaut")},
        {{"emphasizes", "наклонные"}, countTags(document, "I") + countTags(document, "EM")},
        {{"bold", "жирные"}, countTags(document, "B") + countTags(document, "STRONG")},
        {{"pictures", "картинки"}, pictures},
    };
    QString rows;
    for (const auto &[label, count] : counts)
        rows += row(labelled(label, russian), QString::number(count));
    return EncodeToByteText(page(false, rows), 1251);
}

QString EmptyStatisticsPage()
{
    // Carries only the charset tag and the background colour, without the PageStart markup.
    return QStringLiteral("<HTML>") + MakeMetaCharsetTag(false, true)
        + QStringLiteral("<BODY bgColor=#FFFFE0></BODY></HTML>");
}

// Rows come out kind by kind in a fixed order: headers, named kinds, pictures, italic, bold,
// whatever the order of the boxes. Each kind is numbered from 1 in document order.
std::vector<FoundElement> FindBookElements(const HtmlDocument &document, const FoundKinds &kinds, double pageHeight)
{
    std::vector<FoundElement> found;
    const long long height = std::llround(pageHeight);
    const auto add = [&](const ElementCollection &collection, const char *label, int firstNumber) {
        const int count = collection.length();
        for (int i = 0; i < count; ++i) {
            const HtmlElement element = collection.item(i);
            // The page is the rounded top divided by the rounded page height, plus one, using
            // integer division. A top of 2500 with pages of 1000 lands on page 3. A height of 0 or
            // less leaves the page empty.
            const QString page = height > 0 ? QString::number(std::llround(double(element.offsetTop())) / height + 1)
                                            : QString();
            found.push_back({element, QLatin1String(label) + QString::number(firstNumber + i), page});
        }
        // The count is returned so that a second tag can continue the numbering.
        return count;
    };
    const auto on = [&kinds](FoundKind kind) { return kinds[size_t(kind)]; };
    const ElementCollection all = document.all();
    if (on(FoundKind::Headers))
        add(all.tags(QStringLiteral("H2")), "Header ", 1);
    const std::pair<FoundKind, std::pair<const char *, const char *>> named[] = {
        {FoundKind::Titles, {"title", "Title "}},         {FoundKind::Subtitles, {"subtitle", "Subtitle "}},
        {FoundKind::Epigraphs, {"epigraph", "Epigraph "}}, {FoundKind::Verses, {"verse", "Verse "}},
        {FoundKind::TextAuthors, {"txtaut", "Text author "}},
    };
    for (const auto &[kind, names] : named)
        if (on(kind))
            add(document.getElementsByName(QLatin1String(names.first)), names.second, 1);
    if (on(FoundKind::Pictures))
        add(all.tags(QStringLiteral("IMG")), "Picture ", 1);
    if (on(FoundKind::Italic)) {
        // EM counts only in a book that uses I as well.
        const int italic = add(all.tags(QStringLiteral("I")), "Italic ", 1);
        if (italic > 0)
            add(all.tags(QStringLiteral("EM")), "Italic ", 1 + italic);
    }
    if (on(FoundKind::Bold)) {
        const int bold = add(all.tags(QStringLiteral("B")), "Bold ", 1);
        // STRONG is added even with no B, and is then numbered from 1.
        add(all.tags(QStringLiteral("STRONG")), "Bold ", 1 + bold);
    }
    return found;
}
