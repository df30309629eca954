#include "quillery/import/KmlImport.h"

#include "platform/codepage/CodePage.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/CharsetConvertersOld.h"

#include <QString>

namespace {

// A book element must hold more than this many characters after "<book" to
// count as one.
constexpr int ShortestBookElement = 10;

// `english` and `russian`, when given, say why.
ImportResult FailedKmlImport(const QString &path, const QString &english = QString(),
                             const QString &russian = QString())
{
    ShowImportFailure(path, QStringLiteral("cannot convert kml-file to html-file") + english,
                      QStringLiteral("невозможно преобразовать kml-файл в html-файл") + russian);
    EndStatusMessage(QString(), true, true);
    return ImportFailure();
}

// The paragraphs of the book element as lines of plain text.
QString BookElementText(QString text)
{
    // A grave accent stands for a dash and a no-break space; the reference
    // "&nbsp;" would reach the reader as those six characters.
    text.replace(QLatin1Char('`'), QStringLiteral("-") + ByteTextChar(160));
    text.remove(QStringLiteral("\r\n"));
    text.remove(QStringLiteral("<para></para>"), Qt::CaseInsensitive);
    text = RegExp(QStringLiteral("<para[^>]*>"), true, true).Replace(text, QStringLiteral("     "));
    text = RegExp(QStringLiteral("</para[^>]*>"), true, true).Replace(text, QStringLiteral("\r\n"));
    text = RegExp(QStringLiteral("<[^>]*>"), true, true).Replace(text, QString());
    // The book element is XML: its escaped characters are text.
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    ConvertUnicodeRefsTo1251(text);
    RemoveSignature(text);
    return text;
}

} // namespace

ImportResult ImportKmlFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    ShowStatusMessage(QStringLiteral("...converting kml to html..."), false, false);
    QString book = ReadWholeFile(path);
    const qsizetype start = book.indexOf(QLatin1String("<book>"), 0, Qt::CaseInsensitive);
    const qsizetype end = start < 0 ? -1 : book.indexOf(QLatin1String("</book>"), start, Qt::CaseInsensitive);
    if (start < 0 || end <= start + ShortestBookElement)
        return FailedKmlImport(path);
    // Cut out in place: the rest of the file is not kept while the book is made.
    book.truncate(end);
    book.remove(0, start + 6);
    // As for the other XML books: a paragraph this long is no book's, and
    // refusing it keeps the import within a second and a few times the file.
    if (LongestTextRun(book) > MaxFb2TextRun)
        return FailedKmlImport(
            path, QStringLiteral(": the book holds a text of more than %1 characters without markup").arg(MaxFb2TextRun),
            QStringLiteral(": в книге есть текст длиннее %1 знаков без разметки").arg(MaxFb2TextRun));

    ShowStatusMessage(QStringLiteral("...extracting text..."), false, false);
    const QString name = FileOperation(FoNameWithoutExtension, path);
    const QString textPath = DriverTextPath(name);
    const QString bookPath = DriverBookPath(request, name);
    if (!WriteWholeFile(textPath, BookElementText(std::move(book)))
        || !MakeBookFromTextFile(textPath, bookPath, {.sourceExt = request.inputExt}))
        return FailedKmlImport(path);
    EndStatusMessage(QString(), true, true);
    return ImportedFile(bookPath);
}
