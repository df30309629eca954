/*
 * Runs the tagged-text conversion. ConvertTxtToHtml0 fills a TxtEngineState of kind Tagged from
 * the caller's TxtConversion and runs the import cleaner rules. It then joins tag marks broken
 * over lines with JoinBrokenTagLines, cleans the text for the tagged kind and runs the engine
 * passes, with TxtTaggedText set to true through `tagged`.
 */
#include "quillery/import/ConvertTxtToHtml0.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtEngineRun.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QString>
#include <QStringList>

namespace {
const QString TagLineEnd = QStringLiteral("\r\n");
} // namespace

void JoinBrokenTagLines(QString &text)
{
    // A text with no "<" and no link opening mark is left as it is.
    if (!text.contains(u'<') && !text.contains(LinkTagOpen))
        return;
    ShowStatusMessage(QStringLiteral("...checking tags..."), false, false);
    const QStringList lines = text.split(TagLineEnd);
    QString joined;
    joined.reserve(text.size());
    QString pending;
    QChar open;
    QChar close;
    for (const QString &line : lines) {
        // A null `pending` means no broken tag is open. A line with "<" but no ">" is tested
        // before one with a link mark but no close. For example, "a <img", "src=x>" and "b" become
        // "a <img src=x>" and "b".
        if (pending.isNull()) {
            if (line.contains(u'<') && !line.contains(u'>')) {
                open = u'<';
                close = u'>';
            } else if (line.contains(LinkTagOpen) && !line.contains(LinkTagClose)) {
                open = LinkTagOpen;
                close = LinkTagClose;
            } else {
                joined += line + TagLineEnd;
                continue;
            }
            pending = line;
            continue;
        }
        pending += QStringLiteral(" ") + line;
        // The first following line that holds the closing character ends the joined line, wherever
        // in it that character stands.
        if (line.contains(close)) {
            joined += pending + TagLineEnd;
            pending = QString();
        }
    }
    // A tag that never closes keeps its text without its opening brackets.
    if (!pending.isNull())
        joined += pending.remove(open) + TagLineEnd;
    // Every line got a line end, so the last one is cut to keep the text's own ending.
    joined.chop(TagLineEnd.size());
    text = joined;
}

QString ConvertTxtToHtml0(QString &text, const TxtConversion &conversion, const QString &outputPath)
{
    TxtEngineRun run(conversion.asBookPart);
    ScopedChange tagged(TxtTaggedText, true);
    ResetTxtPassState();
    TxtEngineState state;
    state.kind = TxtEngineKind::Tagged;
    state.asBookPart = conversion.asBookPart;
    state.noLowercaseJoin = conversion.noLowercaseJoin;
    state.leadingEmptyDiv = conversion.leadingEmptyDiv;
    state.outputPath = outputPath;
    state.sourceExt = conversion.sourceExt;
    state.linesAreParagraphs = conversion.fileText == TxtFileText::PageLines;

    int codePage = -1;
    // The cleaner rules run before the tag lines are joined, and CleanTxtWorkText runs after them.
    RunCleanerRules(ImportCleanUpRules, text, codePage, true, QString());
    ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
    JoinBrokenTagLines(text);
    CleanTxtWorkText(text, TxtEngineKind::Tagged);
    return run.Finish(RunTxtEnginePasses(state, text, GetInputCodePage1()));
}
