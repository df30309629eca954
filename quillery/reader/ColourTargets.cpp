#include "quillery/reader/ColourTargets.h"

#include "quillery/reader/ReaderProgressBar.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/SmallServices.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"

namespace {

void StoreFirst(QString &value, QStringList &recent, const QString &colour)
{
    value = colour;
    if (recent.isEmpty())
        recent.append(colour);
    else
        recent[0] = colour;
}

// The whole view when nothing is selected, else the selected text; a selected object keeps its colours.
void Recolour(HtmlDocument &doc, bool text, const QString &colour)
{
    Selection &selection = DocumentEditing::of(doc).selection();
    if (selection.type() == QLatin1String("None")) {
        if (text) {
            doc.setFgColor(colour);
            StoreFirst(ReaderMode ? ReaderTextColor : ViewTextColor,
                       ReaderMode ? RecentReaderTextColors : RecentViewTextColors, colour);
        } else {
            doc.setBgColor(colour);
            StoreFirst(ReaderMode ? ReaderBackColor : ViewBackColor,
                       ReaderMode ? RecentReaderBackColors : RecentViewBackColors, colour);
        }
    }
    if (selection.type() == QLatin1String("Text"))
        EditCommands::execCommand(doc, QLatin1String(text ? "ForeColor" : "BackColor"), false, colour);
}

} // namespace

QStringList ColourTargetsFor(bool readerMode)
{
    QStringList targets {QStringLiteral("foreground"), QStringLiteral("background")};
    if (readerMode)
        targets << QStringLiteral("progress (left)") << QStringLiteral("progress (right)");
    return targets;
}

void ApplyColourToTarget(HtmlView &view, ReaderProgressBar &progress, const QString &target, const QString &colour)
{
    const bool left = target == QLatin1String("progress (left)");
    if (left || target == QLatin1String("progress (right)")) {
        HideReadingProgress = 0;
        (left ? ProgressBarColor : ProgressBackColor) = QString::number(HexColorToRgb(colour));
        progress.ShowProgressBars(QStringLiteral("show"));
        return;
    }
    if (target == QLatin1String("foreground") || target == QLatin1String("background"))
        Recolour(view.document(), target == QLatin1String("foreground"), colour);
    BookSaved = false;
}
