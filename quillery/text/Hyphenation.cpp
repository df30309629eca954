/*
 * Puts soft hyphens into the words of justified paragraphs by letter-class patterns. HyphenateHtml
 * decodes the byte text by its meta charset, settles the language, builds tables with
 * HyphenationTablesFor, runs HyphenateHtmlText and encodes the result back in the same code page.
 * HyphenateHtmlText turns blanks inside tags into TagBlank, splits each paragraph's content at the
 * remaining blanks, and sends each piece to HyphenateWord or HyphenateTaggedWord. Both of those
 * get their places from HyphenPlaces over a ClassifiedLetters, whose classes come from
 * ClassifyLetter. Afterwards TagBlank becomes a blank again.
 */
#include "quillery/text/Hyphenation.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QRegularExpression>

#include <QString>
#include <initializer_list>
#include <vector>

namespace {

constexpr QChar SoftHyphen(0x00AD);
// Stands for a blank inside a tag while paragraphs are split at blanks.
constexpr QChar TagBlank(14);
// HyphenPlaces stops after this many letters, so a longer piece gets hyphens only within its first
// 200 letters.
constexpr int MaxExaminedLetters = 200;

// Each code is cast to one byte and the byte string is decoded in codePage, so codes above 127
// become whatever that code page maps them to; a code must fit in a byte.
QString Letters(std::initializer_list<int> codes, int codePage)
{
    QByteArray bytes;
    for (const int code : codes)
        bytes.append(static_cast<char>(code));
    return DecodeBytes(bytes, codePage);
}

// Every occurrence of each of these letters leaves the set; the language branches below use this
// to take letters out of the consonants.
void RemoveLetters(QString &set, const QString &letters)
{
    for (const QChar c : letters)
        set.remove(c);
}

// Here position is the second letter of a doubled pair. English refuses a split in "ff" only when
// that second f is letter 3, and Spanish refuses doubled l and r; the checks are lowercase only.
bool DoubleConsonantSplitAllowed(int position, QChar letter, const QString &language)
{
    if (language == QLatin1String("English"))
        return !(position == 3 && letter == u'f');
    if (language == QLatin1String("Spanish"))
        return letter != u'l' && letter != u'r';
    return true;
}

// The word's letters with their classes, counted from 1 as the patterns count.
struct ClassifiedLetters
{
    QString letters;
    // Sized one past the letter count, so classes[k] belongs to letter k.
    std::vector<LetterClass> classes; // [0] unused
    int vowelCount = 0;
    // The place of the last vowel counted from 1; it stays 0 when the word has no vowel.
    int lastVowel = 0;

    ClassifiedLetters(const QString &text, const HyphenationTables &tables) : letters(text), classes(text.size() + 1)
    {
        for (int k = 1; k <= text.size(); ++k) {
            classes[k] = ClassifyLetter(text[k - 1], tables);
            if (classes[k] == Vowel) {
                ++vowelCount;
                lastVowel = k;
            }
        }
    }
    int n() const { return static_cast<int>(letters.size()); }
    // Outside 1..n both accessors answer as for an unknown letter, so lookahead to i+3 needs no
    // bounds check.
    LetterClass cl(int k) const { return k >= 1 && k <= n() ? classes[k] : OtherLetter; }
    QChar ch(int k) const { return k >= 1 && k <= n() ? letters[k - 1] : QChar(); }
};

// The places (after letter k) where soft hyphens go, in order. `tagged`
// switches to the rules for a piece that holds tags.
std::vector<int> HyphenPlaces(const ClassifiedLetters &w, const HyphenationTables &tables, bool tagged)
{
    std::vector<int> places;
    const int n = w.n();
    // Fewer than four letters or fewer than two vowels gives no place.
    if (n < 4 || w.vowelCount < 2)
        return places;
    // No place is tried beyond the last vowel or beyond letter n-3, so every hyphen leaves at
    // least two letters after it.
    const int maxPos = std::min(w.lastVowel, n - 3);
    const bool russian = tables.language == QLatin1String("Russian");
    // Counts vowels met so far; no place is taken until a vowel stands among letters 1..i+1. In
    // untagged pieces, a punctuation mark or unknown letter sets it back to zero.
    int seen = w.cl(1) == Vowel ? 1 : 0;
    for (int i = 1; i <= n && i <= MaxExaminedLetters; ++i) {
        if (tagged) {
            if ((w.cl(i) == Punctuation && i == 1) || w.ch(i) == u'-')
                continue;
            if (i == n || (w.cl(i) == Punctuation && w.cl(i + 1) == Punctuation))
                break;
        } else if (w.cl(i) == OtherLetter || w.cl(i) == Punctuation) {
            seen = 0;
            continue;
        }
        if (i > maxPos)
            break;
        if (w.cl(i + 3) == OtherLetter || (tagged && w.cl(i) == OtherLetter))
            continue;
        if (w.cl(i + 1) == Vowel)
            ++seen;
        if (seen == 0)
            continue;
        // When letters i+1 and i+2 are the same consonant and a consonant follows, the hyphen
        // splits the pair, and the pair is skipped.
        if (w.ch(i + 1) == w.ch(i + 2) && w.cl(i + 1) == Consonant && w.cl(i + 2) == Consonant
            && w.cl(i + 3) == Consonant && DoubleConsonantSplitAllowed(i + 2, w.ch(i + 2), tables.language)) {
            places.push_back(i + 1);
            i += 2;
            continue;
        }
        // A lowercase й takes the hyphen after it. A capital Й needs a following vowel and letter
        // i+1 must not be punctuation. Both skip two letters.
        if (russian
            && (w.ch(i + 2) == u'й'
                || (w.ch(i + 2) == u'Й' && w.cl(i + 3) == Vowel && w.cl(i + 1) != Punctuation))) {
            places.push_back(i + 2);
            i += 2;
            continue;
        }
        if (i >= w.lastVowel)
            break;
        // a..d are the classes of letters i..i+3. Example "window" in English: n=6, lastVowel=5,
        // maxPos=3. At i=2 the classes are V,C,C,V, so b and c are consonants, giving place 3; i=1
        // and i=3 match no pattern. The result is "win" + soft hyphen + "dow".
        const LetterClass a = w.cl(i), b = w.cl(i + 1), c = w.cl(i + 2), d = w.cl(i + 3);
        if ((((b == Vowel && c == Vowel) || (b == Consonant && c == Consonant)) && d != Punctuation)
            || (a == Consonant && b == Vowel && c == Consonant && d == Vowel)
            || (b == SignLetter && c != Punctuation && d != Punctuation))
            places.push_back(i + 1);
    }
    return places;
}

// k*100/total with integer division; callers pass a nonzero total.
void ShowProgress(const std::function<void(const QString &)> &progress, const QString &prefix, qsizetype k,
                  qsizetype total)
{
    if (progress)
        progress(prefix + QString::number(k * 100 / total) + QLatin1Char('%'));
}

// Blanks inside tags become TagBlank, so that splitting at blanks never cuts a tag.
void MarkBlanksInsideTags(QString &text, const std::function<void(const QString &)> &progress)
{
    const qsizetype tags = text.count(u'<');
    if (tags == 0)
        return;
    int shownPercent = -1;
    qsizetype k = 0;
    // The progress text is sent only when the whole percent changes. Only ' ' is replaced, not
    // tabs. A '<' without a later '>' ends the marking.
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open + 1)) {
        ++k;
        if (const int percent = static_cast<int>(k * 100 / tags); percent != shownPercent) {
            shownPercent = percent;
            ShowProgress(progress, QStringLiteral("...hyphenations: preparing tags..."), k, tags);
        }
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            break;
        for (qsizetype i = open; i < close; ++i)
            if (text[i] == u' ')
                text[i] = TagBlank;
        open = close;
    }
}

// Falls back to SystemCodePage when the meta charset maps to no positive code page.
int PageCodePage(const QString &byteText)
{
    const int codePage = HtmlCharsetToCodePage(GetMetaCharset(byteText));
    return codePage > 0 ? codePage : SystemCodePage;
}

} // namespace

HyphenationTables HyphenationTablesFor(const QString &language)
{
    HyphenationTables t;
    t.language = language;
    const bool western = language == QLatin1String("Spanish") || language == QLatin1String("German")
                         || language == QLatin1String("French");
    const bool central = language == QLatin1String("Polish") || language == QLatin1String("Czech");
    // The same byte codes are read in the code page of the language's group, so one list yields
    // different letters per group.
    const int codePage = western ? CodePageWindows1252 : central ? CodePageWindows1250 : CodePageWindows1251;
    const QString latinConsonants = QStringLiteral("qwrtypsdfghklzxcvbnmQWRTYPSDFGHKLZXCVBNM");
    const QString latinVowels = QStringLiteral("aeijouAEIJOU");
    t.punctuation = Letters({183, 45, 44, 58, 59, 33, 63, 64, 35, 36, 37, 94, 38, 42, 40, 41, 91, 93, 123, 125, 61,
                             92, 47, 126, 34, 133, 153, 169, 171, 173, 174, 185, 187},
                            codePage);
    // Polish and Czech return here with no sign letters, which leaves them without the sign-letter
    // pattern.
    if (language == QLatin1String("Polish")) {
        t.consonants = latinConsonants + Letters({198, 163, 209, 140, 143, 175, 230, 179, 241, 156, 159, 191}, codePage);
        t.vowels = latinVowels + Letters({165, 202, 211, 185, 234, 243}, codePage);
        return t;
    }
    if (language == QLatin1String("Czech")) {
        t.consonants = latinConsonants + Letters({232, 248, 154, 158, 200, 216, 138, 142}, codePage);
        t.vowels = latinVowels
                   + Letters({225, 233, 236, 237, 252, 250, 249, 253, 193, 201, 204, 205, 220, 218, 217, 221}, codePage);
        return t;
    }
    t.consonants = latinConsonants
                   + Letters({225, 226, 227, 228, 230, 231, 233, 234, 235, 236, 237, 239, 240, 241, 242, 244, 245, 246,
                              247, 248, 249, 193, 194, 195, 196, 198, 199, 201, 202, 203, 204, 205, 207, 208, 209, 210,
                              212, 213, 214, 215, 216, 217},
                             codePage);
    t.vowels = latinVowels
               + Letters({224, 229, 184, 232, 238, 243, 253, 251, 254, 255, 192, 197, 168, 200, 206, 211, 221, 219, 222,
                          223},
                         codePage);
    // The branches below take some letters out of the consonants before adding them to the vowels,
    // and they replace or clear the sign letters.
    t.signLetters = Letters({252, 250, 220, 218}, codePage);
    if (language == QLatin1String("Spanish")) {
        RemoveLetters(t.consonants, Letters({193, 201, 205, 225, 233, 237}, codePage));
        t.vowels += Letters({193, 201, 205, 218, 225, 233, 237, 250}, codePage);
        t.signLetters = Letters({220, 252}, codePage);
    } else if (language == QLatin1String("German")) {
        RemoveLetters(t.consonants, Letters({196, 214, 228, 246}, codePage));
        t.vowels += Letters({196, 214, 220, 228, 246, 252}, codePage);
        t.signLetters = Letters({218, 250}, codePage);
    } else if (language == QLatin1String("French")) {
        const QString accented = Letters(
            {193, 194, 201, 202, 204, 205, 210, 212, 217, 225, 226, 233, 234, 236, 237, 242, 244, 249}, codePage);
        RemoveLetters(t.consonants, accented);
        t.vowels += accented + Letters({218, 250}, codePage);
        t.signLetters.clear();
    }
    return t;
}

// The sets are tried in this order, so a letter in two sets gets the first class that matches.
LetterClass ClassifyLetter(QChar letter, const HyphenationTables &tables)
{
    if (tables.consonants.contains(letter))
        return Consonant;
    if (tables.vowels.contains(letter))
        return Vowel;
    if (tables.punctuation.contains(letter))
        return Punctuation;
    if (tables.signLetters.contains(letter))
        return SignLetter;
    return OtherLetter;
}

QString HyphenateWord(const QString &word, const HyphenationTables &tables)
{
    if (word.size() < 4 || word.contains(u'&'))
        return word;
    QString out = word;
    int inserted = 0;
    // Places come in ascending order, and each insertion shifts later indices by one, which
    // `inserted` adds back.
    for (const int k : HyphenPlaces(ClassifiedLetters(word, tables), tables, false))
        out.insert(k + inserted++, SoftHyphen);
    return out;
}

QString HyphenateTaggedWord(const QString &word, const HyphenationTables &tables)
{
    if (word.contains(u'&'))
        return word;
    // The letters and, for each, its place in the tagged word.
    QString letters;
    // position[k] is the index just after letter k in the tagged word; [0] pads the list so it can
    // be counted from 1 like the patterns.
    std::vector<int> position(1, 0);
    bool inTag = false;
    for (int p = 0; p < word.size(); ++p) {
        if (word[p] == u'<')
            inTag = true;
        else if (word[p] == u'>')
            inTag = false;
        else if (!inTag) {
            letters += word[p];
            position.push_back(p + 1);
        }
    }
    QString out = word;
    int inserted = 0;
    // The hyphen goes right after its letter, before any tag that follows it.
    for (const int k : HyphenPlaces(ClassifiedLetters(letters, tables), tables, true))
        out.insert(position[k] + inserted++, SoftHyphen);
    return out;
}

void HyphenateHtmlText(QString &html, const HyphenationTables &tables,
                       const std::function<void(const QString &)> &progress)
{
    const QString opening = QStringLiteral("<DIV align=justify>");
    const qsizetype paragraphs = html.count(opening);
    if (paragraphs == 0)
        return;
    // The paragraph count is taken on the unmarked opening; after marking, the opening's own blank
    // is TagBlank, hence markedOpening below.
    MarkBlanksInsideTags(html, progress);
    // With no ordinary blank left there is nothing to split, so the tags are restored and earlier
    // soft hyphens stay.
    if (!html.contains(u' ')) {
        html.replace(TagBlank, u' ');
        return;
    }
    // Earlier soft hyphens and "&shy;" go from the whole text, not only from the paragraphs.
    html.remove(SoftHyphen);
    html.remove(QStringLiteral("&shy;"));
    const QString markedOpening = QStringLiteral("<DIV") + TagBlank + QStringLiteral("align=justify>");
    const QString closing = QStringLiteral("</DIV>");
    QString out;
    // Extra room of one eighth for the inserted hyphens.
    out.reserve(html.size() + html.size() / 8);
    qsizetype pos = 0;
    for (qsizetype k = 1;; ++k) {
        ShowProgress(progress, QStringLiteral("...inserting hyphenations..."), k, paragraphs);
        const qsizetype start = html.indexOf(markedOpening, pos);
        if (start < 0)
            break;
        const qsizetype contentStart = start + markedOpening.size();
        const qsizetype end = html.indexOf(closing, contentStart);
        if (end < 0)
            break;
        // Text between paragraphs is copied as it is, and the opening is written back with an
        // ordinary blank.
        out += QStringView(html).mid(pos, start - pos);
        out += opening;
        // Tags hold no ordinary blank, so a piece holds whole tags; a piece with '>' takes the
        // tagged route. Each piece, the last included, is followed by a blank, and empty pieces
        // from doubled blanks add blanks that CollapseRepeated then handles.
        for (const QStringView piece : QStringView(html).mid(contentStart, end - contentStart).split(u' ')) {
            const QString word = piece.toString();
            out += word.contains(u'>') ? HyphenateTaggedWord(word, tables) : HyphenateWord(word, tables);
            out += u' ';
        }
        out += closing;
        pos = end + closing.size();
    }
    // A paragraph without "</DIV>" ends the loop; the rest of the text is trimmed and ends with
    // CrLf.
    if (pos < html.size())
        out += TrimBlanks(html.mid(pos)) + CrLf;
    out.replace(TagBlank, u' ');
    out = CollapseRepeated(out, QStringLiteral(" "), QString(), true);
    MoveSpacesOutsideInlineTags(out);
    out.replace(QStringLiteral("&shy;"), QString(SoftHyphen));
    html = CollapseRepeated(out, QString(SoftHyphen), QString(), true);
}

void HyphenateHtml(QString &byteText, bool lockPageBox)
{
    if (lockPageBox)
        ShowStatusMessage(QString(), false, true);
    // Only a text with this exact opening is decoded; any other text is left unchanged.
    if (byteText.contains(QStringLiteral("<DIV align=justify>"))) {
        const int codePage = PageCodePage(byteText);
        QString html = DecodeByteText(byteText, codePage);
        // "auto" finds the language in the book itself, whatever its charset: the working files
        // are UTF-8, where the code-page counts of the older detection find no accented letter.
        QString language = BookLanguage;
        // "auto" is matched in any case.
        if (language.toLower() == QLatin1String("auto")) {
            QString utf8 = EncodeToByteText(html, CodePageUtf8);
            language = DetectTextLanguageUtf8(utf8, false);
        }
        HyphenateHtmlText(html, HyphenationTablesFor(language), [](const QString &text) { ShowStatusMessage(text); });
        byteText = EncodeToByteText(html, codePage);
    }
    if (lockPageBox)
        EndStatusMessage(QString(), false, true);
}

void HyphenateDocument(const QString &)
{
}
