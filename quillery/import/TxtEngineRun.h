// What the three text engines (plain text, tagged text, PDF text) share: the
// start and end bookkeeping of a run, the cleaning of the whole text, and the
// stages from the layout choice to the written book.
#pragma once

#include "quillery/import/TxtEngineState.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

// One engine run: takes the start time, turns bookmarks and contents off for
// a book part, and on Finish() clears the progress panel, names a failure on
// the status line, sets ImportDuration and leaves LastFormatType at "auto".
class TxtEngineRun
{
public:
    explicit TxtEngineRun(bool asBookPart);
    ~TxtEngineRun();
    TxtEngineRun(const TxtEngineRun &) = delete;
    TxtEngineRun &operator=(const TxtEngineRun &) = delete;

    QString Finish(const QString &result);

private:
    struct Saved;
    QElapsedTimer clock_;
    std::unique_ptr<Saved> saved_;
};

// The cleaning stages on the whole text, before the layout analysis: line
// ends, control characters (the tagged-text marks stay for that engine), lines
// of one blank, the empty-line rule of the engine and the special characters
// ("==" to "-" not in tagged text).
void CleanTxtWorkText(QString &workText, TxtEngineKind kind = TxtEngineKind::Plain);
// The preparation of the work file after the layout analysis: dashes (not in
// tagged text), punctuation spacing, rules, and the stop line and end mark at the end.
void PrepareTxtWorkText(QString &workText, TxtEngineKind kind = TxtEngineKind::Plain);

// Replaces every `marker` of the book by the table of contents made of
// `entries` (with the marks of kept tags restored when asked), or removes the
// markers when there are no entries. `englishCaption` is the caption of
// Western texts; others get the Russian one.
void MakeContentsBlock(QString &html, const QString &entries, const QString &marker, bool restoreMarks,
                       const QString &englishCaption);

// From a cleaned work text to the written book at state.outputPath: layout,
// preparation, title pass, formatting pass and the finished book in UTF-8
// from `codePage`. Returns the output path, or "" with TxtImportFailure set.
// A lit book's lines are indented by one blank, any other text's by two.
QString RunTxtEnginePasses(TxtEngineState &state, QString &workText, int codePage);
