#include "quillery/import/WordInputPage.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ConfinedFile.h"
#include "platform/web/HtmlCharset.h"
#include "platform/web/HtmlParser.h"
#include "platform/web/HtmlSerializer.h"
#include "quillery/book/BookPictureFiles.h"
#include "quillery/import/WordInputStyles.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextRewriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <functional>

namespace {

// The local paths a written address may stand for: its forms with and without
// its query or fragment (LocalAddressForms), each percent-decoded first, as a
// browser reads it ("a%20b.png" names "a b.png" even where a file "a%20b.png"
// lies beside it), then as written and with its characters taken as bytes that
// read as UTF-8 (a sheet read byte for byte). None for an address of any scheme
// but "file:" (web, data, mail).
QStringList LocalForms(const QString &address)
{
    QString whole = address.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(whole);
    if (match.hasMatch()) {
        if (match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return {};
        whole.remove(0, 5);
        if (whole.startsWith(QLatin1String("//localhost/"), Qt::CaseInsensitive))
            whole.remove(0, 11);
        while (whole.startsWith(QLatin1String("//")))
            whole.remove(0, 1);
    }
    whole.replace(u'\\', u'/'); // a page made on Windows may use either separator
    const auto decoded = [](const QByteArray &bytes) {
        return IsWellFormedUtf8(bytes) ? QString::fromUtf8(bytes) : BytesToByteText(bytes);
    };
    QStringList forms;
    for (const QString &value : LocalAddressForms(whole)) {
        if (value.isEmpty())
            continue;
        const QByteArray bytes = ByteTextToBytes(value);
        if (value.contains(u'%'))
            forms.append(decoded(QByteArray::fromPercentEncoding(bytes)));
        forms << value << decoded(bytes);
    }
    forms.removeDuplicates();
    return forms;
}

// The file a written address names, read from `baseFolder` when relative,
// when it lies in one of `folders` or below; "" otherwise.
QString ConfinedTarget(const QString &address, const QString &baseFolder, const QStringList &folders)
{
    for (const QString &form : LocalForms(address)) {
        const QString named = QDir::isAbsolutePath(form) ? form : baseFolder + u'/' + form;
        for (const QString &folder : folders) {
            const QString file = FileInsideFolder(folder, named);
            if (!file.isEmpty())
                return file;
        }
    }
    return {};
}

// The file in `folder` or below that a written address names and that is not
// there (a path that stays inside the folder on paper, whatever lies there),
// or "".
QString MissingFileNamed(const QString &address, const QString &folder)
{
    const QString root = QDir::cleanPath(folder) + u'/';
    for (const QString &form : LocalForms(address)) {
        const QString named = QDir::cleanPath(QDir::isAbsolutePath(form) ? form : folder + u'/' + form);
        if (named.startsWith(root) && !QFileInfo::exists(named))
            return named;
    }
    return {};
}

// A local file as an address the word processor reads from anywhere: ASCII only, so it fits any page.
QString FileAddress(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString AttributeValueText(const QString &value)
{
    QString text = value;
    text.replace(u'&', QLatin1String("&amp;"))
        .replace(u'"', QLatin1String("&quot;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
    return u'"' + text + u'"';
}

// What becomes of an element in the copy.
enum class ElementFate {
    Kept,
    Block, // written as a DIV: a block the word processor may not know by its name
    Unwrapped, // its content stays, its tags go
    Dropped, // with all it holds: it runs, embeds, asks for input or sends addresses elsewhere
};

ElementFate FateOf(const QString &tag)
{
    static const QSet<QString> kept
        = {u"HTML"_qs,    u"HEAD"_qs,       u"TITLE"_qs, u"BODY"_qs,    u"P"_qs,        u"DIV"_qs,    u"SPAN"_qs,
           u"H1"_qs,      u"H2"_qs,         u"H3"_qs,    u"H4"_qs,      u"H5"_qs,       u"H6"_qs,     u"BR"_qs,
           u"HR"_qs,      u"B"_qs,          u"I"_qs,     u"U"_qs,       u"S"_qs,        u"STRIKE"_qs, u"EM"_qs,
           u"STRONG"_qs,  u"SUB"_qs,        u"SUP"_qs,   u"SMALL"_qs,   u"BIG"_qs,      u"FONT"_qs,   u"BASEFONT"_qs,
           u"CENTER"_qs,  u"BLOCKQUOTE"_qs, u"PRE"_qs,   u"CODE"_qs,    u"TT"_qs,       u"KBD"_qs,    u"SAMP"_qs,
           u"VAR"_qs,     u"CITE"_qs,       u"DFN"_qs,   u"ABBR"_qs,    u"ACRONYM"_qs,  u"Q"_qs,      u"DEL"_qs,
           u"INS"_qs,     u"UL"_qs,         u"OL"_qs,    u"LI"_qs,      u"DL"_qs,       u"DT"_qs,     u"DD"_qs,
           u"DIR"_qs,     u"MENU"_qs,       u"TABLE"_qs, u"CAPTION"_qs, u"THEAD"_qs,    u"TBODY"_qs,  u"TFOOT"_qs,
           u"TR"_qs,      u"TD"_qs,         u"TH"_qs,    u"COL"_qs,     u"COLGROUP"_qs, u"A"_qs,      u"IMG"_qs,
           u"ADDRESS"_qs, u"NOBR"_qs,       u"WBR"_qs,   u"STYLE"_qs,   u"LINK"_qs};
    static const QSet<QString> blocks = {u"SECTION"_qs, u"ARTICLE"_qs, u"HEADER"_qs, u"FOOTER"_qs,    u"NAV"_qs,
                                         u"ASIDE"_qs,   u"MAIN"_qs,    u"FIGURE"_qs, u"FIGCAPTION"_qs};
    static const QSet<QString> dropped
        = {u"SCRIPT"_qs,   u"NOSCRIPT"_qs, u"TEMPLATE"_qs, u"IFRAME"_qs, u"FRAME"_qs,   u"FRAMESET"_qs, u"NOFRAMES"_qs,
           u"OBJECT"_qs,   u"EMBED"_qs,    u"APPLET"_qs,   u"PARAM"_qs,  u"SVG"_qs,     u"MATH"_qs,     u"CANVAS"_qs,
           u"AUDIO"_qs,    u"VIDEO"_qs,    u"SOURCE"_qs,   u"TRACK"_qs,  u"INPUT"_qs,   u"BUTTON"_qs,   u"SELECT"_qs,
           u"TEXTAREA"_qs, u"OPTION"_qs,   u"DATALIST"_qs, u"BASE"_qs,   u"BGSOUND"_qs, u"ISINDEX"_qs,  u"AREA"_qs,
           u"META"_qs,     u"PORTAL"_qs,   u"KEYGEN"_qs};
    if (kept.contains(tag))
        return ElementFate::Kept;
    if (blocks.contains(tag))
        return ElementFate::Block;
    return dropped.contains(tag) ? ElementFate::Dropped : ElementFate::Unwrapped;
}

// Attributes that only say how the page looks: they reach nothing.
bool IsPresentationAttribute(const QString &name)
{
    static const QSet<QString> names = {
        u"id"_qs,          u"class"_qs,       u"align"_qs,   u"valign"_qs,  u"width"_qs,  u"height"_qs, u"border"_qs,
        u"cellpadding"_qs, u"cellspacing"_qs, u"bgcolor"_qs, u"color"_qs,   u"face"_qs,   u"size"_qs,   u"title"_qs,
        u"lang"_qs,        u"dir"_qs,         u"colspan"_qs, u"rowspan"_qs, u"nowrap"_qs, u"clear"_qs,  u"type"_qs,
        u"start"_qs,       u"value"_qs,       u"noshade"_qs, u"hspace"_qs,  u"vspace"_qs, u"alt"_qs,    u"name"_qs,
        u"rules"_qs,       u"frame"_qs,       u"summary"_qs, u"span"_qs,    u"scope"_qs,  u"abbr"_qs,   u"compact"_qs};
    return names.contains(name);
}

// The file name a link names its sheet by, wherever the link points: the
// name the user is told of when the sheet is missing, and looks for in the
// sheet folders.
QString SheetFileName(const QString &href)
{
    return QFileInfo(QString(href).replace(u'\\', u'/').section(u'?', 0, 0).section(u'#', 0, 0)).fileName();
}

// Sheets copied from one page at most: an import chain ends there.
constexpr int MaxSheets = 64;

class PageConfinement
{
public:
    PageConfinement(const QString &pageFolder, const QStringList &sheetFolders, const QString &copyFolder)
        : pageFolder(pageFolder)
        , sheetFolders(QStringList {pageFolder} + sheetFolders)
        , copyFolder(copyFolder)
    {
    }

    QString run(QString page)
    {
        // The copy holds no comments, and one the page never closes would
        // take the rest of the page into it: only its opener goes.
        RemoveCommentsAndDeclarations(page);
        QString out;
        out.reserve(page.size());
        for (const NodePtr &node : HtmlParser::parseDocument(page))
            writeNode(*node, out);
        return out;
    }

    WordInputPage result;

private:
    void writeNode(const Node &node, QString &out)
    {
        // The word processor drops a written "&nbsp;" inside <pre>, gluing the
        // words around it; the character itself it keeps.
        if (node.isText())
            HtmlSerializer::appendEscapedText(out, preformatted > 0 ? tabsAsBlanks(node.data()) : node.data(),
                                              HtmlSerializer::NoBreakSpace::Character);
        else if (node.isElement())
            writeElement(node, out);
    }

    // Preformatted text with its tabs as the blanks a browser shows, to the
    // next stop of eight columns: the word processor takes a line of many
    // tabs far slower than one of as many blanks (a line of 128 KB of tabs
    // takes seconds, one of 1 MB more than its time limit), and the book keeps
    // the blanks a tab stands for in any case.
    QString tabsAsBlanks(const QString &text)
    {
        const bool tabs = text.contains(u'\t');
        QString blanks;
        blanks.reserve(tabs ? text.size() + 8 * text.count(u'\t') : 0);
        for (const QChar c : text) {
            if (c == u'\t') {
                const int stop = 8 - column % 8;
                blanks.append(QString(stop, u' '));
                column += stop;
                continue;
            }
            if (tabs)
                blanks += c;
            column = c == u'\n' ? 0 : column + (c.isLowSurrogate() ? 0 : 1);
        }
        return tabs ? blanks : text;
    }

    void writeChildren(const Node &node, QString &out)
    {
        for (const NodePtr &child : node.children)
            writeNode(*child, out);
    }

    static QString childText(const Node &node)
    {
        QString text;
        for (const NodePtr &child : node.children)
            text += child->data();
        return text;
    }

    void writeElement(const Node &element, QString &out)
    {
        const QString &tag = element.tag();
        if (tag == u"META") {
            writeAuthor(element, out);
            return;
        }
        const ElementFate fate = FateOf(tag);
        if (fate == ElementFate::Dropped)
            return;
        if (fate == ElementFate::Unwrapped) {
            writeChildren(element, out);
            return;
        }
        if (tag == u"STYLE") {
            out += QStringLiteral("<style type=\"text/css\">") + pageStyle(childText(element))
                + QStringLiteral("</style>");
            return;
        }
        if (tag == u"LINK") {
            writeLink(element, out);
            return;
        }
        QString attributes;
        if (!keptAttributes(element, attributes))
            return;
        const QString name = fate == ElementFate::Block ? QStringLiteral("div") : tag.toLower();
        out += u'<' + name + attributes + u'>';
        if (tag == u"HEAD") // the copy is written in UTF-8
            out += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
        const bool block = tag == u"PRE";
        if (block || tag == u"BR")
            column = 0;
        if (HtmlTags::isVoid(tag))
            return;
        preformatted += block ? 1 : 0;
        writeChildren(element, out);
        preformatted -= block ? 1 : 0;
        out += QStringLiteral("</") + name + u'>';
    }

    // The attributes that pass, written; false when the element itself cannot stay.
    bool keptAttributes(const Node &element, QString &written)
    {
        const QString &tag = element.tag();
        if (tag == u"IMG" && !element.attribute(u"src"))
            return false;
        for (const Attribute &attribute : element.attributes) {
            const QString &name = attribute.name;
            QString value = attribute.value;
            if (name == QLatin1String("style")) {
                value = pageStyle(value);
            } else if (tag == u"IMG" && name == QLatin1String("src")) {
                value = handedOverPicture(value);
                if (value.isEmpty())
                    return false;
            } else if (tag == u"A" && name == QLatin1String("href")) {
                if (IsScriptAddress(value, true))
                    continue;
                value = handedOverLink(value);
            } else if (name == QLatin1String("background")) {
                value = fileAddressInPage(value, pageFolder, {pageFolder});
                if (value.isEmpty())
                    continue;
            } else if (!IsPresentationAttribute(name)) {
                continue;
            }
            written += u' ' + name + (attribute.bare ? QString() : u'=' + AttributeValueText(value));
        }
        return true;
    }

    void writeLink(const Node &link, QString &out)
    {
        const QString href = link.attributeValue(u"href");
        if (!link.attributeValue(u"rel").contains(QLatin1String("stylesheet"), Qt::CaseInsensitive) || href.isEmpty())
            return;
        const QString copy = linkedSheet(href);
        if (copy.isEmpty()) {
            const QString name = SheetFileName(href);
            if (!name.isEmpty() && !missingSheetNames.contains(name)) {
                missingSheetNames.insert(name);
                result.missingSheets.append(name);
            }
            return;
        }
        out += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=") + AttributeValueText(copy);
        if (const QString media = link.attributeValue(u"media"); !media.isEmpty())
            out += QStringLiteral(" media=") + AttributeValueText(media);
        out += u'>';
    }

    // The page's author, the one META the word processor keeps as the document's author.
    void writeAuthor(const Node &meta, QString &out)
    {
        const QString author = meta.attributeValue(u"content").trimmed();
        if (meta.attributeValue(u"name").trimmed().compare(QLatin1String("author"), Qt::CaseInsensitive) == 0
            && !author.isEmpty())
            out += QStringLiteral("<meta name=\"Author\" content=") + AttributeValueText(author) + u'>';
    }

    // A link to a local page stands in the copy under a name of its own: the
    // word processor rewrites local links from the folder it writes into, and
    // the book is to keep the link as the page wrote it.
    QString handedOverLink(const QString &value)
    {
        if (value.trimmed().startsWith(u'#') || LocalForms(value).isEmpty())
            return value;
        const QString name = QStringLiteral("LwWordLink_") + QString::number(result.links.size() + 1);
        result.links.insert(name, value);
        return name;
    }

    static QString fileAddressInPage(const QString &address, const QString &baseFolder, const QStringList &folders)
    {
        const QString target = ConfinedTarget(address, baseFolder, folders);
        return target.isEmpty() ? QString() : FileAddress(target);
    }

    // Style text of the page itself: its addresses stay in the page's folder.
    QString pageStyle(const QString &css)
    {
        return ConfinedStyleText(css, [&](const QString &address, bool import) {
            return import ? copiedSheet(ConfinedTarget(address, pageFolder, {pageFolder}))
                          : fileAddressInPage(address, pageFolder, {pageFolder});
        });
    }

    // The name of the copy of a picture in the page's folder, or "" when it is
    // left out: counted when it lies elsewhere, named when its file is missing.
    QString handedOverPicture(const QString &value)
    {
        const QString original = ConfinedTarget(value, pageFolder, {pageFolder});
        if (original.isEmpty()) {
            if (const QString missing = MissingFileNamed(value, pageFolder); !missing.isEmpty()) {
                if (firstMention(missing))
                    result.missingPictures.append(value);
            } else if (firstMention(value.trimmed())) {
                ++result.leftOutPictures;
            }
            return {};
        }
        // The book would drop a picture of another type later without a word.
        if (!IsPictureFile(original)) {
            if (firstMention(original))
                (QFileInfo(original).isReadable() ? result.otherTypePictures : result.missingPictures).append(value);
            return {};
        }
        if (const QString known = copyNames.value(original); !known.isEmpty())
            return known;
        // The copy's name is plain ASCII, so the word processor writes it back as it stands.
        static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
        const QString extension = QFileInfo(original).suffix().toLower();
        const QString name = QStringLiteral("LwWordPicture_") + QString::number(result.pictures.size() + 1)
            + (plainExtension.match(extension).hasMatch() ? u'.' + extension : QString());
        if (!QFile::copy(original, copyFolder + u'/' + name)) {
            if (firstMention(original))
                result.missingPictures.append(value);
            return {};
        }
        result.pictures.insert(name, original);
        copyNames.insert(original, name);
        return name;
    }

    // A page that shows one picture many times (the arrows of a navigation
    // bar) has it left out once: true the first time a file (or an address
    // outside the page's folder) is met.
    bool firstMention(const QString &picture)
    {
        if (mentionedPictures.contains(picture))
            return false;
        mentionedPictures.insert(picture);
        return true;
    }

    // The copy of a sheet the page links: from the page's folder or below, else
    // by its file name from the sheet folders; "" when there is none.
    QString linkedSheet(const QString &href)
    {
        QString sheet = ConfinedTarget(href, pageFolder, {pageFolder});
        const QString name = SheetFileName(href);
        for (qsizetype n = 1; sheet.isEmpty() && !name.isEmpty() && n < sheetFolders.size(); ++n)
            sheet = FileInsideFolder(sheetFolders.at(n), name);
        return copiedSheet(sheet);
    }

    // The name of a confined copy of `sheet`, or "" (no sheet, or too many).
    // A sheet met again (an import cycle) is named by its one copy.
    QString copiedSheet(const QString &sheet)
    {
        if (sheet.isEmpty())
            return {};
        const QString key = QFileInfo(sheet).canonicalFilePath();
        if (const auto known = sheetCopies.constFind(key); known != sheetCopies.constEnd())
            return *known;
        if (sheetCopies.size() >= MaxSheets)
            return {};
        QString text;
        if (!ReadByteTextFile(sheet, text))
            return {};
        const QString name
            = QStringLiteral("LwWordSheet_") + QString::number(sheetCopies.size() + 1) + QStringLiteral(".css");
        sheetCopies.insert(key, name);
        // A UTF-8 sheet is read and written as such; any other keeps its bytes.
        const QByteArray bytes = ByteTextToBytes(text);
        const bool utf8 = IsWellFormedUtf8(bytes);
        const QString folder = QFileInfo(sheet).absolutePath();
        const QString confined
            = ConfinedStyleText(utf8 ? QString::fromUtf8(bytes) : text, [&](const QString &address, bool import) {
                  const QString target = ConfinedTarget(address, folder, sheetFolders);
                  return import ? copiedSheet(target) : (target.isEmpty() ? QString() : FileAddress(target));
              });
        return WriteByteTextFile(copyFolder + u'/' + name, utf8 ? BytesToByteText(confined.toUtf8()) : confined)
            ? name
            : QString();
    }

    const QString pageFolder;
    const QStringList sheetFolders; // the page's folder first
    const QString copyFolder;
    QHash<QString, QString> sheetCopies; // copy names by the sheet's real path
    QHash<QString, QString> copyNames; // picture copy names by the original
    QSet<QString> missingSheetNames;
    QSet<QString> mentionedPictures; // the pictures left out so far
    int preformatted = 0; // preformatted blocks open around the node being written
    int column = 0; // where the line of preformatted text written last has come to
};

// The page's text: in the charset it names (a byte-order mark or a <meta>),
// else in UTF-8 when its bytes read as such, else in the default charset.
QString DecodedPage(const QByteArray &bytes)
{
    const bool declared = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
        || bytes.startsWith("\xFE\xFF") || HtmlCharset::codePageOf(HtmlCharset::declaredCharset(bytes)) != -1;
    return !declared && IsWellFormedUtf8(bytes) ? QString::fromUtf8(bytes) : HtmlCharset::decodePage(bytes, nullptr);
}

} // namespace

WordInputPage ConfineWordInputPage(QString &page, const QString &pageFolder, const QStringList &sheetFolders,
                                   const QString &copyFolder)
{
    PageConfinement confinement(pageFolder, sheetFolders, copyFolder);
    page = BytesToByteText(confinement.run(DecodedPage(ByteTextToBytes(page))).toUtf8());
    return confinement.result;
}

namespace {

// An address written back into the word processor's page, without the
// characters that would end its attribute or its tag. A picture's source
// keeps them as numeric references the converter decodes, and so "%" and
// blanks, which the book's attribute reader drops or joins, and "&", so that
// a name holding "&#62;" is not read as one holding ">"; a link, which the
// converter cuts at its last "#", as percent escapes.
enum class AddressUse { PictureSource, Link };

QString AttributeSafeAddress(const QString &address, AddressUse use)
{
    QString safe;
    safe.reserve(address.size());
    for (const QChar c : address) {
        const bool reference = use == AddressUse::PictureSource;
        switch (c.unicode()) {
        case u'%':
        case u'&':
        case u' ':
            safe += reference ? QStringLiteral("&#") + QString::number(c.unicode()) + u';' : QString(c);
            break;
        case u'"':
        case u'\'':
        case u'<':
        case u'>':
            safe += reference ? QStringLiteral("&#") + QString::number(c.unicode()) + u';'
                              : u'%' + QString::number(c.unicode(), 16).toUpper();
            break;
        default:
            safe += c;
        }
    }
    return safe;
}

// Each value of `attribute` in the tags `tag` that names a handed-over file (by
// the file name after its last "/", percent-decoded) becomes `restored` of it.
void RestoreAddresses(QString &html, const char *tag, const char *attribute,
                      const std::function<QString(const QString &)> &restored)
{
    const QRegularExpression address(QStringLiteral("(<%1\\b[^>]*?\\b%2=\")([^\"]*)\"").arg(tag, attribute),
                                     QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    for (auto it = address.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString written = match.captured(2);
        const QString name = QString::fromUtf8(
            QByteArray::fromPercentEncoding(written.mid(written.lastIndexOf(u'/') + 1).section(u'#', 0, 0).toLatin1()));
        const QString value = restored(name);
        if (value.isNull())
            continue;
        result += QStringView(html).mid(last, match.capturedStart(2) - last);
        result += value;
        last = match.capturedEnd(2);
    }
    result += QStringView(html).mid(last);
    html = result;
}

} // namespace

void RestoreHandedOverAddresses(QString &html, const WordInputPage &page, const QString &pageFolder)
{
    if (!page.pictures.isEmpty())
        RestoreAddresses(html, "img", "src", [&](const QString &name) {
            const auto original = page.pictures.constFind(name);
            return original == page.pictures.constEnd()
                ? QString()
                : EncodeToByteText(AttributeSafeAddress(QDir(pageFolder).relativeFilePath(*original), AddressUse::PictureSource),
                                   CodePageUtf8);
        });
    if (!page.links.isEmpty())
        RestoreAddresses(html, "a", "href", [&](const QString &name) {
            const auto original = page.links.constFind(name);
            return original == page.links.constEnd() ? QString()
                                                     : EncodeToByteText(AttributeSafeAddress(*original, AddressUse::Link), CodePageUtf8);
        });
}
