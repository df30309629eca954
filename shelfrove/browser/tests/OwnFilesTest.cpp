// Every file Shelfrove writes for itself gives back every character it was given, and a text the system code
// page holds is still written as older versions wrote it, so their files read as before.
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "shelfrove/browser/BrowserSettings.h"
#include "shelfrove/browser/LinkListFiles.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace Shelfrove;

namespace {

// One file the program writes for itself: how to store a value in it and how a fresh start reads
// that value back.
struct OwnFile
{
    const char *what;
    const char *file;
    std::function<void(const QString &)> write; // writes the value into the file
    std::function<QString()> read; // the value as a fresh start reads it back
};

// The download list is read back as at a start: the arrays forgotten first.
QString RestoredDownloads(const std::function<QString()> &field)
{
    // Shrinking the arrays first means the field sees only what RestoreDownloaderSettings read; a
    // failed read yields a marker that can never equal the expected text.
    RedimDownloadArrays(-1);
    return RestoreDownloaderSettings() ? field() : QStringLiteral("<not read>");
}

void SaveOneDownloadNamed(const QString &name)
{
    // Fills slot 2 with a name and with saved and partial paths built from the current DownOutPath
    // and partial folder, so the reader can check that both paths still end in the same name.
    RedimDownloadArrays(2);
    DownFileName[2] = name;
    DownSavedAs[2] = DownOutPath + "/" + name;
    DownTmpFile[2] = PartialDownloadsFolder() + "/" + name;
    DownStatus[2] = QStringLiteral("failed: user abort");
    DownListCount = 1;
    ASSERT_TRUE(SaveDownloaderSettings());
}

TEST(OwnFiles, EveryCharacterComesBackAndCodePageTextsAreWrittenAsBefore)
{
    QTemporaryDir folder;
    const ScopedProgramFolder programFolder(folder.path());
    DownloaderSettingsFile = folder.filePath("Tovrelay.ini");
    BrowserSettingsFile = folder.filePath("Shelfrove.ini");
    QWidget window;
    const QString libraries = folder.filePath("Libraries.dat"), search = folder.filePath("Search.dat");

    const OwnFile files[] = {
        {"download folder", "Tovrelay.ini",
         [](const QString &value) {
             // The read side strips these 7 characters again with mid(7), leaving only the written
             // value.
             DownOutPath = "/media/" + value; // a folder is read only as an absolute path
             SaveOneDownloadNamed("book.fb2");
         },
         [] { return RestoredDownloads([] { return DownOutPath.mid(7); }); }},
        {"download name, its partial and saved paths", "Tovrelay.ini",
         [](const QString &value) { SaveOneDownloadNamed(value); },
         [] {
             return RestoredDownloads([] {
                 // value(2) gives an empty string when the restored arrays have no slot 2, so a
                 // missing entry fails the comparison instead of reading out of range.
                 const QString name = DownFileName.value(2);
                 const bool pathsAgree = DownTmpFile.value(2) == PartialDownloadsFolder() + "/" + name
                                         && DownSavedAs.value(2) == DownOutPath + "/" + name;
                 return pathsAgree ? name : QStringLiteral("<paths differ>");
             });
         }},
        {"proxy user", "Tovrelay.ini",
         [](const QString &value) {
             DownProxyUser = value;
             SaveOneDownloadNamed("book.fb2");
         },
         [] { return RestoredDownloads([] { return DownProxyUser; }); }},
        {"recent page title", "Shelfrove.ini",
         [&](const QString &value) {
             RecentTitles = {value};
             RecentUrls = {QStringLiteral("http://lib.example/")};
             ASSERT_TRUE(SaveBrowserSettings(&window));
         },
         [] {
             // Cleared first so the title read back can only come from the file.
             RecentTitles.clear();
             RestoreBrowserSettings(nullptr);
             return RecentTitles.value(0);
         }},
        {"library name", "Libraries.dat",
         [&](const QString &value) {
             ASSERT_TRUE(SaveListFile(libraries, {value}, {"http://lib.example/"}, LinkListKind::Libraries));
         },
         [&] { return LoadListFile(libraries, LinkListKind::Libraries).LinkNames.value(0); }},
        {"search engine name", "Search.dat",
         [&](const QString &value) {
             ASSERT_TRUE(SaveListFile(search, {value}, {"http://find.example/"}, LinkListKind::SearchEngines));
         },
         [&] { return LoadListFile(search, LinkListKind::SearchEngines).LinkNames.value(0); }},
    };
    // Characters from several scripts that no single code page holds together, so they come back
    // only if nothing is lost on the way.
    const QString everyScript = QStringLiteral("café łódź Straße Ελληνικά 書籍 Книги");
    const QString codePageText = QStringLiteral("Мои книги");
    // The exact bytes the file must contain for codePageText, as older versions wrote it.
    const QByteArray codePageBytes("\xCC\xEE\xE8 \xEA\xED\xE8\xE3\xE8");
    // Each file is written and read with the mixed text, then rewritten with the code-page text,
    // whose bytes are inspected before it is read back once more.
    for (const OwnFile &file : files) {
        SCOPED_TRACE(file.what);
        file.write(everyScript);
        EXPECT_EQ(file.read(), everyScript);
        file.write(codePageText);
        const QByteArray bytes = readBytes(folder.filePath(file.file));
        // On failure the file's bytes are printed in hex to show how the text was actually stored.
        EXPECT_TRUE(bytes.contains(codePageBytes)) << bytes.toHex(' ').constData();
        EXPECT_FALSE(bytes.contains("\xEF\xBB\xBF"));
        // Reading the code-page bytes back proves the text is still decoded correctly from the
        // older encoding.
        EXPECT_EQ(file.read(), codePageText);
    }
}

} // namespace
