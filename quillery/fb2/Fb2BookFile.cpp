/*
 * Turns the made book text (UTF-8 byte text) into the bytes of an .fb2 file and writes it, then
 * zips it when asked. Fb2WriteBookFile takes its path from Fb2TargetPath, creates the output
 * folder and writes what Fb2FileBytes returns. Fb2FileBytes decodes the text, rewrites the XML
 * declaration for the chosen charset, applies the whole-file line rules, then encodes. The lock
 * and zip messages share FileLineEnd with the file's own line ends.
 */
#include "quillery/fb2/Fb2BookFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlCharset.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ZipFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString FileLineEnd = QStringLiteral("\r\n");


// The order matters: line ends become CR LF first so the later patterns see only CR LF, and runs
// of blanks shrink to one before a blank after a line end is dropped. For example "a\n\n  b"
// becomes "a\r\n\r\n  b", then "a\r\n\r\n b", then "a\r\n\r\nb", then "a\r\nb".
void applyWholeFileRules(QString &text, bool removeLineEnds)
{
    text.replace(QLatin1String("</binary>"), FileLineEnd + QStringLiteral("</binary>") + FileLineEnd);
    if (removeLineEnds) {
        text.replace(QLatin1String("<body>"), QStringLiteral("<body>") + FileLineEnd);
        text.replace(QLatin1String("</body>"), FileLineEnd + QStringLiteral("</body>"));
    }
    // Every line ends with CR LF, whatever the stages left.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    text.replace(lineEnd, FileLineEnd);
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    text.replace(blanks, QStringLiteral(" "));
    static const QRegularExpression lineStart(QStringLiteral("\r\n "));
    text.replace(lineStart, FileLineEnd);
    static const QRegularExpression emptyLines(QStringLiteral("(\r\n){2,}"));
    text.replace(emptyLines, FileLineEnd);
    // A blank at the very start follows no CR LF, so the line-start rule misses it; after the
    // collapse at most one is left there.
    if (text.startsWith(u' '))
        text.remove(0, 1);
}

} // namespace

QString Fb2TargetFileName(const QString &nameBoxText)
{
    QString text = nameBoxText.trimmed();
    text.replace(u'\\', u'/');
    const QString name = FileOperation(FoNameWithoutExtension, text).trimmed();
    // A box holding only blanks, or a name that trims to nothing, gives "noname".
    return name.isEmpty() ? QStringLiteral("noname") : name;
}

QByteArray Fb2FileBytes(const QString &utf8FileText, const QString &encoding, bool keepUnicode, bool removeLineEnds)
{
    QString text = DecodeByteText(utf8FileText, CodePageUtf8);
    const int codePage = HtmlCharset::codePageOf(encoding);
    // Only a known code page outside the three Unicode ones counts as single-byte. "koi8-r" is
    // declared by its canonical name, while "utf-16" or an unknown name is declared and written as
    // UTF-8.
    const bool singleByte = codePage > 0 && codePage != CodePageUtf8 && codePage != CodePageUtf16LE
                            && codePage != CodePageUtf16BE;
    const QString declared = singleByte ? HtmlCharset::canonicalName(encoding) : QStringLiteral("utf-8");
    static const QRegularExpression declaration(QStringLiteral("^<\\?xml version=\"1.0\" encoding=\"[^\"]*\"\\?>"));
    // The pattern is anchored at the start of the text, so only a declaration of exactly this form
    // on the first line is rewritten; otherwise the text keeps what it had.
    text.replace(declaration, QStringLiteral("<?xml version=\"1.0\" encoding=\"") + declared + QStringLiteral("\"?>"));
    applyWholeFileRules(text, removeLineEnds);
    // Here the bytes are always UTF-8, matching the "utf-8" written into the declaration.
    if (!singleByte)
        return text.toUtf8();
    // Hexadecimal references: the import reads the decimal references of
    // dashes and spaces as typography and would not give the character back.
    QByteArray bytes = HtmlCharset::encodePage(text, declared, HtmlCharset::Reference::Hexadecimal);
    // This applies only to single-byte output.
    if (keepUnicode)
        bytes.replace("&nbsp;", "\xA0");
    return bytes;
}

QString Fb2TargetPath(const Fb2BookFileRequest &request)
{
    return request.outputFolder + u'/' + Fb2TargetFileName(request.nameBoxText) + QStringLiteral(".fb2");
}

QString Fb2TargetLockedMessage(const QString &path, bool russian)
{
    if (russian)
        return QStringLiteral("Файл") + FileLineEnd + path + FileLineEnd
               + QStringLiteral("открыт в другой программе (проверьте программу для чтения книг)") + FileLineEnd
               + QStringLiteral("Закройте файл и попробуйте снова");
    return QStringLiteral("File") + FileLineEnd + path + FileLineEnd + QStringLiteral("is open in some program (check your book reader)")
           + FileLineEnd + QStringLiteral("Close the file and try again");
}

QString Fb2ZipFailedMessage(const QString &zipPath, const QString &bookPath, bool russian)
{
    if (russian)
        return QStringLiteral("Не удалось записать zip-файл") + FileLineEnd + zipPath + FileLineEnd
            + QStringLiteral("Книга сохранена как") + FileLineEnd + bookPath;
    return QStringLiteral("The zip file could not be written") + FileLineEnd + zipPath + FileLineEnd
        + QStringLiteral("The book was saved as") + FileLineEnd + bookPath;
}

Fb2BookFileResult Fb2WriteBookFile(const QString &utf8FileText, const Fb2BookFileRequest &request)
{
    Fb2BookFileResult result;
    // The path is set before anything can fail, so a failed result still names the intended .fb2.
    result.path = Fb2TargetPath(request);
    if (!QDir().mkpath(request.outputFolder)) {
        result.message = QStringLiteral("cannot create the folder") + FileLineEnd + request.outputFolder;
        return result;
    }
    if (!WriteFileBytes(result.path, Fb2FileBytes(utf8FileText, request.encoding, request.keepUnicode,
                                                  request.removeLineEnds))) {
        // A target that exists after a failed write is reported as held open by another program;
        // otherwise the generic message is given.
        result.message = QFileInfo::exists(result.path)
                             ? Fb2TargetLockedMessage(result.path, request.russian)
                             : QStringLiteral("cannot write the file") + FileLineEnd + result.path;
        return result;
    }
    result.outcome = Fb2BookFileResult::Written;
    if (!request.zip)
        return result;
    const QString zipPath = request.outputFolder + u'/' + Fb2TargetFileName(request.nameBoxText) + QStringLiteral(".zip");
    // The book is on disk: a zip that cannot be made leaves it as a plain file.
    if (!ZipFile(result.path, zipPath, true)) {
        result.message = Fb2ZipFailedMessage(zipPath, result.path, request.russian);
        return result;
    }
    result.outcome = Fb2BookFileResult::Zipped;
    // The path moves to the zip only when zipping succeeded.
    result.path = zipPath;
    return result;
}
