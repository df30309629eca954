#include "quillery/import/WordBookImports.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/BookPlacing.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/ImportDriverFlags.h"
#include "quillery/import/TextExtractionImports.h"
#include "quillery/import/WordImport.h"
#include "quillery/windows/MsgForm.h"

#include <QFileInfo>
#include <QString>

namespace {

enum class ImportMode { KeepFormat, Reformat, AsIs };

// The settings' "on" is -1 or 1.
ImportMode ModeOfSettings(bool reformatFirst)
{
    const bool keep = KeepBookFormat != 0;
    const bool reformat = ReformatHtml != 0;
    if (reformat && (reformatFirst || !keep))
        return ImportMode::Reformat;
    return keep ? ImportMode::KeepFormat : ImportMode::AsIs;
}

QString Failed(const QString &path)
{
    WordBookImportFailed = true;
    ShowImportFailure(path, QStringLiteral("cannot transform to Leafwright format"),
                      QStringLiteral("преобразование в Leafwright формат невозможно"));
    return QString();
}

QString Checked(const QString &path, const QString &book)
{
    return !book.isEmpty() && FileExists(book) ? book : Failed(path);
}

// The word processor's own HTML of the document as the working book.
QString WordHtmlAsBook(const QString &path, const QString &bookPath, bool quiet)
{
    QString htmlPath;
    return WordImportDocument(path, htmlPath, quiet) && PlaceMadeBook(htmlPath, bookPath) ? bookPath : QString();
}

QString KeptFormat(const QString &path, const QString &bookPath)
{
    return ConvertHtmlToHtml0(path, bookPath) && QFileInfo(bookPath).size() > 0 ? bookPath : QString();
}

// A Word 6/95 document read directly, else the word processor's text.
QString CompletelyReformatted(const QString &path, const QString &bookPath)
{
    const QString book = ImportDocWithoutWord(path, bookPath);
    return !book.isEmpty() && FileExists(book) ? book : WordExtractTextImport(path, bookPath);
}

bool UserWantsReformatting(const QString &path)
{
    MsgBoxAnswer.clear();
    MyMsgBox(MsgBoxRequest{
        .Message = path + CrLf
                   + (RussianInterface ? QStringLiteral("преобразование в Leafwright формат c сохранением исходного формата "
                                                        "невозможно.")
                                       : QStringLiteral("cannot transform to Leafwright format keeping original format"))
                   + CrLf
                   + (RussianInterface ? QStringLiteral("Хотите попробовать полное переформатирование?")
                                       : QStringLiteral("Do you want to try the complete re-formatting?")),
        .FirstButton = RussianInterface ? QStringLiteral("нет") : QStringLiteral("no"),
        .SecondButton = RussianInterface ? QStringLiteral("да") : QStringLiteral("yes")});
    // The first button ("no") answers "yes"; a closed box counts as a yes.
    return MsgBoxAnswer != QLatin1String("yes");
}

} // namespace

QString ImportHtmlFile(const QString &path)
{
    WordBookImportFailed = false;
    OpenDriverFolders();
    const QString name = FileOperation(FoNameWithoutExtension, path);
    const ImportMode mode = ModeOfSettings(false);
    if (mode == ImportMode::AsIs) {
        UnconvertedHtmlBook = true;
        const QString copy = BookWorkFolder + QLatin1Char('/') + name + QStringLiteral(".htm");
        return CopyFiles(path, copy) ? Checked(path, copy) : Failed(path);
    }
    const QString bookPath = DriverBookPath(name);
    if (path.contains(QLatin1String("LeafwrightBlank")))
        return CopyFiles(path, bookPath) ? bookPath : Failed(path);
    QString page;
    if (!LooksLikeHtml(page, path))
        return Checked(path, ImportHtmlAsText(path, bookPath, true));
    if (mode == ImportMode::KeepFormat)
        return Checked(path, KeptFormat(path, bookPath));
    // The text engine takes the text out of the page itself.
    ShowStatusMessage(QStringLiteral("...extracting text..."));
    const QString textPath = DriverTextPath(name);
    const bool made = CopyFiles(path, textPath) && MakeBookFromTextFile(textPath, bookPath);
    return Checked(path, made ? bookPath : QString());
}

QString ImportRtfFile(const QString &path)
{
    WordBookImportFailed = false;
    OpenDriverFolders();
    const QString bookPath = DriverBookPath(CurrentBookName);
    if (DetectFileTypeByContent(path) == QLatin1String("txt"))
        return Checked(path, ImportHtmlAsText(path, bookPath, true));
    switch (ModeOfSettings(false)) {
    case ImportMode::KeepFormat:
        return Checked(path, KeptFormat(path, bookPath));
    case ImportMode::AsIs:
        return Checked(path, WordHtmlAsBook(path, bookPath, false));
    case ImportMode::Reformat:
        break;
    }
    return Checked(path, WordExtractTextImport(path, bookPath));
}

QString ImportDocFile(const QString &path)
{
    WordBookImportFailed = false;
    OpenDriverFolders();
    const QString bookPath = DriverBookPath(CurrentBookName);
    if (DetectFileTypeByContent(path) == QLatin1String("txt")) {
        const QString book = ImportHtmlAsText(path, bookPath, true);
        return book.isEmpty() ? Checked(path, CompletelyReformatted(path, bookPath)) : Checked(path, book);
    }
    switch (ModeOfSettings(true)) {
    case ImportMode::AsIs:
        return WordHtmlAsBook(path, bookPath, true);
    case ImportMode::KeepFormat:
        if (const QString book = KeptFormat(path, bookPath); !book.isEmpty())
            return book;
        if (!UserWantsReformatting(path)) {
            WordBookImportFailed = true;
            return QString();
        }
        break;
    case ImportMode::Reformat:
        break;
    }
    return Checked(path, CompletelyReformatted(path, bookPath));
}
