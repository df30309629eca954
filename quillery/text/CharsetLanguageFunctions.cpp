#include "quillery/text/CharsetLanguageFunctions.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/LanguageTables.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetDetection.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

namespace {

// The index of `name` in LanguageNames (exact, or with lower-cased forms), -1 when absent.
qsizetype LanguageIndex(const QString &name, bool ignoreCase = false)
{
    for (qsizetype i = 0; i < LanguageNames.size(); ++i) {
        if (ignoreCase ? name.toLower() == LanguageNames.at(i).toLower() : name == LanguageNames.at(i))
            return i;
    }
    return -1;
}

QString TableEntry(const QStringList &table, qsizetype index, const QString &fallback)
{
    return index >= 0 && index < table.size() ? table.at(index) : fallback;
}

int CodePageAt(qsizetype index)
{
    return TableEntry(LanguageCodePages, index, QStringLiteral("1251")).toInt();
}

// Windows locale identifier of the system's language, for the languages the
// program knows; others count as US English.
int SystemDefaultLcid()
{
    const QString language = QLocale::languageToString(QLocale::system().language());
    const qsizetype i = LanguageIndex(language);
    return i >= 0 ? TableEntry(LanguageLcids, i, QStringLiteral("1033")).toInt() : 1033;
}

int CountByte(const QString &text, int code)
{
    return CountOccurrences(text, QString(ByteTextChar(code)), true);
}

QString MetaTag(const QString &charset)
{
    return QStringLiteral("<meta content=\"text/html; charset=") + charset
        + QStringLiteral("\" http-equiv=\"Content-Type\">");
}

QString ViewCharset()
{
    return ShownDocumentCharset ? ShownDocumentCharset() : QString();
}

// Frequent: found more than once.
bool AnyFrequent(const QString &text, std::initializer_list<int> codes)
{
    for (int code : codes) {
        if (CountByte(text, code) > 1)
            return true;
    }
    return false;
}

} // namespace

int GetLanguageCodePage(const QString &languageName)
{
    return CodePageAt(LanguageIndex(languageName));
}

int GetInputCodePage()
{
    return GetLanguageCodePage(BookLanguage);
}

int GetCodePageForLanguage(const QString &languageName, const QString &text)
{
    QString name = languageName;
    if (name.isEmpty()) {
        QString copy = text;
        name = DetectTextLanguage(copy, false, false, true);
    }
    return CodePageAt(LanguageIndex(name, true));
}

QString GetInputCharsetName()
{
    return QStringLiteral("windows-") + QString::number(GetInputCodePage());
}

QString GetLanguageShortCode(const QString &languageName)
{
    const QString fallback
        = DefaultTextEncoding == QLatin1String("Win1252") ? QStringLiteral("en") : QStringLiteral("ru");
    return TableEntry(LanguageShortCodes, LanguageIndex(languageName), fallback);
}

QString GetLanguageRussianName(const QString &languageName)
{
    return TableEntry(LanguageNamesRus, LanguageIndex(languageName), QString());
}

int GetInputFontCharset()
{
    const bool cyrillicFont = BookLanguage == QLatin1String("Russian") || BookLanguage == QLatin1String("auto")
        || BookLanguage == QLatin1String("English");
    return cyrillicFont ? 204 : 0;
}

int SetLanguageLcids()
{
    BookLanguageLcid = TableEntry(LanguageLcids, LanguageIndex(BookLanguage), QStringLiteral("1049")).toInt();
    SystemLcid = SystemDefaultLcid();
    return BookLanguageLcid;
}

void ReadInputLanguageSetting()
{
    // "auto" stays as the user picked it: taken over as "Russian", it would end the language
    // detection it asks for and be stored so at the next close. Its lookups give the Russian
    // defaults anyway.
    SetLanguageLcids();
}

int HtmlCharsetToCodePage(const QString &charsetName)
{
    if (charsetName == QLatin1String("windows-1251"))
        return 1251;
    if (charsetName == QLatin1String("windows-1252"))
        return 1252;
    if (charsetName == QLatin1String("windows-1250"))
        return 1250;
    if (charsetName == QLatin1String("utf-8"))
        return 65001;
    return -1;
}

QString CodePageToHtmlCharset(int codePage)
{
    switch (codePage) {
    case 1252:
        return QStringLiteral("windows-1252");
    case 1250:
        return QStringLiteral("windows-1250");
    case 65001:
        return QStringLiteral("utf-8");
    default:
        return QStringLiteral("windows-1251");
    }
}

int Fb2EncodingToCodePage(const QString &encodingName)
{
    if (encodingName == QLatin1String("windows-1251"))
        return 1251;
    if (encodingName == QLatin1String("windows-1252"))
        return 1252;
    return -1;
}

QString MakeMetaCharsetTag(bool force1251, bool utf8)
{
    const QString charset = utf8 ? QStringLiteral("utf-8")
        : force1251              ? QStringLiteral("windows-1251")
                                 : GetInputCharsetName();
    return MetaTag(charset);
}

QString MakeMetaCharsetTagFromView()
{
    DefaultHtmlCharset = ViewCharset();
    if (DefaultHtmlCharset.isEmpty())
        DefaultHtmlCharset = QStringLiteral("windows-1251");
    return MetaTag(DefaultHtmlCharset);
}

void SetTextEncodingFromView()
{
    const QString charset = ViewCharset();
    if (charset.isEmpty() || charset.startsWith(QLatin1String("utf-"), Qt::CaseInsensitive)) {
        DefaultTextEncoding = UnicodeTextCharsetName(ShownDocumentText ? ShownDocumentText() : QString());
        return;
    }
    DefaultTextEncoding = charset == QLatin1String("windows-1252") ? QStringLiteral("Win1252")
        : charset == QLatin1String("windows-1250")                 ? QStringLiteral("Win1250")
                                                                   : QStringLiteral("Win1251");
}

void ConvertHtmlToUtf8ByMeta(QString &html)
{
    // The meta tag that declares the charset, whichever order its attributes
    // stand in: a page written elsewhere is no less in its charset, and read as
    // windows-1251 its UTF-8 or CP866 letters would lose their byte 160 below.
    int position = 0;
    int endPosition = -1;
    QString metaTag;
    QString charset;
    QString unused;
    for (int from = 0;; from = endPosition) {
        position = from;
        GetElementContent(html, QStringLiteral("<meta"), QStringLiteral(">"), position, endPosition, metaTag, unused,
                          false, false, false, false, false);
        if (position < 0 || endPosition <= position)
            break;
        charset = GetAttributeValue(metaTag, QStringLiteral("charset"), false).toLower();
        if (!charset.isEmpty())
            break;
    }
    // A page that names no charset yet reads as UTF-8 is UTF-8: its byte 160
    // continues a letter ("Р" is D0 A0, "à" C3 A0) and is no space of its own.
    if (charset == QLatin1String("utf-8") || (charset.isEmpty() && ReadsAsUtf8(html)))
        return;
    // A charset the program cannot convert stays declared: relabelled, its letters would read as UTF-8.
    const int codePage = charset.isEmpty() ? -1 : CodePageFromCharsetName(charset);
    if (!charset.isEmpty() && codePage < 0)
        return;

    // Only the declared name inside the meta tag changes, in whatever case it is
    // written; the same word elsewhere in the book stays.
    if (!charset.isEmpty() && endPosition > position) {
        const qsizetype key = metaTag.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        const qsizetype name = key < 0 ? -1 : metaTag.indexOf(charset, key, Qt::CaseInsensitive);
        if (name >= 0) {
            metaTag.replace(name, charset.size(), QStringLiteral("utf-8"));
            html.replace(position, endPosition - position, metaTag);
        }
    }
    // Byte 160 is a no-break space only where the code page says so: in CP866 it is a letter.
    const int nbspCodePage = codePage < 0 ? SystemCodePage : codePage;
    if (DecodeBytes(QByteArray(1, '\xA0'), nbspCodePage) == QString(QChar(0xA0)))
        html.replace(ByteTextChar(160), QLatin1String("&nbsp;"));
    if (codePage > 0)
        ConvertCodePageToUtf8(html, codePage);
}

QString DetectTextLanguage(QString &textOrPath, bool isFile, bool useSetting, bool force)
{
    const bool automatic = BookLanguage.toLower() == QLatin1String("auto");
    if (useSetting)
        return automatic ? QStringLiteral("English") : BookLanguage;
    if (!force && !automatic)
        return BookLanguage;

    const QString text = isFile ? ReadWholeFile(textOrPath) : textOrPath;
    QString result = QStringLiteral("English");
    if (text.size() < 10)
        return result;

    QString sample = text.left(10000);
    RemoveEnclosedText(sample, QStringLiteral("<HEAD"), QStringLiteral("</HEAD>"), false);
    RemoveEnclosedText(sample, QStringLiteral("<STYLE"), QStringLiteral("</STYLE>"), false);
    sample = RegExpReplace(sample, QStringLiteral("<[^>]*>"), QString(), false);
    sample = RegExpReplace(sample, QStringLiteral("&[^;]{0,8};"), QString(), false);
    const qsizetype n = sample.size();

    if (DefaultTextEncoding == QLatin1String("Win1251")) {
        if (n > 0) // an empty sample cannot be examined: it stays "English"
            result = double(CountByte(sample, 97)) / double(n) > 0.01 ? QStringLiteral("English")
                                                                      : QStringLiteral("Russian");
    } else if (DefaultTextEncoding == QLatin1String("Win1252")) {
        if (AnyFrequent(sample, {241, 209}))
            return QStringLiteral("Spanish");
        if (AnyFrequent(sample, {228, 246, 252, 223, 196, 214, 220}))
            return QStringLiteral("German");
        if (AnyFrequent(sample, {224, 225, 226, 232, 233, 234, 236, 237, 238, 242, 243, 244, 249,
                                 250, 251, 192, 193, 194, 200, 201, 202, 204, 205, 206, 219}))
            return QStringLiteral("French");
    } else if (DefaultTextEncoding == QLatin1String("Win1250")) {
        if (AnyFrequent(sample, {156, 185}))
            return QStringLiteral("Polish");
        if (AnyFrequent(sample, {225, 233}))
            return QStringLiteral("Czech");
    }
    SetLanguageLcids();
    return result;
}

QString GuessFileCharset(const QString &path)
{
    const QString defaultName = QStringLiteral("Win1251");
    if (!FileExists(path) || QFileInfo(path).size() < 10)
        return defaultName;
    InputFileText = ReadWholeFile(path);
    const TextCharset charset = DetectTextCharset(InputFileText);
    switch (charset.codePage) {
    case CodePageUtf8:
        return QStringLiteral("UTF-8");
    case CodePageUtf16LE:
        return QStringLiteral("UTF-16LE");
    case CodePageUtf16BE:
        return QStringLiteral("UTF-16BE");
    default:
        return charset.name;
    }
}

QString UpperCaseText(const QString &text)
{
    return text.toUpper();
}

QString LowerCaseText(const QString &text)
{
    return text.toLower();
}

QString ToProperCase(QString &text, const QString &wordList)
{
    QString words = wordList;
    if (words.isEmpty()) {
        words = TrimAsciiBlanks(RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), false));
        words = TrimAsciiBlanks(words.remove(QLatin1String("&nbsp;")));
    }
    QSet<QString> done;
    for (const QString &raw : words.split(u' ')) {
        const QString word = TrimAsciiBlanks(raw);
        if (word.isEmpty() || done.contains(word))
            continue;
        done.insert(word);
        const QString proper = word.left(1).toUpper() + word.mid(1).toLower();
        // Whole words only: an occurrence glued to a letter or digit is part of another word.
        qsizetype from = 0;
        for (qsizetype at; (at = text.indexOf(word, from)) >= 0;) {
            const qsizetype end = at + word.size();
            const bool startsWord = at == 0 || !text.at(at - 1).isLetterOrNumber();
            const bool endsWord = end >= text.size() || !text.at(end).isLetterOrNumber();
            if (startsWord && endsWord)
                text.replace(at, word.size(), proper);
            from = end;
        }
    }
    return text;
}
