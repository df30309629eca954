/*
 * Writes text to the SymNum status panel and reports the code of the character after the caret
 * there, in Unicode or as bytes in a code page, optionally also on the clipboard. Each panel or
 * tool-window write is skipped when its service is not installed.
 */
#include "quillery/editor/SymNumStatus.h"

#include "platform/clipboard/LwClipboard.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>

namespace {

void SetSymNumPanel(const QString &text)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetStatusPanelText(QStringLiteral("SymNum"), text);
}

int CodePageOfForm(const QString &format)
{
    // Named formats map to code page numbers; an unknown format gives 0, which makes
    // ShowSelectionCharCodes return without touching the panel.
    if (format == QLatin1String("utf-8"))
        return 65001;
    if (format == QLatin1String("utf-16"))
        return 1200;
    if (format == QLatin1String("1251") || format == QLatin1String("1252") || format == QLatin1String("1250"))
        return format.toInt();
    return 0;
}

void PutOnClipboard(const QString &text)
{
    (void)SetLwClipboardData(QStringLiteral("LW"), text, true, false);
}

} // namespace

void ShowSymNumStatus(const QString &text)
{
    SetSymNumPanel(text);
    if (EditorHost *host = InstalledEditorHost())
        host->SetToolWindowElementName(text);
}

QString CharCodeBytesText(const QString &character, int codePage)
{
    if (character.isEmpty())
        return {};
    QByteArray bytes;
    if (codePage == 1200) {
        for (QChar unit : character) {
            // Each UTF-16 unit is written low byte first: "A" (65) gives "65 0".
            bytes += char(unit.unicode() & 0xFF);
            bytes += char(unit.unicode() >> 8);
        }
    } else if (!StringToCodePageBytes(character, codePage, bytes)) {
        return {};
    }
    QStringList numbers;
    for (char byte : bytes)
        numbers += QString::number(quint8(byte));
    return numbers.join(u' ');
}

void ShowSelectionCharCodes(const EditingContext &context, const QString &format, bool copyToClipboard,
                            bool shortForm)
{
    if (ReaderMode)
        return;
    TextRange range = context.selection.createRange();
    if (range.isNull() || range.boundingWidth() > 0) {
        SetSymNumPanel(QString());
        return;
    }
    range.moveEnd(QStringLiteral("character"), 1);
    // The one character after the caret is read; when its HTML is "&nbsp;" it is taken as U+00A0.
    const QString character
        = range.htmlText() == QLatin1String("&nbsp;") ? QString(QChar(0xA0)) : range.text();
    if (character.isEmpty()) {
        SetSymNumPanel(QString());
        return;
    }
    // Only the first UTF-16 unit is shown, as a signed 16-bit number: 65 stays "65", 0x8000
    // becomes "-32768".
    const QString code = QString::number(qint16(character.at(0).unicode()));
    if (shortForm) {
        SetSymNumPanel(QStringLiteral("uni: ") + code);
        return;
    }
    if (format == QLatin1String("uni")) {
        const QString text = QStringLiteral("uni(") + code + u')';
        if (copyToClipboard)
            PutOnClipboard(text);
        SetSymNumPanel(text);
        return;
    }
    const int codePage = CodePageOfForm(format);
    if (codePage == 0)
        return;
    const QString bytes = CharCodeBytesText(character, codePage);
    if (bytes.isEmpty()) {
        SetSymNumPanel(QString());
        return;
    }
    const bool utf16 = codePage == 1200;
    // For utf-16 the clipboard gets the code and the bytes, "65 (65 0)", and the panel "utf-16 65
    // (65 0)"; other code pages give the bytes alone and, in the panel, the format name first,
    // such as "1251 (65)".
    if (copyToClipboard)
        PutOnClipboard(utf16 ? code + QStringLiteral(" (") + bytes + u')' : bytes);
    SetSymNumPanel((utf16 ? QStringLiteral("utf-16 ") + code : format) + QStringLiteral(" (") + bytes + u')');
}
