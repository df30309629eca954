#pragma once

// The pieces of an HTML page in the order the HTML tokenizer splits it, for
// passes that look at a page's source before (or instead of) the parser: a
// "<!--" inside an attribute value or inside a script opens no comment, a
// comment holding ">" ends at its own end, and a script ends where the
// parser ends it. The reader follows the tokenizer's states, not the tree
// builder's, so by itself it reads the content of script, style, title,
// textarea, xmp, iframe, noembed, noframes and plaintext as raw text wherever
// they stand. A pass that follows the parser's tree tells the reader where
// the parser does so (not inside svg or math, where these are ordinary
// elements, nor inside a select, which ignores most of them) and where the
// parser's current element is svg's or math's (there "<![CDATA[" starts
// character data).
//
// One departure, so that no page loses its text to a tag: an element whose
// content never ends (the page ends before its end tag) gets no raw text.
// The parser would take the rest of the page into it; the reader reads on
// after its start tag, whose `ends` is false, as markup, and the passes that
// prepare a page for the parser leave that start tag out.

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace HtmlSource {

enum class PieceKind {
    Text, // character data, references decoded by the parser
    StartTag,
    EndTag,
    Comment, // "<!--" through "-->" or "--!>" ("<!-->" and "<!--->" are whole comments)
    Declaration, // any other "<!" through ">": "<!DOCTYPE ...>", "<![CDATA[...>", "<![if !IE]>"
    Bogus, // "<?" through ">", "</" not followed by a letter through ">": comments to the parser
    RawText, // content of script, style, xmp, iframe, noembed, noframes and plaintext: no references
    EscapableRawText, // content of title and textarea: references decoded, no markup
    CharacterData, // "<![CDATA[" through "]]>" inside svg or math: text, no references
};

// Who says where raw text begins: the reader, after every start tag of a raw
// text element, or the caller, through Reader::openRawText.
enum class RawTextStarts { ByName, WhenOpened };

struct Piece
{
    PieceKind kind = PieceKind::Text;
    qsizetype start = 0;
    qsizetype stop = 0; // one past its last character
    QString name; // tags, raw text: the element's name in ASCII lower case
    bool selfClosing = false; // a tag that ends in "/>"
    struct Attribute
    {
        qsizetype nameStart = 0;
        qsizetype nameStop = 0;
        qsizetype valueStart = 0; // inside its quotes, if any; at nameStop when it has no value
        qsizetype valueStop = 0;
        qsizetype stop = 0; // where the attribute ends (past its closing quote)
    };
    std::vector<Attribute> attributes; // tags: as written, references not decoded
    // False when the page ends first: inside a comment, declaration or tag (the
    // parser drops a tag cut so), or, for the start tag of a raw text element
    // (the tag itself whole), before the element's end tag.
    bool ends = true;
};

class Reader
{
public:
    explicit Reader(QStringView html, RawTextStarts rawTextStarts = RawTextStarts::ByName);

    // The next piece from where the last one stopped; false at the end of the page.
    bool next(Piece &piece);

    // The parser reads the content of the element whose start tag `tag` is
    // (the piece just read, whole, of a raw text element) as raw text: the
    // next piece is that content. `tag.ends` turns false when the page ends
    // before the element's end tag; its content is then read as markup.
    void openRawText(Piece &tag);

    // Whether the parser's current element is an svg or math element.
    void setForeignContent(bool foreign);

    // Reads on from `at` in the page's text, as after a piece that stops there.
    void seek(qsizetype at);

    // The first ">" at or after `from`, or -1.
    qsizetype nextTagClose(qsizetype from);

private:
    // Where the last search for a mark found it: at `at` (-1: nowhere) searching from `from`.
    struct Memo
    {
        qsizetype from = -1;
        qsizetype at = -1;
    };

    qsizetype nextOf(Memo &memo, QStringView mark, qsizetype from);
    qsizetype commentEnd(qsizetype lt);
    void readTag(Piece &piece, qsizetype nameStart);
    qsizetype appropriateEndTag(int element, qsizetype from);
    qsizetype scriptEnd(qsizetype from);
    qsizetype rawTextEnd(int element, qsizetype from);

    QStringView html_;
    RawTextStarts rawTextStarts_;
    bool foreign_ = false;
    qsizetype at_ = 0;
    int pendingElement_ = -1; // the raw text element whose content comes next
    qsizetype pendingEnd_ = -1; // where that content ends
    Memo commentClose_;
    Memo bangCommentClose_;
    Memo tagClose_;
    std::vector<Memo> endTags_; // the first end tag of each raw text element
    qsizetype scriptWork_ = 0; // characters the script reader has gone through
};

// Whether the content of element `name` (ASCII lower case) is raw text, read
// without markup up to its own end tag (or, for plaintext, to the page's end),
// where the parser makes an HTML element of it.
bool IsRawTextElement(QStringView name);

// The value of the tag's first attribute named `name` (ASCII lower case) as
// written, references not decoded; none when it has none.
std::optional<QString> AttributeValue(QStringView html, const Piece &tag, QStringView name);

} // namespace HtmlSource
