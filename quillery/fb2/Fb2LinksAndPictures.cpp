/*
 * Turns the book's HTML anchors into id and link marks, and its pictures into image marks with
 * binaries, looking for picture files beside the book or in the work folder. Both converters walk
 * the text once into a new string. They stop after maxPasses tags and blank the anchors or
 * pictures that are left. Marks use Fb2Mark's brackets, not angle brackets.
 */
#include "quillery/fb2/Fb2LinksAndPictures.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/fb2/Fb2ElementWriter.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2XmlText.h"
#include "quillery/import/PictureService.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

// Caps the tags one call handles; past it the rest of the text keeps its words but loses its
// anchors or pictures.
constexpr int maxPasses = 10000;

QString marked(const QString &inner)
{
    return Fb2Mark::TagOpen + inner + Fb2Mark::TagClose;
}

void blankLeftAnchors(QString &text)
{
    text.replace(QLatin1String("</A>"), QLatin1String(" "));
    // Every anchor tag, opening or closing, becomes one blank, so the anchor's words stay apart
    // from their neighbours.
    text = RegExpReplace(text, QStringLiteral("<A[^>]*>"), QStringLiteral(" "), true);
}

// Whether "<IMG " appears in any case: each "<" found quickly, the four
// characters after it compared without case.
bool holdsImageTag(QStringView text)
{
    for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
        if (text.mid(lt + 1, 4).compare(QLatin1String("IMG "), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString Fb2BookPictureFile(const QString &src, const Fb2Run &run)
{
    QStringList folders {BookWorkFolder};
    if (!run.bookFile.isEmpty())
        folders.prepend(QFileInfo(run.bookFile).absolutePath());
    const QString path = ResolveBookPicture(DecodeByteText(src, CodePageUtf8), folders);
    // A path is given only when ImageFileSize gives a valid size for the file; otherwise the
    // result is empty.
    return !path.isEmpty() && ImageFileSize(path).isValid() ? path : QString();
}

void HTML_Fb2MakeBookmarks(QString &text, Fb2Run &run)
{
    if (text.isEmpty() || !text.contains(QLatin1String("<A ")))
        return;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype pos = 0;
    bool overrun = false;
    for (int pass = 1;; ++pass) {
        if (pass % 500 == 0)
            ShowStatusMessage(QStringLiteral("...converting html to fb2: making bookmarks...") + QString::number(pass / 2));
        if (pass > maxPasses) {
            overrun = true;
            break;
        }
        const qsizetype a = text.indexOf(QLatin1String("<A "), pos);
        if (a < 0)
            break;
        out += QStringView(text).mid(pos, a - pos);
        const qsizetype gt = text.indexOf(u'>', a);
        if (gt < 0) {
            // An anchor that never closes is text.
            out += Fb2Mark::TextLt;
            // Only the "<" is consumed, so the text after it is scanned again.
            pos = a + 1;
            continue;
        }
        const QString tag = text.mid(a, gt - a + 1);
        pos = gt + 1;
        // The bookmark id comes from "name", or from "id" when there is no name; an id that
        // MakeFb2Id empties leaves no mark.
        QString name = GetAttributeValue(tag, QStringLiteral("name"), true);
        if (name.isEmpty())
            name = GetAttributeValue(tag, QStringLiteral("id"), true);
        const QString id = MakeFb2Id(name);
        if (!id.isEmpty())
            out += Fb2IdMark(id);
        // An anchor without an href is only a bookmark: its text stays, and its "</A>" becomes a
        // blank at the end.
        if (RawAttributeValue(tag, QStringLiteral("href")).trimmed().isEmpty())
            continue;
        // Only a link to a note is a note link; the contents and other
        // links inside the book are plain links.
        const bool toNote = run.noteIds.contains(MakeFb2Id(GetAttributeValue(tag, QStringLiteral("href"), true)));
        const QString inside = Fb2LinkTagInside(tag, toNote);
        const QString opening = inside.isEmpty() ? QString() : marked(inside);
        const qsizetype close = text.indexOf(QLatin1String("</A"), pos);
        const qsizetype closeEnd = close < 0 ? -1 : text.indexOf(u'>', close);
        // A link that is never closed becomes an empty link, with its opening and closing marks
        // side by side.
        if (closeEnd < 0) {
            if (!opening.isEmpty())
                out += opening + marked(QStringLiteral("/a"));
            continue;
        }
        QString linkText = text.mid(pos, closeEnd + 1 - pos);
        // For "<A href=#n1>1</A>" the text kept is "1": the slice ends at the close tag's ">", and
        // the chop takes that close tag back off.
        linkText.chop(closeEnd + 1 - close); // the link's own close tag
        blankLeftAnchors(linkText);
        out += opening.isEmpty() ? linkText : opening + linkText + marked(QStringLiteral("/a"));
        pos = closeEnd + 1;
    }
    QString rest = text.mid(pos);
    if (overrun)
        blankLeftAnchors(rest);
    out += rest;
    out.remove(QChar(0));
    // Anchors still left, such as the close tags of bookmarks, become blanks.
    blankLeftAnchors(out);
    text = out;
}

void HTML_Fb2ArrangeHtmlImages(QString &text, Fb2Run &run)
{
    if (!holdsImageTag(text))
        return;
    // The search below is case-sensitive; this rewrite writes each match as "<IMG".
    text = RegExpReplace(text, QStringLiteral("<IMG"), QStringLiteral("<IMG"), false);
    if (text.isEmpty())
        return;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    int number = 1;
    bool overrun = false;
    bool first = true;
    for (int pass = 1;; ++pass) {
        if (pass > maxPasses) {
            overrun = true;
            break;
        }
        const qsizetype img = text.indexOf(QLatin1String("<IMG "), pos);
        if (img < 0)
            break;
        out += QStringView(text).mid(pos, img - pos);
        ShowStatusMessage(QStringLiteral("...converting html to fb2: making pictures...") + QString::number(pass));
        const qsizetype gt = text.indexOf(u'>', img);
        if (gt < 0) {
            out += Fb2Mark::TextLt;
            pos = img + 1;
            continue;
        }
        const QString tag = text.mid(img, gt - img + 1);
        pos = gt + 1;
        const QString path = Fb2BookPictureFile(GetAttributeValue(tag, QStringLiteral("src"), false), run);
        const bool firstPicture = first;
        // Only the first picture tag can be the leading picture, even when its file is not found.
        first = false;
        if (path.isEmpty())
            continue;
        // The leading picture that is also the cover is dropped and the flag cleared, since the
        // cover's binary is made apart from the body.
        if (firstPicture && run.leadingPicture && !run.coverPictureFile.isEmpty()
            && QFileInfo(path) == QFileInfo(run.coverPictureFile) && QFileInfo(path) == QFileInfo(run.leadingPicturePath)) {
            run.leadingPicture = false;
            continue;
        }
        // Numbers count only the binaries made: a failing first picture followed by a working PNG
        // gives "pic_1.png". Any suffix other than png gets ".jpg".
        const QString id = QStringLiteral("pic_") + QString::number(number)
                           + (QFileInfo(path).suffix().toLower() == QLatin1String("png") ? QLatin1String(".png")
                                                                                         : QLatin1String(".jpg"));
        QString width = GetAttributeValue(tag, QStringLiteral("WIDTH"), false);
        QString height = GetAttributeValue(tag, QStringLiteral("HEIGHT"), false);
        const QString binary = MakeFb2BinaryImage(path, id, TextToSingle(width), TextToSingle(height), run.keepPictureSizes);
        // A picture whose binary can't be made leaves no mark and uses no number.
        if (binary.isEmpty())
            continue;
        // Binaries gather in the run; Fb2MakeFileText appends them after the cover's.
        run.binaries += QStringLiteral("\r\n") + binary;
        out += marked(QStringLiteral("image l:href=\"#") + id + QStringLiteral("\"/"));
        ++number;
    }
    QString rest = text.mid(pos);
    if (overrun)
        rest = RegExpReplace(rest, QStringLiteral("<IMG[^>]*>"), QStringLiteral(" "), true);
    out += rest;
    out.remove(QChar(0));
    text = out;
}
