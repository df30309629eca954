#include "quillery/text/EntityReplacement.h"

#include "platform/codepage/CodePage.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/EntityTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/CharsetDetection.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlEntityTables.h"
#include "quillery/text/TypographicReferences.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace {

using ReferenceTable = QHash<QString, QString>;

// The longest reference the tables hold ("&thetasym;") has 10 characters.
constexpr qsizetype LongestReference = 10;

// One pass from left to right: each reference found in `table` is replaced,
// everything else is copied; nothing that was put in is scanned again.
void ReplaceReferencesOnce(QString &text, const ReferenceTable &table)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            result += QStringView(text).mid(i);
            break;
        }
        result += QStringView(text).mid(i, amp - i);
        const qsizetype semi = text.indexOf(u';', amp + 1);
        if (semi > amp && semi - amp < LongestReference) {
            const auto it = table.constFind(text.mid(amp, semi - amp + 1));
            if (it != table.constEnd()) {
                result += it.value();
                i = semi + 1;
                continue;
            }
        }
        result += u'&';
        i = amp + 1;
    }
    text = result;
}

// A reference keeps the replacement of the first list that holds it.
void AddIfAbsent(ReferenceTable &table, const QString &reference, const QString &replacement)
{
    if (!table.contains(reference))
        table.insert(reference, replacement);
}

void EnsureEntityTables()
{
    if (EntityNamesOften.isEmpty())
        InitHtmlEntityTables();
}

QString Code(int n)
{
    return QString(ByteTextChar(n));
}

void Status(const char *step)
{
    ShowStatusMessage(QStringLiteral("...replacing html entities...") + QLatin1String(step), false, false);
}

} // namespace

void ReplaceNamedEntities(QString &text)
{
    static const RegExp anyReference(QStringLiteral("&[^;]{1,10};"));
    if (!anyReference.Test(text))
        return;
    EnsureEntityTables();
    ShowStatusMessage(QStringLiteral("...replacing html entities: often-used..."), false, false);

    // Groups overlap with the same bytes; the first group that holds a reference gives it.
    ReferenceTable table;
    const std::pair<const QStringList *, const QStringList *> groups[] = {{&EntityNamesOften, &EntityUtf8Often},
                                                                          {&EntityNamesSpecial, &EntityUtf8Special},
                                                                          {&EntityNamesGreek, &EntityUtf8Greek},
                                                                          {&EntityNamesSymbols, &EntityUtf8Symbols},
                                                                          {&EntityNamesLatin, &EntityUtf8Latin}};
    for (const auto &[names, bytes] : groups) {
        for (qsizetype i = 0; i < names->size() && i < bytes->size(); ++i)
            AddIfAbsent(table, names->at(i), bytes->at(i));
    }
    ReplaceReferencesOnce(text, table);
}

namespace {

struct CodeReference
{
    const char *reference;
    int code;
};

// Letters of Polish and Czech books, as their Windows-1250 codes.
constexpr CodeReference PolishLetters[]
    = {{"&#260;", 165}, {"&#262;", 198}, {"&#280;", 202}, {"&#321;", 163}, {"&#323;", 209}, {"&#346;", 140},
       {"&#377;", 143}, {"&#379;", 175}, {"&#261;", 185}, {"&#263;", 230}, {"&#281;", 234}, {"&#322;", 179},
       {"&#324;", 241}, {"&#347;", 156}, {"&#378;", 159}, {"&#380;", 191}};
constexpr CodeReference CzechLetters[]
    = {{"&#282;", 204}, {"&#283;", 236}, {"&#366;", 217}, {"&#367;", 249}, {"&#344;", 216},
       {"&#345;", 248}, {"&#352;", 138}, {"&#353;", 154}, {"&#381;", 142}, {"&#382;", 158}};

// The references every book shares, in the order their lists apply.
ReferenceTable CommonCharReferences()
{
    ReferenceTable table;
    for (const char *removed : {"&amp;", "&shy;", "&#173;"})
        AddIfAbsent(table, QLatin1String(removed), QString());
    AddIfAbsent(table, QStringLiteral("&quot;"), QStringLiteral("\""));
    AddIfAbsent(table, QStringLiteral("&copy;"), Code(169));
    // A reference becomes the character it stands for where the input code
    // page holds it, and stays where it does not ("&#233;" is no Cyrillic letter).
    const int codePage = GetInputCodePage1();
    for (int n = 128; n <= 255; ++n) {
        const QString character = CodePageCharacter(ReferencedCharacter(n), codePage);
        if (!character.isNull())
            AddIfAbsent(table, QStringLiteral("&#%1;").arg(n), character);
    }
    const CodeReference quotesDashesSpaces[]
        = {{"&lsquo;", 145}, {"&rsquo;", 146}, {"&ldquo;", 147}, {"&rdquo;", 148}, {"&hellip;", 133},
           {"&ndash;", 45},  {"&mdash;", 45},  {"&ensp;", 32},   {"&emsp;", 32},   {"&thinsp;", 32}};
    for (const CodeReference &r : quotesDashesSpaces)
        AddIfAbsent(table, QLatin1String(r.reference), Code(r.code));
    // The Latin-1 references alike, or their numeric reference, which the book shows.
    EnsureEntityTables();
    for (qsizetype i = 0; i < EntityNamesLatin.size() && i < EntityUtf8Latin.size(); ++i) {
        const QString character = DecodeByteText(EntityUtf8Latin.at(i), CodePageUtf8);
        if (character.size() != 1)
            continue;
        const QString held = CodePageCharacter(character.at(0).unicode(), codePage);
        AddIfAbsent(table, EntityNamesLatin.at(i),
                    held.isNull() ? QStringLiteral("&#%1;").arg(character.at(0).unicode()) : held);
    }
    return table;
}

} // namespace

void ReplaceEntitiesWithChars(QString &text)
{
    if (!text.contains(u'&'))
        return;
    Status("often-used...");
    // Typographic references first: none of them can be formed by what the
    // single pass below puts in, so the order does not change the result.
    if (text.contains(QLatin1String("&#8"))) {
        Status("unicodes...");
        ReplaceNonStandardHtmlCodes(text, true);
    }

    ReferenceTable table = CommonCharReferences();
    if (text.contains(QLatin1String("&#")) && BookLanguage == QLatin1String("Polish")) {
        Status("Polish symbols...");
        for (const CodeReference &r : PolishLetters)
            AddIfAbsent(table, QLatin1String(r.reference), Code(r.code));
    }
    if (text.contains(QLatin1String("&#")) && BookLanguage == QLatin1String("Czech")) {
        Status("Czech symbols...");
        for (const CodeReference &r : CzechLetters)
            AddIfAbsent(table, QLatin1String(r.reference), Code(r.code));
    }
    ReplaceReferencesOnce(text, table);
}
