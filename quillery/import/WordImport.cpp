/*
 * Runs the word processor to turn a document or a web page into HTML, tidies that HTML for the
 * import and reports how each run ended. ImportThroughWord does the work for both public entry
 * points. For a page it first writes a confined copy into a scratch folder. It then calls RunWord
 * and ReportWordRun, applies NormalizeWordHtml to the output and writes the result back in place.
 * NormalizeWordHtml treats line breaks, short tags, quoted attributes, the author meta tag and the
 * style block, in that order. CheckMsWordInstallation only queries the word processor's version
 * and tells the user what it finds.
 */
#include "quillery/import/WordImport.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/word/KeptWordProcessor.h"
#include "quillery/book/BookPictureFiles.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/ImportedHtmlRewriting.h"
#include "quillery/import/WordInputPage.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QString>
#include <QStringList>

namespace {

QString Russian(const char *english, const char *russian)
{
    return RussianInterface ? QString::fromUtf8(russian) : QString::fromUtf8(english);
}

QString CompactDeclarations(QString block)
{
    QStringList declarations;
    // Each ";"-separated part with a colon becomes a trimmed "name:value;", so " color : red ;
    // font-size: 12pt " gives "color:red;font-size:12pt;". Parts with no colon, such as the empty
    // one after a final ";", are dropped. Only the first colon splits, so a value that holds a
    // colon keeps it.
    for (const QString &part : block.split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            continue;
        declarations.append(part.left(colon).trimmed() + QStringLiteral(":") + part.mid(colon + 1).trimmed()
                            + QStringLiteral(";"));
    }
    return declarations.join(QString());
}

void SplitStyleRules(QString &html)
{
    // Only the first style block is touched; without "<style", or without a "</style>" after it,
    // nothing changes.
    const qsizetype styleStart = html.indexOf(QLatin1String("<style"), 0, Qt::CaseInsensitive);
    const qsizetype styleEnd = styleStart < 0 ? -1 : html.indexOf(QLatin1String("</style>"), styleStart, Qt::CaseInsensitive);
    if (styleEnd < 0)
        return;
    // A rule is a selector and its braced declarations ending a line, with only blanks or tabs
    // before it; the selector cannot cross a line end. For example, "p.MsoNormal {margin: 0cm;
    // font-size: 12pt}" becomes "p.MsoNormal", a line end, then a tab and
    // "{margin:0cm;font-size:12pt;}".
    static const QRegularExpression rule(QStringLiteral("^[ \\t]*([^{}\\r\\n]+?)\\s*\\{([^}]*)\\}[ \\t]*(?=\\r?$)"),
                                         QRegularExpression::MultilineOption);
    QString style = html.mid(styleStart, styleEnd - styleStart);
    QString result;
    qsizetype last = 0;
    for (auto it = rule.globalMatch(style); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Text between matches, such as comments or rules that do not fit the pattern, is copied
        // unchanged.
        result += QStringView(style).mid(last, match.capturedStart() - last);
        result += match.captured(1) + CrLf + QStringLiteral("\t{") + CompactDeclarations(match.captured(2))
            + QStringLiteral("}");
        last = match.capturedEnd();
    }
    result += QStringView(style).mid(last);
    // The rebuilt block replaces the old one from "<style" up to, but not including, "</style>".
    html.replace(styleStart, styleEnd - styleStart, result);
}

void AddAuthorElement(QString &html)
{
    static const QRegularExpression author(
        QStringLiteral("<meta\\s+name=\"author\"\\s+content=\"([^\"]*)\"\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    // Only the first author meta tag is changed, and only when its name attribute comes before its
    // content attribute.
    const QRegularExpressionMatch match = author.match(html);
    if (match.hasMatch())
        html.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("<o:Author>") + match.captured(1) + QStringLiteral("</o:Author>"));
}

} // namespace

void NormalizeWordHtml(QString &html)
{
    NormalizeLineBreaks(html, false);
    html = RegExpReplace(html, QStringLiteral("<br\\s*/>"), QStringLiteral("<br>"), false);
    // Matched from the first blank of a run only, so that a long run of
    // blanks (a preformatted line) is not searched again from each of them.
    html = RegExpReplace(html, QStringLiteral("(?<!\\s)\\s*/>"), QStringLiteral(">"), true);
    // Only values made of letters, digits, "_" and "-" lose their quotes: class="MsoNormal"
    // becomes class=MsoNormal, while align="left center" keeps its quotes.
    html = RegExpReplace(html, QStringLiteral("\\b(align|class)=\"([A-Za-z0-9_-]+)\""), QStringLiteral("$1=$2"), true);
    AddAuthorElement(html);
    SplitStyleRules(html);
}

WordResult RunWord(const QString &inputPath, const QString &target, const QString &destinationFolder)
{
    WordRequest request;
    request.inputPath = inputPath;
    request.target = QLatin1String(target.toLatin1());
    // Without an instance Temp folder, the word processor works in an lw-word folder under the
    // system's temporary folder.
    request.workFolder = InstanceTempFolder.isEmpty() ? QDir::tempPath() + QStringLiteral("/lw-word") : InstanceTempFolder;
    request.destinationFolder = destinationFolder;
    return RunWordConversion(request);
}

void ReportWordRun(const WordResult &result, const QString &inputPath, bool quiet)
{
    // Every outcome except Done shows a box. `quiet` silences only NoOutput, so a missing,
    // unstartable or stopped word processor is reported even in a quiet import.
    switch (result.outcome) {
    case WordOutcome::Done:
        return;
    case WordOutcome::NotInstalled:
    case WordOutcome::CouldNotStart:
        MyMsgBox(inputPath + CrLf
                 + Russian("Operation failed. Check your MS Word installation.",
                           "Операция невозможна. Проверьте, инсталлирован ли MS Word."));
        return;
    case WordOutcome::TimedOut:
        MyMsgBox(inputPath + CrLf
                 + Russian("the word processor was stopped after %1 s", "обработка остановлена через %1 с")
                       .arg(WordTimeLimitSeconds));
        return;
    case WordOutcome::NoOutput:
        if (!quiet)
            MyMsgBox(Russian("cannot keep initial book formatting", "сохранение исходного форматирования книги невозможно")
                     + CrLf + inputPath + CrLf
                     + Russian("to perform this operation MS Word 2000 or higher has to be installed",
                               "для выполнения данной операции должен быть установлен MS Word 2000 или выше")
                     + CrLf + Russian("check your MS Word installation", "проверьте установку MS Word"));
        return;
    }
}

namespace {

// Pictures the confined copy of a page could not take are told once, each
// kind with its reason; missing ones and those of other types by name (the first few).
void ReportLeftOutPictures(const WordInputPage &page)
{
    QStringList lines;
    // Each kind adds at most one line, and all lines go into a single box; when nothing was left
    // out, no box appears.
    if (page.leftOutPictures > 0)
        lines << Russian("%1 picture(s) of the page left out: only pictures from the page's folder and the folders "
                         "below it are imported, not from other folders, from the web or from data: addresses.",
                         "Пропущено рисунков страницы: %1. Импортируются только рисунки из папки страницы и вложенных "
                         "в неё папок, а не из других папок, из интернета или из адресов data:.")
                     .arg(page.leftOutPictures);
    if (!page.missingPictures.isEmpty())
        lines << Russian("%1 picture(s) of the page left out: their files are missing or cannot be read: %2",
                         "Пропущено рисунков страницы: %1. Их файлов нет или их не удалось прочитать: %2")
                     .arg(page.missingPictures.size())
                     .arg(ShortNameList(page.missingPictures));
    if (!page.otherTypePictures.isEmpty())
        lines << OtherTypePicturesLine(page.otherTypePictures);
    if (!lines.isEmpty())
        MyMsgBox(lines.join(CrLf));
}

// The word processor drops the id of a page's first paragraph and turns the
// others into bookmarks, so the LIT book's author and title paragraphs are
// taken out of its input and put back after the body's start tag of its page.
QString TakeLitNameParagraphs(QString &page)
{
    QString taken;
    // The author is taken first, then the title. Only the first paragraph with each mark is taken,
    // and a mark with no "</p>" after it stays in place. The 4 is the length of "</p>", so the
    // closing tag goes with the paragraph.
    for (const char *mark : {"<p id=ItIsLitBookAuthor>", "<p id=ItIsLitBookTitle>"}) {
        const qsizetype at = page.indexOf(QLatin1String(mark));
        const qsizetype end = at < 0 ? -1 : page.indexOf(QLatin1String("</p>"), at);
        if (end < 0)
            continue;
        taken += page.mid(at, end + 4 - at);
        page.remove(at, end + 4 - at);
    }
    return taken;
}

void PutAfterBodyStart(QString &html, const QString &paragraphs)
{
    // The body's start tag is searched case-insensitively; without it, or without its ">", the
    // paragraphs are not put back.
    const qsizetype body = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype close = body < 0 ? -1 : html.indexOf(u'>', body);
    if (close >= 0)
        html.insert(close + 1, paragraphs);
}

bool ImportThroughWord(const QString &inputPath, const QString &workFolder, QString &htmlPath, bool quiet,
                       bool litPage)
{
    // The shared book state's author and title are reset before every conversion, whatever the
    // input.
    HtmlBookState &book = CurrentHtmlBook();
    book.docAuthor.clear();
    book.docTitle.clear();
    book.authorFound = book.titleFound = false;
    // Emptied at once, so every false return below leaves it empty.
    htmlPath.clear();
    const QString extension = QFileInfo(inputPath).suffix().toLower();
    QString source = inputPath;
    const QString copyFolder
        = (InstanceTempFolder.isEmpty() ? QDir::tempPath() : InstanceTempFolder) + QStringLiteral("/WordInput");
    // The copy and its pictures are scratch once the word processor has read them.
    const auto removeCopy = qScopeGuard([&] { QDir(copyFolder).removeRecursively(); });
    QString litNames;
    const QString pageFolder = QFileInfo(inputPath).absolutePath();
    WordInputPage page;
    // A page saved under a document's name is still a page: the word processor reads it as one.
    const bool webPage = (extension != QLatin1String("doc") && extension != QLatin1String("rtf")
                       && extension != QLatin1String("txt"))
        || DetectFileTypeByContent(inputPath) == QLatin1String("html");
    if (webPage) {
        // The word processor reads a copy of the user's page that reaches
        // nothing outside the page's folder; its pictures go along.
        QString text;
        // The folder is emptied and made again, so no file from an earlier run is read along with
        // this page.
        QDir(copyFolder).removeRecursively();
        QDir().mkpath(copyFolder);
        source = copyFolder + QLatin1Char('/') + QFileInfo(inputPath).completeBaseName() + QStringLiteral(".htm");
        if (!ReadByteTextFile(inputPath, text))
            return false;
        if (litPage) {
            // For a LIT page, every meta tag is removed before the name paragraphs are taken out.
            text = RegExpReplace(text, QStringLiteral("<meta[^>]*>"), QString(), false);
            litNames = TakeLitNameParagraphs(text);
        }
        // `text` is rewritten in place and the returned page records what was handed over, left
        // out or missing; the reports and RestoreHandedOverAddresses use that record. For a
        // document `page` stays default-constructed.
        page = ConfineWordInputPage(text, pageFolder, {CssFolder}, copyFolder);
        if (!WriteByteTextFile(source, text))
            return false;
        // Missing style sheets are not reported for a LIT page.
        if (!litPage)
            ReportMissingCssFiles(page.missingSheets);
        ReportLeftOutPictures(page);
    }
    // The word processor is kept running once started: only the first conversion waits for its start.
    ShowStatusMessage(ProgramWordProcessor().startsOnNextConversion()
                          ? QStringLiteral("...opening file...starting the word processor, only the first conversion "
                                           "waits for it...")
                          : QStringLiteral("...opening file...be patient, may take long time..."));
    const WordResult result
        = RunWord(source, QLatin1String(webPage ? WordTargetHtmlFromWeb : WordTargetHtml), workFolder);
    ReportWordRun(result, inputPath, quiet);
    // The user has already been told, unless `quiet` suppressed a NoOutput, so a failure returns
    // with no further message.
    if (result.outcome != WordOutcome::Done)
        return false;
    ShowStatusMessage(QStringLiteral("...making basic transformations..."));
    QString html;
    if (!ReadByteTextFile(result.outputPath, html))
        return false;
    NormalizeWordHtml(html);
    RestoreHandedOverAddresses(html, page, pageFolder);
    // For anything other than a LIT page, `litNames` is empty and nothing is inserted.
    PutAfterBodyStart(html, litNames);
    // The word processor's output file is overwritten with the tidied HTML, and only then is its
    // path handed out.
    if (!WriteByteTextFile(result.outputPath, html))
        return false;
    htmlPath = result.outputPath;
    return true;
}

} // namespace

bool WordImportDocument(const QString &inputPath, const QString &workFolder, QString &htmlPath, bool quiet)
{
    // The two entry points differ only in the LIT flag passed to ImportThroughWord.
    return ImportThroughWord(inputPath, workFolder, htmlPath, quiet, false);
}

bool WordImportLitHtml(const QString &inputPath, const QString &workFolder, QString &htmlPath, bool quiet)
{
    return ImportThroughWord(inputPath, workFolder, htmlPath, quiet, true);
}

void CheckMsWordInstallation()
{
    const WordVersion version = QueryWordVersion();
    const QString caption = QStringLiteral("MS Word installation check");
    // There are three cases: not installed, installed but not answering its version, and a
    // suitable version. The first two end in a left-aligned box that names what will not work.
    if (!version.installed) {
        MyMsgBox(MsgBoxRequest{.Message = Russian("   MS Word IS NOT INSTALLED", "   MS Word НЕ ИНСТАЛЛИРОВАН") + CrLf
                     + Russian("The following options are not available without Word installation:",
                               "Без установки Word не будут работать следующие опции:")
                     + CrLf + CrLf + Russian("1. doc и rtf file import and export", "1. Импорт и экспорт doc и rtf файлов")
                     + CrLf + Russian("2. \"keep original format\" option", "2. Опция \"keep original format\"") + CrLf
                     + QStringLiteral("3. Spell Check") + CrLf + CrLf
                     + Russian("   INSTALL Word 2000 OR HIGHER", "   УСТАНОВИТЕ Word 2000 ИЛИ ВЫШЕ"),
                 .Caption = caption,
                 .Alignment = QStringLiteral("left")});
        return;
    }
    if (!version.answered) {
        MyMsgBox(MsgBoxRequest{.Message = Russian("   MS Word VERSION: ", "   Версия MS Word: ") + CrLf
                     + Russian("The following options are not available with this Word version:",
                               "С этой версией Word не будут работать следующие опции:")
                     + CrLf + CrLf + Russian("1. \"keep original format\" option", "1. Опция \"keep original format\"")
                     + CrLf
                     + Russian("2. MultiLanguage support for doc и rtf file import",
                               "2. Многоязыковая поддержка при импорте doc и rtf файлов")
                     + CrLf + CrLf + Russian("   INSTALL Word 2000 OR HIGHER", "   УСТАНОВИТЕ Word 2000 ИЛИ ВЫШЕ"),
                 .Caption = caption,
                 .Alignment = QStringLiteral("left")});
        return;
    }
    // Only this case shows the version text.
    ShowSystemMessage(Russian("MS Word version: ", "Версия MS Word: ") + version.text + CrLf
                          + Russian("       it is suitable", "    все в порядке"),
                      QStringLiteral("MS Word check"));
}
