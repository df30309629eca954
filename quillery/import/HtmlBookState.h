// State that the stages of the HTML-to-book converter share during one
// conversion. The converter resets all of it at its start, so nothing of one
// book decides anything in the next.
#pragma once

#include "quillery/import/HtmlBookPageHead.h"

#include <QString>
#include <QStringList>

struct HtmlBookState
{
    // Entries 0..titleMarkCount are texts searched in a paragraph's start tag;
    // later entries are class names compared with its class.
    QStringList titleMarks;
    int titleMarkCount = 0;
    QStringList boldSpanClasses; // from index 1
    QStringList italicSpanClasses; // from index 1
    QString docAuthor; // the document's recorded author, when it stands near the start of the body
    QString docTitle;
    PageHeadFacts page; // what the page's own markup tells of the book's head
    bool authorFound = false;
    bool titleFound = false;
    bool lastWasSubtitle = false;
    int anchorCounter = 0;
    QString contentsHtml;
    qint32 pictureCounter = 0;
    // Where the book's pictures are taken from, with their subfolders: the
    // folder of the page being converted and that of the word processor's page.
    QStringList pictureFolders;
    // The extension of the book's source: the parts of a lit book keep their
    // own links, names and line breaks.
    QString sourceExt;
    bool LitSource() const { return sourceExt == QLatin1String("lit"); }
    bool WebPageSource() const
    {
        return sourceExt == QLatin1String("htm") || sourceExt == QLatin1String("html")
            || sourceExt == QLatin1String("shtml");
    }
    // A web page, or the pages of a Rocket eBook: its first top-level heading
    // and its title name the book.
    bool PageSource() const { return WebPageSource() || sourceExt == QLatin1String("rb"); }
};

// The state of the conversion under way.
HtmlBookState &CurrentHtmlBook();
void ResetHtmlBookState();

// Marks of the converter inside its working text.
constexpr char16_t MarkOpen = 1; // "<" of markup the converter builds
constexpr char16_t MarkClose = 2; // ">" of it
constexpr char16_t MarkCandidateStart = 3; // a paragraph candidate for the second pass
constexpr char16_t MarkCandidateEnd = 4;
constexpr char16_t MarkPreformattedBlank = 5; // a blank of a preformatted line, kept as written
constexpr char16_t MarkBoldStart = 20;
constexpr char16_t MarkBoldEnd = 21;
constexpr char16_t MarkItalicStart = 22;
constexpr char16_t MarkItalicEnd = 23;
constexpr char16_t MarkPreformattedLine = 24; // a line of a preformatted block: text, never a heading
constexpr char16_t MarkLineBreak = 25;

// Markup written with the bracket marks: "<X>" as 1 X 2.
QString Marked(const QString &tag);
// The UTF-8 bytes (as byte text) of the Windows-1251 character `code`.
QString Utf8Of(int code);
// Whether the UTF-8 byte text holds (or, `atStart`, begins with) one of the
// keywords, compared as letters without regard to case, so that "БИБЛИОТЕКА"
// finds "библиотека" although their UTF-8 bytes differ in more than case.
bool ContainsKeyword(const QString &utf8Text, const QStringList &keywords, bool atStart = false);
