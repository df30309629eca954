// Every file Quillery writes for itself gives back every character it was
// given, and still reads the files older versions wrote in the system code page.
#include "SettingsFixture.h"
#include "platform/codepage/OwnText.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/BookOrganizing.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwPickLists.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/TextConstants.h"
#include "quillery/options/KeywordList.h"
#include "quillery/readerwin/FontListFile.h"
#include "quillery/spell/CustomDictionary.h"

#include <QFile>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <functional>

namespace {

// Letters of many scripts together: no single-byte code page holds them all.
const QString EveryScript = QStringLiteral("café łódź Straße Ελληνικά 日本語 Кириллица");
// What older versions wrote: "Книга №1" in Windows-1251.
const QString OlderText = QStringLiteral("Книга №1");
// The older fixtures below are all built from these bytes, so a single expected string, OlderText,
// checks every file kind.
const QByteArray OlderBytes("\xCA\xED\xE8\xE3\xE0 \xB9\x31", 8);

// One row per kind of file. `write` reports success, and `read` gives back the single value this
// row checks.
struct OwnFile
{
    const char *kind;
    QString path;
    std::function<bool(const QString &value)> write;
    std::function<QString()> read;
    QByteArray older; // a whole file as an older version wrote it, holding OlderText; empty: none to check
};

class OwnFilesTest : public SettingsFixture
{
protected:
    // Line ends are written as "\r\n" for the whole fixture, the same line ends the older fixtures
    // use.
    ScopedChange<QString> lineEnd {CrLf, QStringLiteral("\r\n")};

    QString File(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Truncate makes the older bytes replace whatever an earlier row left at the same path. The
    // ASSERT only leaves this helper.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // This is passed as the callback RestoreSettingsFile reports unreadable text through, so any
    // call to it fails the test with that text.
    static void Unreadable(const QString &text, const QString &) { ADD_FAILURE() << text.toStdString(); }

    // The settings file with `value` in a recent book's working file and font, and in a folder setting.
    OwnFile SettingsRow(const char *kind, const std::function<QString()> &read)
    {
        return {kind, SettingsFile,
                [](const QString &value) {
                    RestoreSettingsFile(nullptr, false, Unreadable); // a copy that read the settings may write them
                    // The same value goes into all three settings, and each settings row reads
                    // back one of them.
                    RecentHtml0Files = {value};
                    RecentViewFontFaces = {value};
                    LastOpenFolder = value;
                    return SaveSettingsFile(nullptr);
                },
                [read] {
                    // The settings are restored from the file before each read, so the value comes
                    // from disk and not from the globals just set.
                    RestoreSettingsFile(nullptr, false, Unreadable);
                    return read();
                },
                {}};
    }

    // A Leafwright book file with `value` in its author, title and genre; reads field `index`.
    OwnFile LwHeaderRow(const char *kind, int index)
    {
        const QString path = File("book.html0");
        // An older header holds OlderBytes in its first three fields, in the order the reader's
        // indexes 0, 1 and 2 expect; the remaining fields are filled so the header is complete.
        const QByteArray older = QByteArray("<!lwfile 0\x03") + OlderBytes + "\x04\x03" + OlderBytes + "\x04\x03" + OlderBytes
            + "\x04\x03\x04\x03not rated\x04\x03    \x04\x03\x04><P>body";
        return {kind, path,
                [path](const QString &value) {
                    LwHeaderFields fields;
                    fields.author = fields.title = fields.genre = value;
                    return WriteLwCompressedFile(fields, "<P>body", path, {});
                },
                [path, index] {
                    const QString text = ReadWholeFile(path);
                    // Only the header part of the file is parsed. value(index) gives an empty
                    // string when the field is missing, so a short header fails the comparison
                    // instead of crashing.
                    return ReadLwHeaderFields(text.left(LwHeaderLength(text))).value(index);
                },
                older};
    }

    std::vector<OwnFile> Rows()
    {
        // The file paths are set before any row is built, since the rows and the copies made next
        // use them.
        ProgramPathValues &paths = programPaths.values();
        paths.SpecialWordsFile = File("SpecialWords.dat");
        paths.CustomDictionaryFile = File("CustomDictionary.dat");
        paths.BookOrganizerLogFile = File("LwBookOrganizer.log");
        const QString genres = File("LwGenres.dat");
        const QString log = BookOrganizerLogFile;
        const QString dictionary = CustomDictionaryFile;
        const QString folder = dir.path();
        const QByteArray olderLine = OlderBytes + "\r\n";
        return {
            SettingsRow("settings: recent book's working file", [] { return RecentHtml0Files.value(0); }),
            SettingsRow("settings: recent book's font", [] { return RecentViewFontFaces.value(0); }),
            SettingsRow("settings: folder", [] { return LastOpenFolder; }),
            {"title keywords", SpecialWordsFile,
             [](const QString &value) {
                 QListWidget list;
                 list.addItems({QStringLiteral("Chapter"), value});
                 return SaveKeywordList(&list);
             },
             [] {
                 ReadListFile(SpecialWordsFile);
                 // The older fixture has the same shape as the written list, with "Chapter" on the
                 // line before the value.
                 return SpecialWords.value(2);
             },
             "Chapter\r\n" + olderLine},
            {"custom dictionary", dictionary,
             [dictionary](const QString &value) { return CustomDictionary(dictionary).save({value}); },
             [dictionary] {
                 CustomDictionary words(dictionary);
                 words.load();
                 return words.words().value(0);
             },
             olderLine},
            {"genre pick list", genres, [genres](const QString &value) { return SavePickList(genres, {value}); },
             [genres] { return LoadPickList(genres).value(0); }, olderLine},
            {"font list", folder + QLatin1Char('/') + UserFontListName,
             [folder](const QString &value) {
                 return WriteFontList(folder + QLatin1Char('/') + UserFontListName, {value});
             },
             [folder] { return LoadFontList(folder, false).value(0); }, olderLine},
            {"organizer log", log, [log](const QString &value) { return AppendOrganizerLogEntry(log, value); },
             [log] {
                 QString text;
                 // The log is appended to, so the newest entry is its last non-empty line. This
                 // includes after the older line written first.
                 static_cast<void>(ReadOwnTextFile(log, text));
                 const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                 return lines.value(lines.size() - 1);
             },
             olderLine},
            LwHeaderRow("book file header: author", 0),
            LwHeaderRow("book file header: title", 1),
            LwHeaderRow("book file header: genre", 2),
        };
    }
};

} // namespace

TEST_F(OwnFilesTest, EveryOwnFileGivesBackEveryCharacterAndReadsOlderFiles)
{
    for (const OwnFile &file : Rows()) {
        SCOPED_TRACE(file.kind);
        // Each row starts with no file, so nothing left by a row sharing the path can answer for
        // this one.
        QFile::remove(file.path);
        if (!file.older.isEmpty()) {
            WriteBytes(file.path, file.older);
            EXPECT_EQ(file.read(), OlderText);
        }
        // Written over (or, for the log, after) what an older version left.
        for (const QString &value : {EveryScript, OlderText}) {
            ASSERT_TRUE(file.write(value));
            EXPECT_EQ(file.read(), value);
        }
    }
}

TEST_F(OwnFilesTest, TheOrganizerFilesABookUnderItsGenreInAnyScript)
{
    const QString book = dir.filePath("in/book.html0");
    QDir().mkpath(dir.filePath("in"));
    LwHeaderFields fields;
    fields.genre = QStringLiteral("Ελληνικά");
    ASSERT_TRUE(WriteLwCompressedFile(fields, "<P>body", book, {}));
    const FilingResult filed = OrganizeLwFile(book, dir.filePath("library"), false);
    EXPECT_EQ(filed.outcome, FilingOutcome::Filed);
    // The book is filed under its genre lowercased: "Ελληνικά" becomes the folder "ελληνικά" under
    // library.
    EXPECT_EQ(filed.target, dir.filePath(QStringLiteral("library/ελληνικά/book.html0")));
}
