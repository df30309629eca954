#pragma once

// Long runs of plain letters pass the HTML parser as short marks. gumbo walks
// every character of a page through its tokenizer and tree builder, some 40 ns
// each: a book of one 34 MB word spent over a second there alone. A run is
// 1,024 or more letters in a row with nothing else between them: lower-case
// ASCII letters, digits, and the characters of the Basic Multilingual Plane
// from U+00A0 on but surrogates, private use and noncharacters. Prose written
// with spaces never holds one (an ASCII blank, capital or punctuation mark ends
// a run); a paragraph of Chinese or Japanese of that length does, its
// punctuation being outside ASCII, and so do lines of one repeated letter. The letters
// of such a run are alike to every state of both: lower-case ASCII letters,
// digits and two- and three-byte characters outside private use are "anything
// else" wherever they stand (text, names, values, comments); names are only
// lower-cased, which leaves them as they are. What differs by letter is kept:
// the first letters of a run stay as they stand, for the keywords the
// tokenizer looks ahead for (DOCTYPE, PUBLIC, [CDATA[), and a run that a
// character reference could reach into (after "&", "#" or an upper-case
// letter) is left whole. Equal runs get equal marks, so names the parser
// compares (an end tag with its start, a repeated attribute) compare alike.
// The converted tree holds the whole text again, decoded straight from the page.

#include <QByteArray>
#include <QString>

#include <vector>

namespace HtmlParser {

// On in the program. Off, every page passes the parser whole: the tests parse
// pages both ways and require the same tree.
extern bool ShortenLongRuns;

class LongRuns
{
public:
    // The page to parse, each long run cut to its first letters and a mark;
    // `page` itself when it holds no long run. `page` must stay alive and
    // unchanged while text is expanded.
    QByteArray shorten(const QByteArray &page);

    // Text the parser gave back, decoded, with each mark replaced by the rest of its run.
    QString decode(const char *utf8, qsizetype size) const;

    // The private-use character marks are made of, 0 when the page held no long run.
    char16_t markCharacter() const { return markCode; }

private:
    bool marks(const char *utf8, qsizetype size) const;
    QString expand(const char *utf8, qsizetype size) const;

    struct Run
    {
        qsizetype offset; // of the part the mark stands for, in the page
        qsizetype size;
        qsizetype utf16Size;
    };
    const char *page = nullptr;
    std::vector<Run> runs; // distinct runs, by mark number
    char16_t markCode = 0;
    QByteArray mark; // the private-use character that opens and closes a mark, in UTF-8
};

} // namespace HtmlParser
