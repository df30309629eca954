/*
 * Measures the browser's zoom by having WBzoom load a freshly written empty page. The page's
 * completion handler, ZoomTestPageComplete, keeps the level it finds and then resets the browser
 * to 0, and SetBrowserZoom later puts the kept level back. Each browser call is skipped while
 * WBzoom is null. The same file also reads the special-words list into SpecialWords.
 */
#include "quillery/core/BrowserZoom.h"

#include "platform/codepage/OwnText.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/ViewScrollState.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

QString zoomTestPage()
{
    return ProgramFolder + "/IEzoomTest.htm";
}

// Removes only space characters from the two ends; tabs stay part of the word.
QString trimBlanks(const QString &line)
{
    qsizetype start = 0, end = line.size();
    while (start < end && line.at(start) == ' ')
        ++start;
    while (end > start && line.at(end - 1) == ' ')
        --end;
    return line.mid(start, end - start);
}

} // namespace

void TestIeZoom()
{
    IeZoomLevel = 1;
    if (WBzoom)
        WBzoom->SetLeftTwips(-20 * TwipsPerPixelX);
    FileOperation(FoDeleteFiles, zoomTestPage());
    // Without the page the zoom test never completes and the level stays 1.
    if (WriteWholeFile(zoomTestPage(), "<HTML><BODY></BODY></HTML>") && WBzoom)
        WBzoom->Navigate(QUrl::fromLocalFile(zoomTestPage()).toString());
}

void ZoomTestPageComplete()
{
    if (!WBzoom)
        return;
    IeZoomLevel = WBzoom->ZoomLevel();
    WBzoom->SetZoomLevel(0);
}

void SetBrowserZoom()
{
    if (!WBzoom)
        return;
    // Passing through a different level first makes the second call a real change. A kept level of
    // 2 goes 0 then 2, and a kept level of 0 goes 1 then 0.
    WBzoom->SetZoomLevel(IeZoomLevel > 0 ? 0 : 1);
    WBzoom->SetZoomLevel(IeZoomLevel);
}

void ReadListFile(const QString &path)
{
    SpecialWordsLoaded = false;
    // Reset on every call, so a missing or short file leaves exactly two empty entries and
    // SpecialWordsLoaded false.
    SpecialWords = QStringList {QString(), QString()};
    if (!FileExists(path) || QFileInfo(path).size() < 5)
        return;
    // Lines end in CR LF or CR; a lone LF (a file edited here) ends one too.
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    QString text;
    static_cast<void>(ReadOwnTextFile(path, text)); // an unreadable file gives no words
    const QStringList lines = text.split(lineEnd);
    int next = 1;
    for (const QString &line : lines) {
        const QString word = trimBlanks(line);
        if (word.size() < 2)
            continue;
        SpecialWordsLoaded = true;
        // Words overwrite index 1 and are appended after it. The lines "ab", "c" and " cd " give
        // "", "ab", "cd", because "c" is under two characters and is skipped.
        if (next < SpecialWords.size())
            SpecialWords[next] = word;
        else
            SpecialWords << word;
        ++next;
    }
}
