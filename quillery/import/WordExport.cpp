/*
 * Saves the working book as DOC, RTF or HTML through the word processor. ExportHtml0ToWord reads
 * the book into memory. With the advanced export on, it adds the description, hyphenates, turns
 * the picture tags into PNG files and then into embedded data, and justifies DOC and RTF text. The
 * prepared text is written as a work copy in a temporary folder. ConvertWorkCopy hands that copy
 * to the word processor and copies the output over the target. PrepareWordExportPictures must run
 * before EmbedWordExportPictures, since the second only recognises the im__N.png tags the first
 * writes.
 */
#include "quillery/import/WordExport.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/Fb2Description.h"
#include "quillery/import/PictureService.h"
#include "quillery/import/WordImport.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/Hyphenation.h"
#include "quillery/text/StringOperations.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QString>
#include <cmath>

namespace {

// At most this many picture tags are taken (numbers 0 to 300).
constexpr int LastPictureTagNumber = 300;

QString ProgressPercent(qsizetype part, qsizetype whole)
{
    // Rounded to the nearest whole percent: part 1 of 3 gives 33 and 2 of 3 gives 67. A zero whole
    // gives 0 instead of a division by zero.
    return QString::number(whole > 0 ? qint64(std::nearbyint(double(part) * 100.0 / double(whole))) : 0);
}

QString ExportPictureTag(const QString &pngName)
{
    return QStringLiteral("<IMG src=\"") + pngName + QStringLiteral("\">");
}

// The word processor leaves a paragraph's own alignment (titles stay centred)
// and justifies the rest.
void AddJustifyRule(QString &text)
{
    const QString rule = QStringLiteral("<STYLE>BODY, P, DIV {text-align:justify}</STYLE>");
    // The head's end is searched case-insensitively; without one, the rule goes at the very start
    // of the text.
    const qsizetype headEnd = text.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive);
    text.insert(headEnd < 0 ? 0 : headEnd, rule);
}

QString WordTargetOf(const QString &format)
{
    if (format == QLatin1String("doc"))
        return QLatin1String(WordTargetDoc);
    if (format == QLatin1String("rtf"))
        return QLatin1String(WordTargetRtf);
    if (format == QLatin1String("htm"))
        return QLatin1String(WordTargetHtmlFromWeb);
    return QString();
}

// The prepared copy converted and put in place of `outputPath`; false when no file was made.
bool ConvertWorkCopy(const QString &workCopy, const QString &format, const QString &outputPath)
{
    // Only doc, rtf and htm have a target; any other extension returns false before anything is
    // written.
    const QString target = WordTargetOf(format);
    if (target.isEmpty())
        return false;
    // The output lands in an out folder beside the work copy and reaches `outputPath` only through
    // the copy below, so a failed run leaves an existing file untouched.
    const QString outputFolder = QFileInfo(workCopy).absolutePath() + QStringLiteral("/out");
    if (!QDir().mkpath(outputFolder))
        return false;
    const WordResult result = RunWord(workCopy, target, outputFolder);
    // Only a time-out is reported here. Other failures come back as false and are covered by the
    // caller's message.
    if (result.outcome == WordOutcome::TimedOut)
        ReportWordRun(result, outputPath, false);
    return result.outcome == WordOutcome::Done && CopyFileSafely(result.outputPath, outputPath);
}

} // namespace

void PrepareWordExportPictures(QString &text, const QString &folder, const QString &format)
{
    const QString img = QStringLiteral("<IMG");
    // Rewrites every case variant of the tag as "<IMG", so that the case-sensitive count and
    // searches below find them all.
    text.replace(img, img, Qt::CaseInsensitive);
    const qsizetype count = text.count(img);
    const QString progress = QStringLiteral("...converting to ") + format;
    struct Picture
    {
        QString tag;
        QString pngName; // empty when the picture was not found
    };
    QList<Picture> pictures;
    qsizetype scan = 0;
    // The size is tested before each append, so up to LastPictureTagNumber + 1 tags are collected.
    while (pictures.size() <= LastPictureTagNumber) {
        ShowStatusMessage(progress + QStringLiteral(" :preparing images ") + ProgressPercent(pictures.size(), count)
                          + QStringLiteral("%"));
        const qsizetype start = text.indexOf(img, scan);
        if (start < 0 || start == scan)
            break;
        const qsizetype end = text.indexOf(u'>', start);
        if (end < 0)
            break;
        // The whole tag text, from "<IMG" through ">", is kept so that it can be replaced later by
        // plain string matching.
        Picture picture{text.mid(start, end + 1 - start), QString()};
        const QString source = GetAttributeValue(picture.tag, QStringLiteral("src"), false);
        // The picture is looked for relative to the open book's folder and to the book work
        // folder.
        const QString path = ResolveBookPicture(source, {FileOperation(FoFolderPart, CurrentHtml0File), BookWorkFolder});
        if (!path.isEmpty()) {
            // Numbers follow the position among the collected tags, counting tags whose picture
            // was not found, so numbers can skip: the third tag becomes im__3.png even if the
            // second was missing.
            picture.pngName = QStringLiteral("im__%1.png").arg(pictures.size() + 1);
            QString width = GetAttributeValue(picture.tag, QStringLiteral("width"), false);
            QString height = GetAttributeValue(picture.tag, QStringLiteral("height"), false);
            // The width and height attributes, read as numbers, give the PNG its size. A failed
            // conversion empties the name, so the tag is removed like a missing picture.
            if (!ConvertPictureToSizedPng(path, folder + QLatin1Char('/') + picture.pngName, TextToSingle(width),
                                          TextToSingle(height)))
                picture.pngName.clear();
        }
        pictures.append(picture);
        scan = end;
    }
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        ShowStatusMessage(progress + QStringLiteral(" :inserting image tags ") + ProgressPercent(i + 1, pictures.size())
                          + QStringLiteral("%"));
        // Every occurrence of the tag text is replaced, so identical tags all take the first one's
        // PNG name.
        text.replace(pictures[i].tag, pictures[i].pngName.isEmpty() ? QString() : ExportPictureTag(pictures[i].pngName));
    }
}

void EmbedWordExportPictures(QString &text, const QString &folder)
{
    static const QRegularExpression tag(QStringLiteral("<IMG src=\"(im__\\d+\\.png)\">"));
    QString result;
    qsizetype last = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QFile picture(folder + QLatin1Char('/') + match.captured(1));
        // An unreadable PNG leaves its tag as it is: `last` is not moved, so the text through that
        // tag is copied along with the next stretch.
        if (!picture.open(QIODevice::ReadOnly))
            continue;
        result += QStringView(text).mid(last, match.capturedStart() - last);
        // The file's bytes are Base64-encoded into a data: address that replaces the file name.
        result += ExportPictureTag(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(picture.readAll().toBase64()));
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    text = result;
}

bool ExportHtml0ToWord(const QString &sourcePath, const QString &outputPath)
{
    const QString format = QFileInfo(outputPath).suffix().toLower();
    ShowStatusMessage(QString(), false, true);
    // The work copy and its pictures live in this copy's Temp folder and go with it.
    const QString tempRoot = InstanceTempFolder.isEmpty() ? QDir::tempPath() : InstanceTempFolder;
    QDir().mkpath(tempRoot);
    // QTemporaryDir removes the folder and everything in it when `work` goes out of scope on
    // return.
    QTemporaryDir work(tempRoot + QStringLiteral("/WordExport-XXXXXX"));
    const QString workCopy = work.path() + QStringLiteral("/HtmlToWord.htm");
    QString text;
    // If the folder cannot be made or the book cannot be read, `prepared` stays false, which skips
    // every later step and leads to the message.
    bool prepared = work.isValid() && ReadByteTextFile(sourcePath, text);
    if (prepared && SwitchOn(DocRtfAdvanced)) {
        InsertFb2DescriptionIntoText(text, false);
        // The setting's value 2 asks for the advanced export without hyphenation;
        // any other "on" (1, or -1 from an older settings file) hyphenates.
        if (DocRtfAdvanced != 2)
            HyphenateHtml(text, false);
        if (text.contains(QLatin1String("<IMG"), Qt::CaseInsensitive)) {
            PrepareWordExportPictures(text, work.path(), format);
            EmbedWordExportPictures(text, work.path());
        }
        // Only DOC and RTF get the justify rule; an HTML export keeps its own alignment.
        if (format == QLatin1String("doc") || format == QLatin1String("rtf"))
            AddJustifyRule(text);
    }
    prepared = prepared && WriteByteTextFile(workCopy, text);
    ShowStatusMessage(QStringLiteral("...converting to ") + format + QStringLiteral(" format ...wait, please..."));
    const bool made = prepared && ConvertWorkCopy(workCopy, format, outputPath);
    if (!made)
        MyMsgBox((RussianInterface ? QStringLiteral("невозможно преобразовать в ") + format + QStringLiteral(" формат")
                                   : QStringLiteral("cannot convert to ") + format + QStringLiteral(" format"))
                 + CrLf
                 + (RussianInterface ? QStringLiteral("проверьте установку MS Word")
                                     : QStringLiteral("check your MS Word installation")));
    // Closes the status line opened at the start, whatever the outcome.
    EndStatusMessage(QString());
    return made;
}
