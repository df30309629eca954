/*
 * Collects the browser's entries for one kind from an HTML document. CollectBrowserElements tries
 * the kind against four tables in turn: by name, by tag, numbered and inline tag. It then handles
 * pictures, marks and the paragraph kinds, and a kind that matches none yields an empty list. Each
 * entry pairs the text shown in the list with the element it stands for, in the order the
 * document's collections return them. The paragraph kinds read each justified DIV's text through
 * the browser rules, and "broken sentences" also compares the rendered positions of neighbouring
 * DIVs.
 */
#include "quillery/elements/ElementCollecting.h"

#include "platform/image/ImageService.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/elements/ElementBrowserRules.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/TextFunctions.h"

#include <QHash>
#include <QString>

namespace {
using Entries = std::vector<BrowserEntry>;

// InsideCentredBlock looks back at most this many elements in document.all().
constexpr int InlineLookBack = 5;
// In pixels: a larger vertical gap between a paragraph and the next DIV counts as a break.
constexpr int ParagraphGapPx = 40;
// The entry text for a picture whose source is empty.
const QString EmptySource = QStringLiteral(" EMPTY IMAGE SRC");
// Compared with the FONT element's style background colour exactly as the style reports it.
const QString MarkColour = QStringLiteral("#ffb848");

// The kinds that list every element named so (by name or id).
const QHash<QString, QString> &NamedKinds()
{
    // Each value is the name passed to getElementsByName.
    static const QHash<QString, QString> names{
        {"titles", "title"},        {"subtitles", "subtitle"}, {"book author", "BookAuthor"},
        {"book title", "BookTitle"}, {"epigraphs", "epigraph"}, {"verses", "verse"},
        {"text author", "txtaut"},  {"cites", "cite"}};
    return names;
}
// The kinds that list every element of a tag with its short entry.
const QHash<QString, QString> &TagKinds()
{
    static const QHash<QString, QString> tags{{"underline", "U"}, {"superscripts", "SUP"}, {"subscripts", "SUB"}};
    return tags;
}
// The kinds that number their entries.
struct NumberedKind
{
    QString label;
    bool byName;
    QString key;
};
const QHash<QString, NumberedKind> &NumberedKinds()
{
    // For example, the third HR gives "page break 3".
    static const QHash<QString, NumberedKind> kinds{{"page breaks", {"page break ", false, "HR"}},
                                                    {"tables", {"table ", false, "TABLE"}},
                                                    {"note block", {"note block ", true, "NoteBlock"}}};
    return kinds;
}
const QHash<QString, QString> &InlineKinds()
{
    static const QHash<QString, QString> tags{
        {"bold (B)", "B"}, {"bold (STRONG)", "STRONG"}, {"italic (I)", "I"}, {"italic (EM)", "EM"}};
    return tags;
}

// Copies the collection's items into a vector in the collection's order, for range loops and for
// index access to the next item.
std::vector<HtmlElement> Elements(const ElementCollection &collection)
{
    std::vector<HtmlElement> elements;
    const int n = collection.length();
    elements.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        elements.push_back(collection.item(i));
    return elements;
}

// Only DIVs whose align attribute is exactly "justify" count as paragraphs.
bool IsParagraph(const HtmlElement &div)
{
    return div.getAttribute(QStringLiteral("align")) == QLatin1String("justify");
}

// Bold and italic text inside a centred block (a title, a centred line) is
// left out: a centred DIV within a few elements before it decides.
bool InsideCentredBlock(HtmlDocument &document, const HtmlElement &element, const QString &ownText)
{
    // Steps back from the element's sourceIndex, skipping anything that is not a DIV. The first
    // centred DIV means the element is inside a centred block. A justified DIV ends the search
    // only when the inline text is non-empty, so an empty element keeps looking past paragraphs.
    // For example, sourceIndex 20 checks 19 down to 15, and reaching index 1 or below ends the
    // search.
    const ElementCollection all = document.all();
    int index = element.sourceIndex();
    for (int step = 0; step < InlineLookBack; ++step) {
        if (--index <= 1)
            return false;
        const HtmlElement before = all.item(index);
        if (before.tagName() != QLatin1String("DIV"))
            continue;
        const QString align = before.getAttribute(QStringLiteral("align"));
        if (align == QLatin1String("center"))
            return true;
        if (align == QLatin1String("justify") && !ownText.isEmpty())
            return false;
    }
    return false;
}

void CollectInline(HtmlDocument &document, const QString &tag, Entries &entries)
{
    for (const HtmlElement &element : Elements(document.all().tags(tag))) {
        QString text = element.innerText();
        // Line breaks become blanks before runs of blanks collapse, so the entry is one line.
        text.replace(CrLf, QStringLiteral(" "));
        text = CollapseBlanksAndTrim(text);
        if (!InsideCentredBlock(document, element, text))
            entries.push_back({text, element});
    }
}

QString PictureEntryWithSizes(const HtmlElement &picture, const QString &workFolder)
{
    QString entry = PictureFileName(picture.getAttribute(QStringLiteral("src"), 2));
    if (entry.isEmpty())
        return EmptySource;
    const QString fileName = entry;
    const QString w = picture.getAttribute(QStringLiteral("width"));
    const QString h = picture.getAttribute(QStringLiteral("height"));
    // Sizes appear only when the tag gives both width and height, for example "a.jpg  (html:
    // 100x50)  (real: 200x100)".
    if (!w.isEmpty() && !h.isEmpty())
        entry += QStringLiteral("  (html: %1x%2)").arg(w, h);
    const QString file = workFolder + u'/' + fileName;
    // The real size is read from the work folder's copy, and only a positive width and height are
    // shown.
    if (FileExists(file)) {
        const QSize real = ImageFileSize(file);
        if (real.width() > 0 && real.height() > 0)
            entry += QStringLiteral("  (real: %1x%2)").arg(real.width()).arg(real.height());
    }
    return entry;
}

bool PictureFileMissing(const QString &path, const QString &workFolder)
{
    // Missing means neither the file name inside the work folder nor the path as written exists.
    return !FileExists(workFolder + u'/' + FileOperation(FoFileName, path)) && !FileExists(path);
}

void CollectPictures(HtmlDocument &document, const QString &kind, const QString &workFolder, Entries &entries)
{
    for (const HtmlElement &picture : Elements(document.all().tags(QStringLiteral("IMG")))) {
        const QString written = picture.getAttribute(QStringLiteral("src"), 2);
        // "pictures" lists every IMG by file name, and the sized kind adds sizes. The final branch
        // serves "pictures: not found", since CollectBrowserElements passes only listed picture
        // kinds.
        if (kind == QLatin1String("pictures")) {
            const QString name = PictureFileName(written);
            entries.push_back({name.isEmpty() ? EmptySource : name, picture});
        } else if (kind == QLatin1String("pictures (show size)")) {
            entries.push_back({PictureEntryWithSizes(picture, workFolder), picture});
        } else if (kind == QLatin1String("pictures: web")) {
            if (IsWebPictureSource(written))
                entries.push_back({written, picture});
        } else {
            const QString trimmed = TrimBlanks(written);
            // A source holding a web prefix anywhere is never reported as missing.
            if (HoldsWebPrefix(trimmed))
                continue;
            const QString path = StripFileUrlPrefix(trimmed);
            if (PictureFileMissing(path, workFolder))
                entries.push_back({path.isEmpty() ? EmptySource : path, picture});
        }
    }
}

// The next DIV starts more than the gap below the paragraph, or its text
// goes on with the paragraph's sentence.
bool BreaksSentence(const HtmlElement &paragraph, const HtmlElement &next)
{
    // next is the following DIV in the document's DIV list, paragraph or not. The last DIV has
    // none and always counts as breaking.
    if (next.isNull())
        return true;
    // For example, a paragraph at top 100 with height 40 ends at 140. A next DIV at 190 leaves a
    // gap of 50, which is over 40, so this counts as a break.
    if (next.offsetTop() - (paragraph.offsetTop() + paragraph.offsetHeight()) > ParagraphGapPx)
        return true;
    return ContinuesBrokenSentence(BrowserParagraphText(next.innerText()));
}

void CollectParagraphs(HtmlDocument &document, const QString &kind, const CollectionSettings &settings,
                       Entries &entries)
{
    const std::vector<HtmlElement> divs = Elements(document.all().tags(QStringLiteral("DIV")));
    // Numbers the empty paragraphs found: "empty paragraph 1", "empty paragraph 2" and so on.
    int emptyCount = 0;
    for (size_t i = 0; i < divs.size(); ++i) {
        const HtmlElement &div = divs[i];
        if (!IsParagraph(div))
            continue;
        const QString text = BrowserParagraphText(div.innerText());
        // For this kind only paragraphs with no text after cleaning are listed. Every other kind
        // skips them.
        if (kind == QLatin1String("empty paragraphs")) {
            if (text.isEmpty())
                entries.push_back({QStringLiteral("empty paragraph %1").arg(++emptyCount), div});
            continue;
        }
        if (text.isEmpty())
            continue;
        if (kind == QLatin1String("dialogs")) {
            if (StartsWithDialogueChar(text))
                entries.push_back({text, div});
        } else if (kind == QLatin1String("short paragraphs")) {
            const QString html = div.innerHTML();
            // Lists paragraphs shorter than the user's short length that do not open with a
            // dialogue character and whose HTML holds a no-break-space mark or the &nbsp; entity.
            if (text.size() < settings.shortLength && !StartsWithDialogueChar(text)
                && (html.contains(NbspMark) || html.contains(QLatin1String("&nbsp;"))))
                entries.push_back({text, div});
        } else if (kind == QLatin1String("bad sentence ends")) {
            if (!EndsWithOneOf(text, SentenceEndChars))
                entries.push_back({AbbreviatedText(text), div});
        } else if (kind == QLatin1String("bad ends (user)")) {
            if (!EndsWithOneOf(text, settings.goodEnds))
                entries.push_back({AbbreviatedText(text), div});
        } else if (!EndsWithOneOf(text, SentenceEndChars)
                   && BreaksSentence(div, i + 1 < divs.size() ? divs[i + 1] : HtmlElement())) {
            entries.push_back({AbbreviatedText(text), div});
        }
    }
}

void CollectMarks(HtmlDocument &document, Entries &entries)
{
    int count = 0;
    // Marks are FONT elements with the mark background, numbered in order, such as "Mark 1 "
    // followed by the text.
    for (const HtmlElement &font : Elements(document.getElementsByTagName(QStringLiteral("FONT"))))
        if (font.style().backgroundColor() == MarkColour)
            entries.push_back({QStringLiteral("Mark %1 %2").arg(++count).arg(font.innerText()), font});
}
} // namespace

// For picture kinds, a parent DIV that holds no text apart from blanks becomes the target, so the
// whole line is selected. Every other element is returned unchanged.
HtmlElement EntryTarget(const HtmlElement &element, const QString &kind)
{
    if (!IsPictureKind(kind))
        return element;
    const HtmlElement parent = element.parentElement();
    if (parent.tagName() == QLatin1String("DIV") && TrimBlanks(parent.innerText()).isEmpty())
        return parent;
    return element;
}

std::vector<BrowserEntry> CollectBrowserElements(HtmlDocument &document, const QString &kind,
                                                 const CollectionSettings &settings)
{
    Entries entries;
    // Each table lookup is scoped to its branch, so the first table holding the kind decides.
    if (const auto name = NamedKinds().constFind(kind); name != NamedKinds().cend()) {
        for (const HtmlElement &element : Elements(document.getElementsByName(*name)))
            entries.push_back({ShortEntryText(element.innerText()), element});
    } else if (const auto tag = TagKinds().constFind(kind); tag != TagKinds().cend()) {
        for (const HtmlElement &element : Elements(document.all().tags(*tag)))
            entries.push_back({ShortEntryText(element.innerText()), element});
    } else if (const auto numbered = NumberedKinds().constFind(kind); numbered != NumberedKinds().cend()) {
        const ElementCollection collection = numbered->byName ? document.getElementsByName(numbered->key)
                                                              : document.all().tags(numbered->key);
        // entries starts empty on each call, so the numbers run from 1.
        for (const HtmlElement &element : Elements(collection))
            entries.push_back({numbered->label + QString::number(entries.size() + 1), element});
    } else if (const auto inlineTag = InlineKinds().constFind(kind); inlineTag != InlineKinds().cend()) {
        CollectInline(document, *inlineTag, entries);
    } else if (IsPictureKind(kind) && ElementBrowserKinds().contains(kind)) {
        CollectPictures(document, kind, settings.workFolder, entries);
    } else if (kind == QLatin1String("marks")) {
        CollectMarks(document, entries);
    } else if (kind == QLatin1String("dialogs") || kind == QLatin1String("short paragraphs")
               || kind == QLatin1String("empty paragraphs") || kind == QLatin1String("bad sentence ends")
               || kind == QLatin1String("bad ends (user)") || kind == QLatin1String("broken sentences")) {
        CollectParagraphs(document, kind, settings, entries);
    }
    return entries;
}
