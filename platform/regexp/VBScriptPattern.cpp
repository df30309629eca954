#include "platform/regexp/VBScriptPattern.h"

#include <algorithm>

namespace {

// VBScript's "." is any character but "\n"; PCRE's also leaves out other line
// ends depending on how it was built, so spell it out.
const QString AnyButNewline = QStringLiteral("[^\\n]");

// VBScript's line anchors with MultiLine: a line starts after "\r" or "\n" and
// ends before either (ECMAScript's line terminators), so a line of "\r\n" text
// ends before its "\r". PCRE's own multi-line anchors know only one convention.
const QString LineStart = QStringLiteral("(?<![^\\r\\n])");
const QString LineEnd = QStringLiteral("(?![^\\r\\n])");
// Without MultiLine, "$" is the very end of the text (PCRE's "$" would also
// match before a final "\n").
const QString TextEnd = QStringLiteral("\\z");

// Loops over "any character" written as a group. PCRE runs each iteration of a
// group as a backtracking frame, so on a long text the JIT stack runs out and the
// match is silently lost. Each is replaced by a single-character repeat that
// tries the same lengths in the same order and leaves the same captures.
struct LoopIdiom
{
    QString vbscript;
    QString pcre;
};

const LoopIdiom LoopIdioms[] = {
    // The block-cutting loop: shortest stretch first; its group ends up holding the
    // final empty iteration, hence the empty group.
    {QStringLiteral("(.*?|\\n)*"), QStringLiteral("[\\s\\S]*?()")},
    {QStringLiteral("(?:.*?|\\n)*"), QStringLiteral("[\\s\\S]*?")},
    // One character per iteration; the group holds the last character, if any.
    {QStringLiteral("(.|\\n)*?"), QStringLiteral("(?:[\\s\\S]*?([\\s\\S]))??")},
    {QStringLiteral("(.|\\n)*"), QStringLiteral("(?:[\\s\\S]*([\\s\\S]))?")},
    {QStringLiteral("(?:.|\\n)*?"), QStringLiteral("[\\s\\S]*?")},
    {QStringLiteral("(?:.|\\n)*"), QStringLiteral("[\\s\\S]*")},
};

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The loop idiom that starts at `i`, if any.
const LoopIdiom *loopIdiomAt(const QString &pattern, qsizetype i)
{
    for (const LoopIdiom &idiom : LoopIdioms) {
        if (!QStringView(pattern).mid(i).startsWith(idiom.vbscript))
            continue;
        const qsizetype next = i + idiom.vbscript.size();
        const QChar after = next < pattern.size() ? pattern.at(next) : QChar();
        if (QStringView(u"*+?{").contains(after))
            continue; // a lazy or possessive form, or a quantifier on top, is not this idiom
        return &idiom;
    }
    return nullptr;
}

// Copies the escape at `i` (a backslash) to `out`; returns the index after it.
qsizetype translateEscape(const QString &pattern, qsizetype i, QString &out)
{
    if (i + 1 >= pattern.size()) {
        out += u'\\'; // let the engine reject the trailing backslash
        return i + 1;
    }
    const QChar c = pattern.at(i + 1);
    if (c == u'u') {
        const QStringView digits = QStringView(pattern).mid(i + 2, 4);
        if (digits.size() == 4 && std::all_of(digits.begin(), digits.end(), isHexDigit)) {
            out += QStringLiteral("\\x{");
            out += digits;
            out += u'}';
            return i + 6;
        }
        out += u'u'; // VBScript reads a "\u" without four hex digits as "u"
        return i + 2;
    }
    out += u'\\';
    out += c;
    return i + 2;
}

} // namespace

QString TranslateVBScriptPattern(const QString &pattern, bool multiLine)
{
    QString out;
    out.reserve(pattern.size() + 16);
    bool inClass = false;
    qsizetype classStart = -1; // index just after "[" or "[^": a "]" there is literal
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'\\') {
            i = translateEscape(pattern, i, out);
            continue;
        }
        if (inClass) {
            out += c;
            if (c == u'^' && i == classStart && pattern.at(i - 1) == u'[')
                classStart = i + 1;
            else if (c == u']' && i != classStart)
                inClass = false;
            ++i;
            continue;
        }
        if (c == u'[') {
            inClass = true;
            classStart = i + 1;
            out += c;
        } else if (c == u'(') {
            if (const LoopIdiom *idiom = loopIdiomAt(pattern, i)) {
                out += idiom->pcre;
                i += idiom->vbscript.size();
                continue;
            }
            out += c;
        } else if (c == u'.') {
            out += AnyButNewline;
        } else if (c == u'^') {
            out += multiLine ? LineStart : QStringLiteral("^");
        } else if (c == u'$') {
            out += multiLine ? LineEnd : TextEnd;
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}
