/*
 * Turns one text file into a working ".html0" book. ConvertTxtFileToHtml0 resets the import state,
 * fixes the output path and reads the source, then takes one of two paths. An Input text that
 * HandsOverToTaggedEngine accepts goes to ConvertTxtToHtml0 with the marks it kept. Any other text
 * has its markup taken out (only when it is Input), is cleaned and is run through
 * RunTxtEnginePasses. TxtEngineState carries the caller's options into the passes, and
 * TxtPicturesWanted and TxtImportFailure are set along the way.
 */
#include "quillery/import/ConvertTxtFileToHtml0.h"

#include "platform/codepage/CodePage.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/ConvertTxtToHtml0.h"
#include "quillery/import/HtmlToPlainText.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtEngineRun.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"

#include <QFileInfo>
#include <QString>

namespace {

// Drops "PPL" only when it starts at index 0 or 1, then the first "<* >" wherever it stands; both
// searches ignore case.
void RemoveTcrHeader(QString &text)
{
    const qsizetype ppl = text.indexOf(QLatin1String("PPL"), 0, Qt::CaseInsensitive);
    if (ppl == 0 || ppl == 1)
        text.remove(ppl, 3);
    const qsizetype mark = text.indexOf(QLatin1String("<* >"), 0, Qt::CaseInsensitive);
    if (mark >= 0)
        text.remove(mark, 4);
}

// A book part goes straight to its own path. Otherwise the folder is created when missing, and the
// file is named by FileOperation with FoNameWithoutExtension plus ".html0".
QString BookOutputPath(const QString &sourcePath, const TxtConversion &conversion)
{
    if (conversion.asBookPart)
        return conversion.partOutputPath;
    // The conversion's own folder wins over BookWorkFolder.
    const QString &folder = conversion.workFolder.isEmpty() ? BookWorkFolder : conversion.workFolder;
    if (!FolderExists(folder))
        CreateFolderPath(folder);
    return folder + QStringLiteral("/") + FileOperation(FoNameWithoutExtension, sourcePath)
        + QStringLiteral(".html0");
}

bool KeepsAnyMarkup()
{
    return SwitchOn(TxtKeepPictures) || SwitchOn(TxtKeepBookmarksLinks) || SwitchOn(TxtKeepStyles);
}

// Both characters need only appear somewhere; their order is not checked, so ">x<" counts.
bool HoldsTags(const QString &text)
{
    return text.contains(u'<') && text.contains(u'>');
}

} // namespace

TxtFileText TakeTextOut(QString &text, const QString &sourceExt)
{
    // A true result from HtmlToPlainText marks the text as a page's lines; false leaves it Plain.
    return HtmlToPlainText(text, sourceExt, false, false, false) ? TxtFileText::PageLines : TxtFileText::Plain;
}

TxtFileText JoinedText(TxtFileText first, TxtFileText second)
{
    // Mixed kinds fall back to Plain. For example, PageLines joined with Plain gives Plain, while
    // PageLines joined with PageLines stays PageLines.
    return first == second ? first : TxtFileText::Plain;
}

bool HandsOverToTaggedEngine(const QString &extension, QString &workText)
{
    // txt, tcr and kml sources never go to the tagged engine. Neither does a run with every keep
    // switch off, nor a text lacking "<" or ">".
    const bool plainInput = extension == QLatin1String("txt") || extension == QLatin1String("tcr")
        || extension == QLatin1String("kml");
    if (plainInput || !KeepsAnyMarkup() || !HoldsTags(workText))
        return false;
    // The text is converted in place before the second tag test, so it stays changed even when the
    // answer is false.
    HtmlToPlainText(workText, extension, false, true, false);
    return HoldsTags(workText);
}

QString ConvertTxtFileToHtml0(const QString &sourcePath, const TxtConversion &conversion)
{
    ResetTxtImportState();
    if (conversion.sourceExt == QLatin1String("lit")) {
        // For lit books, a title or author made only of spaces is cleared.
        if (IsOnlySpaces(CurrentBookTitle))
            CurrentBookTitle.clear();
        if (IsOnlySpaces(CurrentBookAuthor))
            CurrentBookAuthor.clear();
    }
    // The work folder is opened when neither the conversion nor the book on view names one, or
    // when this copy has no Temp folder yet.
    if ((conversion.workFolder.isEmpty() && BookWorkFolder.isEmpty()) || InstanceTempFolder.isEmpty())
        OpenBookWorkFolder();
    const QString outputPath = BookOutputPath(sourcePath, conversion);

    TxtEngineState state;
    state.asBookPart = conversion.asBookPart;
    state.noLowercaseJoin = conversion.noLowercaseJoin;
    state.leadingEmptyDiv = conversion.leadingEmptyDiv;
    state.outputPath = outputPath;
    state.sourceExt = conversion.sourceExt;

    QString workText;
    {
        TxtEngineRun run(conversion.asBookPart);
        ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
        // Read where it stands: a copy in a work file first cost a long book one more write.
        // A source that cannot be read is a failed import, not an empty book.
        const bool read = ReadByteTextFile(sourcePath, workText);
        // A read failure is let through only for a file that exists with zero bytes; the
        // conversion then goes on with an empty text.
        if (!read && !(FileExists(sourcePath) && QFileInfo(sourcePath).size() == 0)) {
            TxtImportFailure = QStringLiteral("the text file cannot be read");
            return run.Finish(QString());
        }
    }
    const bool input = conversion.fileText == TxtFileText::Input;
    // Only input as it came is tested for hand-over; Plain and PageLines texts were taken out by
    // the caller already.
    if (input && HandsOverToTaggedEngine(conversion.sourceExt, workText)) {
        const KeptMarks marks = HtmlToTextKeepMarks(workText);
        TxtPicturesWanted = marks.any;
        TxtConversion marked = conversion;
        // Whether lines count as paragraphs comes from the marks that HtmlToTextKeepMarks kept.
        marked.fileText = marks.linesAreParagraphs ? TxtFileText::PageLines : TxtFileText::Plain;
        return ConvertTxtToHtml0(workText, marked, outputPath);
    }

    TxtEngineRun run(conversion.asBookPart);
    // Plain and PageLines texts are read as they stand; taking them out again would escape their
    // "&" and "<" a second time.
    const TxtFileText fileText = input ? TakeTextOut(workText, conversion.sourceExt) : conversion.fileText;
    state.linesAreParagraphs = fileText == TxtFileText::PageLines;
    TxtPicturesWanted = false;
    int codePage = -1;
    RunCleanerRules(ImportCleanUpRules, workText, codePage, true, QString());
    ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
    // The tcr header goes after the cleaner rules and before CleanTxtWorkText.
    if (conversion.sourceExt == QLatin1String("tcr"))
        RemoveTcrHeader(workText);
    CleanTxtWorkText(workText);
    return run.Finish(RunTxtEnginePasses(state, workText, GetInputCodePage1()));
}
