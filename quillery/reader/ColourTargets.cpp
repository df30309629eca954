/*
 * Applies a picked colour to one of the picker's targets. A progress target clears
 * HideReadingProgress, stores the colour as a number in ProgressBarColor or ProgressBackColor, and
 * shows the bars again. Text and background targets go through Recolour. With no selection it
 * changes the whole document and the screen's stored view colour; with a text selection it runs
 * ForeColor or BackColor over that range.
 */
#include "quillery/reader/ColourTargets.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderProgressBar.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/windows/SmallServices.h"

#include <QString>
#include <QStringList>

namespace {

// The whole view when nothing is selected, else the selected text; a selected object keeps its colours.
void Recolour(ReaderScreen &screen, bool text, const QString &colour)
{
    HtmlDocument &doc = screen.view().document();
    Selection &selection = DocumentEditing::of(doc).selection();
    if (selection.type() == QLatin1String("None")) {
        if (text) {
            doc.setFgColor(colour);
            screen.SetViewTextColor(colour);
        } else {
            doc.setBgColor(colour);
            screen.SetViewBackColor(colour);
        }
    }
    // The editing command colours only the selected range; the stored view colours are left as
    // they were.
    if (selection.type() == QLatin1String("Text"))
        EditCommands::execCommand(doc, QLatin1String(text ? "ForeColor" : "BackColor"), false, colour);
}

} // namespace

QStringList ColourTargetsFor(bool readerMode)
{
    QStringList targets {QStringLiteral("foreground"), QStringLiteral("background")};
    // The reader adds the two progress parts after the text targets, so indexes 0 and 1 mean the
    // same target in both modes.
    if (readerMode)
        targets << QStringLiteral("progress (left)") << QStringLiteral("progress (right)");
    return targets;
}

bool IsProgressTarget(const QString &target)
{
    return target == QLatin1String("progress (left)") || target == QLatin1String("progress (right)");
}

void ApplyColourToTarget(ReaderScreen &screen, const QString &target, const QString &colour)
{
    const bool left = target == QLatin1String("progress (left)");
    if (IsProgressTarget(target)) {
        HideReadingProgress = 0;
        (left ? ProgressBarColor : ProgressBackColor) = QString::number(HexColorToRgb(colour));
        screen.progressBar().ShowProgressBars(QStringLiteral("show"));
        return;
    }
    if (target == QLatin1String("foreground") || target == QLatin1String("background"))
        Recolour(screen, target == QLatin1String("foreground"), colour);
}
