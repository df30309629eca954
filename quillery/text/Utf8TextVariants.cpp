/*
 * Detects a text's language, tests for emptiness and tidies punctuation, all on UTF-8 byte text
 * where each byte of the encoding is its own character. Each non-ASCII literal is first brought
 * into that byte form through Utf8ByteText, so counts and replacements match the text as stored.
 * The functions keep no state of their own. The detector calls SetLanguageLcids on its English
 * fallback, and FixPunctuationSpacingUtf8 reads the CleanBookGarbageIn setting.
 */
#include "quillery/text/Utf8TextVariants.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <initializer_list>

namespace {

// Works on its own copy, so a literal can be passed straight in. The result is whatever
// ConvertStringToUtf8 leaves in that copy.
QString Utf8ByteText(QString text)
{
    ConvertStringToUtf8(text);
    return text;
}

// True when one of the letters occurs more than once.
bool AnyRepeated(const QString &sample, std::initializer_list<const char16_t *> letters)
{
    // Returns at the first letter found twice. A letter seen only once does not count, so a single
    // accented word is not enough to decide a language.
    for (const char16_t *letter : letters)
        if (CountOccurrences(sample, Utf8ByteText(QString::fromUtf16(letter)), true) > 1)
            return true;
    return false;
}

} // namespace

// The tests run in a fixed order and the first hit wins. A text that has ñ twice and also ä twice
// is therefore Spanish, not German.
QString DetectTextLanguageUtf8(QString &textOrPath, bool isFile)
{
    // Only the opening of the text is looked at, so only that is read of a file.
    constexpr int SampleSize = 10000;
    // With isFile, textOrPath is only read as a path and is not written to. At most SampleSize
    // characters are read from the file.
    const QString text = isFile ? ReadFileHead(textOrPath, SampleSize) : textOrPath;
    // A text of fewer than 10 characters, counted as bytes of its UTF-8 form, gives the empty
    // string and leaves the LCIDs unset.
    if (text.size() < 10)
        return {};
    // Cuts an in-memory text to the same 10,000 characters that a file read would give.
    QString sample = text.left(SampleSize);
    // Head and style blocks go first, then every tag and every entity with up to 8 characters
    // between & and ;. This keeps markup words from being counted as letters.
    RemoveEnclosedText(sample, QStringLiteral("<HEAD"), QStringLiteral("</HEAD>"), false);
    RemoveEnclosedText(sample, QStringLiteral("<STYLE"), QStringLiteral("</STYLE>"), false);
    sample = RegExpReplace(sample, QStringLiteral("<[^>]*>"), QString(), false);
    sample = RegExpReplace(sample, QStringLiteral("&[^;]{0,8};"), QString(), false);

    // The share is taken of the cleaned sample's length. In a 10,000-character sample, 150
    // Cyrillic а give 1.5 and mean Russian, while 100 give exactly 1 and do not. The isEmpty check
    // guards the division, since stripping tags can empty the sample.
    if (!sample.isEmpty() && CountOccurrences(sample, Utf8ByteText(u"а"_qs), true) * 100.0 / sample.size() > 1)
        return QStringLiteral("Russian");
    if (AnyRepeated(sample, {u"ñ", u"Ñ"}))
        return QStringLiteral("Spanish");
    if (AnyRepeated(sample, {u"ä", u"ö", u"ü", u"ß", u"Ä", u"Ö", u"Ü"}))
        return QStringLiteral("German");
    if (AnyRepeated(sample, {u"ê", u"â", u"ô", u"û"}))
        return QStringLiteral("French");
    if (AnyRepeated(sample, {u"ę", u"ż", u"ą"}))
        return QStringLiteral("Polish");
    if (AnyRepeated(sample, {u"á", u"é", u"ě"}))
        return QStringLiteral("Czech");
    // Only this fallback path calls SetLanguageLcids; the other returns skip it.
    SetLanguageLcids();
    return QStringLiteral("English");
}

// Empty input counts as empty straight away. Otherwise the no-break space bytes, and with
// removeNbspEntity every "&nbsp;", are removed from a copy. Any character left that is not a tab,
// blank, CR or LF then makes the text non-empty.
bool IsEmptyTextUtf8(const QString &text, bool removeNbspEntity, bool /*lineBreaks*/)
{
    if (text.isEmpty())
        return true;
    QString rest = text;
    rest.remove(Win1251Utf8Table.at(160));
    if (removeNbspEntity)
        rest.remove(QLatin1String("&nbsp;"));
    for (const QChar c : std::as_const(rest))
        if (c != u'\t' && c != u' ' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

// Collapsing blanks first matters because each replacement below is a single pass. Without it, "a
// ." (two blanks) only loses one blank and becomes "a .".
void FixPunctuationSpacingUtf8(QString &text, bool collapseBlanks, bool punctuationOnly)
{
    if (collapseBlanks)
        CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // Without punctuationOnly, the setting decides whether anything beyond blank collapsing
    // happens. With punctuationOnly, the bracket and punctuation pass always runs and the function
    // returns right after it.
    if (!punctuationOnly && !SwitchOn(CleanBookGarbageIn))
        return;
    static const char *const spacing[][2]
        = {{" .", "."}, {" ,", ","}, {" :", ":"}, {" ;", ";"}, {" !", "!"}, {" ?", "?"},
           {"( ", "("}, {" )", ")"}, {"[ ", "["}, {" ]", "]"}, {"{ ", "{"}, {" }", "}"}};
    // Exact-case passes through ReplaceEvery: a linear scan each, within the text's buffer.
    for (const auto &[from, to] : spacing)
        ReplaceEvery(text, QString::fromLatin1(from), QString::fromLatin1(to));
    if (punctuationOnly)
        return;

    // Three dots become the ellipsis first, so the passes below see an ellipsis and not dots. For
    // example, "Wait...." becomes "Wait" plus an ellipsis and a dot, and the ellipsis-plus-dot
    // pass then leaves just "Wait" and the ellipsis.
    const QString ellipsis = Win1251Utf8Table.at(133);
    ReplaceEvery(text, QStringLiteral("..."), ellipsis);
    CollapseRepeated(text, ellipsis, QString(), true);
    CollapseRepeated(text, QStringLiteral("\""), QString(), true);
    ReplaceEvery(text, u' ' + ellipsis, ellipsis);
    // One pass each, so a long run of dots keeps some of them.
    ReplaceEvery(text, ellipsis + u'.', ellipsis);
    ReplaceEvery(text, ellipsis + QLatin1String(".."), ellipsis);
    ReplaceEvery(text, u'.' + ellipsis, ellipsis);
    ReplaceEvery(text, QLatin1String("..") + ellipsis, ellipsis);

    // Blanks just inside the guillemets are removed before runs of either mark are collapsed.
    const QString open = Win1251Utf8Table.at(171);
    const QString close = Win1251Utf8Table.at(187);
    ReplaceEvery(text, open + u' ', open);
    ReplaceEvery(text, u' ' + close, close);
    CollapseRepeated(text, open, QString(), true);
    CollapseRepeated(text, close, QString(), true);

    // The pattern needs at least three underscores (or hyphens, in the next line). So "---"
    // becomes UnderscoreLine, while "--" stays as it is.
    text = RegExpReplace(text, QStringLiteral("__+_"), UnderscoreLine, true);
    text = RegExpReplace(text, QStringLiteral("--+-"), UnderscoreLine, true);
    // A single hyphen between two &nbsp; entities just before the line is dropped along with one
    // of the entities.
    text.replace(QLatin1String("&nbsp;-&nbsp;") + UnderscoreLine, QLatin1String("&nbsp;") + UnderscoreLine);
}

// Shows the status message first, then edits the argument in place. The value returned equals the
// changed argument.
QString ReplaceNonStandardSymbolsUtf8(QString &text, bool nbspAsEntity)
{
    ShowStatusMessage(QStringLiteral("...replacing non-standard symbols..."));
    text.replace(QLatin1String("&lt;"), Win1251Utf8Table.at(139));
    text.replace(QLatin1String("&gt;"), Win1251Utf8Table.at(155));
    // The no-break space bytes become either the entity or a plain blank, depending on
    // nbspAsEntity.
    text.replace(Win1251Utf8Table.at(160), nbspAsEntity ? QStringLiteral("&nbsp;") : QStringLiteral(" "));
    text.replace(u'\t', u' '); // a tab between two words parts them
    return text;
}

void ReplaceUtf8NonBreakingHyphen(QString &text)
{
    // The hyphen is brought into byte form, so the search matches its three-byte sequence as it
    // appears in byte text.
    text.replace(Utf8ByteText(QString(QChar(0x2011))), QLatin1String("-"));
}
