/*
 * Expands the "uni(...)" and "chr(...)" notations and measures ranges. convertNotation wraps every
 * keyword-with-parentheses in NUL code units with a regular-expression replace, then splits at
 * them. Each piece that holds the keyword goes to notationPiece, which strips the keyword and ")"
 * and turns each comma-separated code into characters through codeCharacters and the notation's
 * own character function. GetRangeCharOffset gets a range's length by moving the ends of a copy
 * back to the document's start.
 */
#include "quillery/find/FindReplaceFunctions.h"

#include "quillery/find/VbNumber.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "platform/codepage/CodePage.h"
#include "platform/web/TextRange.h"

#include <optional>

namespace {

struct Notation
{
    // The keyword is removed case-sensitively, so a piece typed "UNI(65)" keeps "UNI(", its code
    // reads as 0 and the piece stays as typed.
    QLatin1StringView keyword; // lower case, with its "("
    // The characters of code `n`, or nullopt when the code counts as no number.
    std::optional<QString> (*character)(int n);
};

std::optional<QString> uniCharacter(int n)
{
    // Codes 128 to 191 go through the system code page rather than being taken as UTF-16 units.
    if (n >= 128 && n <= 191)
        return QString(ByteTextChar(n));
    // A negative code counts back from 65536, so -1 gives code unit 0xFFFF.
    if (n >= -32768 && n <= 65535)
        return QString(QChar(char16_t(n < 0 ? n + 65536 : n)));
    // An empty string rather than nullopt: a code out of range removes the notation instead of
    // leaving it as typed.
    return QString();
}

std::optional<QString> chrCharacter(int n)
{
    if (n >= 1 && n <= 255)
        return QString(ByteTextChar(n));
    return std::nullopt;
}

// The characters of a code text, or nullopt when it is not a usable code.
std::optional<QString> codeCharacters(const Notation &notation, const QString &codeText)
{
    int n = 0;
    // LeadingNumber reads non-numeric text as 0, so 0 counts as no code. A fraction rounds half to
    // even, so "65.5" gives 66 and "65.4" gives 65.
    if (!RoundToInt32(LeadingNumber(codeText), n) || n == 0)
        return std::nullopt;
    return notation.character(n);
}

QString notationPiece(const Notation &notation, const QString &piece)
{
    QString code = piece;
    code.remove(notation.keyword, Qt::CaseSensitive);
    code.remove(u')');
    code = TrimBlanks(code);
    // "uni()" and "uni( )" turn into nothing.
    if (code.isEmpty())
        return QString();
    if (!code.contains(u',')) {
        const std::optional<QString> characters = codeCharacters(notation, code);
        // With a single code, an unusable one keeps the whole piece, keyword included.
        return characters ? *characters : piece;
    }
    QString out;
    // Empty parts are skipped, and an unusable part stays as its own untrimmed text without the
    // keyword. "uni(65,x,66)" gives "AxB".
    for (const QString &part : code.split(u',')) {
        const QString trimmed = TrimBlanks(part);
        if (trimmed.isEmpty())
            continue;
        const std::optional<QString> characters = codeCharacters(notation, trimmed);
        out += characters ? *characters : part;
    }
    return out;
}

void convertNotation(QString &text, const Notation &notation)
{
    if (!text.contains(notation.keyword, Qt::CaseInsensitive))
        return;
    // The "(" is dropped from the stem because the pattern below writes the parentheses as \x28
    // and \x29, so they are not read as a group.
    const QString keywordStem = notation.keyword.chopped(1);
    RegExpStatus status = RegExpStatus::Done;
    // Each notation "stem(...)" without a nested ")" is wrapped in NUL on both sides, so the split
    // below gives pieces that lie alternately outside and inside notations.
    const QString marked = RegExpReplace(text, QStringLiteral("(") + keywordStem + QStringLiteral("\\x28[^\\x29]*\\x29)"),
                                         QChar(0) + QStringLiteral("$1") + QChar(0), false, false, nullptr, false, &status);
    // If the replace does not finish, the text is left unchanged.
    if (status != RegExpStatus::Done)
        return;
    QString out;
    for (const QString &piece : marked.split(QChar(0))) {
        if (piece.contains(notation.keyword, Qt::CaseInsensitive))
            out += notationPiece(notation, piece);
        else
            out += piece;
    }
    if (!out.isEmpty())
        text = out;
}

} // namespace

void ConvertUniNotation(QString &text)
{
    convertNotation(text, {QLatin1StringView("uni("), &uniCharacter});
}

void ConvertChrNotation(QString &text)
{
    convertNotation(text, {QLatin1StringView("chr("), &chrCharacter});
}

int GetRangeCharOffset(const TextRange &range)
{
    // A copy is moved so the caller's range is untouched. Each move goes back far enough to stop
    // at the document's start and returns the signed count it moved. For a range at 6 to 10, start
    // moves -6 and end moves -10, and -6 - (-10) = 4.
    TextRange probe = range.duplicate();
    const int start = probe.moveStart(QStringLiteral("character"), -1000000000);
    const int end = probe.moveEnd(QStringLiteral("character"), -1000000000);
    return start - end;
}
