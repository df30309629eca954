// The pages and the element finder of the book info window: the information
// page (UTF-8), the two statistics pages (Windows-1251) and the list of the
// book's elements of the kinds asked for, each with its page.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

class HtmlDocument;

// What the information page shows, in wide text.
struct BookInfoValues
{
    QString title;
    QString author;
    QString language; // an English language name, or empty
    QString inputPath;
    QString inputExt;
    qint64 inputLength = 0;
    QDateTime inputModified;
    QString loadedPath;
    QString loadedExt;
    QString loadedLength; // bytes, as decimal text
    QString reformatInfo; // the text importer's note; empty when it did not run
    double importMilliseconds = 0;
    int findEpigraphs = 0;
    int findVerses = 0;
};
// The page as UTF-8 byte text, ready to be written as it stands. Paths, title
// and author are escaped, so a "<" in a file name stays text.
QString MakeBookInfoPage(const BookInfoValues &values, bool russian);

// The symbol statistics of the book's text and the element statistics of the
// document, each a page in Windows-1251 byte text.
QString MakeSymbolStatisticsPage(const QString &bookText, bool russian);
QString MakeBookStatisticsPage(const HtmlDocument &document, bool russian);
// The empty pale-yellow page the statistics pane starts with (UTF-8 byte text).
QString EmptyStatisticsPage();

// The kinds of the finder, in the order they are searched.
enum class FoundKind { Headers, Titles, Subtitles, Epigraphs, Verses, TextAuthors, Pictures, Italic, Bold };
inline constexpr int FoundKindCount = 9;
using FoundKinds = std::array<bool, FoundKindCount>;

struct FoundElement
{
    HtmlElement element;
    QString name; // kind label and number: "Header 1"
    QString page; // page number as text; empty when no page height is known
};
// Every element of the kinds asked for, kind by kind and in document order
// within a kind; the page of an element is offsetTop / pageHeight + 1.
std::vector<FoundElement> FindBookElements(const HtmlDocument &document, const FoundKinds &kinds, double pageHeight);
