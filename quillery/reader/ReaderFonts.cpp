/*
 * Reads and writes the book's base font in the live document: the first BASEFONT element when
 * there is one, otherwise the body's inline style. The two setters make their writes under an
 * UnrecordedEdit. ReadReaderFontsFromDocument copies the document's face, size, weight and colours
 * into the globals of the mode in view. It reaches those globals through a bundle of references
 * and puts each value at entry 0 of its recent list.
 */
#include "quillery/reader/ReaderFonts.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/BookPageHead.h"

#include <QString>
#include <QStringList>

namespace {

HtmlElement FirstBaseFont(HtmlDocument &document)
{
    // Callers test the result with isNull to tell a book without a BASEFONT.
    return document.getElementsByTagName(QStringLiteral("BASEFONT")).item(0);
}

void SetFirst(QStringList &list, const QString &value)
{
    // An empty list gets the value appended, so entry 0 exists afterwards. Otherwise only entry 0
    // is overwritten and the later entries stay.
    if (list.isEmpty())
        list.append(value);
    else
        list[0] = value;
}

struct ModeFonts
{
    // References to the chosen mode's globals, so the assignments below write straight into either
    // the editor's set or the reader's set.
    QString &face, &size, &weight, &text, &back;
    QStringList &faces, &sizes, &weights, &texts, &backs;
};

} // namespace

void SetReaderFontFace(HtmlDocument &document, const QString &face)
{
    const UnrecordedEdit look(document);
    HtmlElement baseFont = FirstBaseFont(document);
    if (!baseFont.isNull())
        baseFont.setAttribute(QStringLiteral("face"), face);
    else if (!document.body().isNull())
        document.body().style().setFontFamily(face);
}

void SetReaderFontSize(HtmlDocument &document, const QString &sizeWord)
{
    const UnrecordedEdit look(document);
    HtmlElement baseFont = FirstBaseFont(document);
    if (!baseFont.isNull()) {
        QString word = sizeWord;
        baseFont.setAttribute(QStringLiteral("size"), QString::number(FontSizeNameToNumber(word)));
    } else if (!document.body().isNull()) {
        document.body().style().setFontSize(sizeWord);
    }
}

void ReadReaderFontsFromDocument(HtmlDocument &document, bool readerMode)
{
    QString face;
    int size = 0;
    const HtmlElement baseFont = FirstBaseFont(document);
    if (!baseFont.isNull()) {
        face = baseFont.getAttribute(QStringLiteral("face"));
        // A missing or non-numeric size reads as 0. That leaves the mode's size unchanged through
        // the size > 0 test below.
        size = baseFont.getAttribute(QStringLiteral("size")).trimmed().toInt();
    }
    const HtmlElement body = document.body();
    // Lower-cased so that "Normal" counts as normal. Any other value, such as "700" or "bolder",
    // is stored as bold.
    const QString weight = body.isNull() ? QString() : body.style().fontWeight().toLower();
    ModeFonts mode = readerMode
        ? ModeFonts {ReaderFontFace, ReaderFontSize, ReaderFontWeight, ReaderTextColor, ReaderBackColor,
                     RecentReaderFontFaces, RecentReaderFontSizes, RecentReaderFontWeights, RecentReaderTextColors,
                     RecentReaderBackColors}
        : ModeFonts {ViewFontFace, ViewFontSize, ViewFontWeight, ViewTextColor, ViewBackColor,
                     RecentViewFontFaces, RecentViewFontSizes, RecentViewFontWeights, RecentViewTextColors,
                     RecentViewBackColors};
    if (!face.isEmpty())
        mode.face = face;
    if (size > 0)
        mode.size = FontSizeNumberToName(double(size));
    mode.weight = weight.isEmpty() || weight == QLatin1String("normal") ? QStringLiteral("normal")
                                                                        : QStringLiteral("bold");
    // The colours are assigned unconditionally, unlike face and size, which change only when the
    // book names them.
    mode.text = document.fgColor();
    mode.back = document.bgColor();
    SetFirst(mode.texts, mode.text);
    SetFirst(mode.backs, mode.back);
    SetFirst(mode.faces, mode.face);
    SetFirst(mode.sizes, mode.size);
    SetFirst(mode.weights, mode.weight);
}
