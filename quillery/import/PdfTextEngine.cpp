/*
 * Runs the PDF-text engine on an extracted text file. Global import state, title and author are
 * reset and the work folder is made sure of. The file is then read as byte text, given a code
 * page, passed through the import clean-up rules and the PDF-tuned cleaning, and handed to the
 * plain-text engine passes. Every exit goes through TxtEngineRun::Finish.
 */
#include "quillery/import/PdfTextEngine.h"

#include "platform/codepage/CodePage.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/TxtEngineRun.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/CharsetConverters.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QString>

QString ConvertPdfTxtToHtml0(const QString &textPath, const QString &workFolder)
{
    TxtEngineRun run(false);
    // The import state is reset before the first-line check is switched off for this run.
    ResetTxtImportState();
    // The enclosed-first-line rule does not fit the first line of a PDF page.
    TxtFirstLineCheck = false;
    CurrentBookTitle.clear();
    CurrentBookAuthor.clear();
    // The book work folder is opened only when this copy has no temp folder yet.
    if (InstanceTempFolder.isEmpty())
        OpenBookWorkFolder();
    if (!FolderExists(workFolder))
        CreateFolderPath(workFolder);

    TxtEngineState state;
    state.kind = TxtEngineKind::PdfText;
    // The output file is named after the text file without its extension, placed in the work
    // folder.
    state.outputPath = workFolder + QStringLiteral("/") + FileOperation(FoNameWithoutExtension, textPath)
        + QStringLiteral(".html0");

    ShowStatusMessage(QStringLiteral("...converting txt to html..."), false, false);
    QString workText;
    // A read failure records the reason in TxtImportFailure and finishes with an empty path.
    if (!ReadByteTextFile(textPath, workText)) {
        TxtImportFailure = QStringLiteral("the text file cannot be read");
        return run.Finish(QString());
    }
    // Text the PDF import made is already in the code page of its language.
    if (PdfTextCodePage == -1)
        DetectAndConvertTextCharset(workText, false);
    int cleanerCodePage = -1;
    RunCleanerRules(ImportCleanUpRules, workText, cleanerCodePage, true, QString());
    CleanTxtWorkText(workText, TxtEngineKind::PdfText);
    // Uses the same choice as the detection step: the import's code page when set, otherwise
    // GetInputCodePage1().
    const int codePage = PdfTextCodePage != -1 ? PdfTextCodePage : GetInputCodePage1();
    return run.Finish(RunTxtEnginePasses(state, workText, codePage));
}
