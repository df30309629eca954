#include "platform/spell/Speller.h"

#include <optional>

namespace {

bool IsInnerJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-';
}

constexpr QChar SoftHyphen = u'\u00AD';

// A word character that is part of a token: letters, combining marks, digits (a digit spoils the word)
// and the soft hyphens that hyphenation puts inside words.
bool IsTokenChar(QChar c)
{
    return c.isLetter() || c.isMark() || c.isDigit() || c == SoftHyphen;
}

std::optional<Speller::Script> ScriptOf(QChar c)
{
    if (c.isMark())
        return std::nullopt; // takes the script of its letter
    switch (c.script()) {
    case QChar::Script_Latin: return Speller::Script::Latin;
    case QChar::Script_Cyrillic: return Speller::Script::Cyrillic;
    default: return std::nullopt;
    }
}

// The script of a token when every letter shares it and there is no digit.
std::optional<Speller::Script> WordScript(QStringView token)
{
    std::optional<Speller::Script> script;
    for (QChar c : token) {
        if (c.isDigit())
            return std::nullopt;
        if (!c.isLetter())
            continue;
        const auto own = ScriptOf(c);
        if (!own || (script && *script != *own))
            return std::nullopt;
        script = own;
    }
    return script;
}

} // namespace

QString WithoutSoftHyphens(QString word)
{
    return word.remove(SoftHyphen);
}

QList<SpellWord> SpellWords(const QString &text)
{
    QList<SpellWord> words;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (!IsTokenChar(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n) {
            if (IsTokenChar(text[i]))
                ++i;
            else if (IsInnerJoiner(text[i]) && i + 1 < n && IsTokenChar(text[i + 1]))
                i += 2;
            else
                break;
        }
        const QStringView token = QStringView(text).mid(start, i - start);
        if (const auto script = WordScript(token))
            words.append({token.toString(), start, *script});
    }
    return words;
}

QList<MisspeltWord> Speller::check(const QString &text) const
{
    QList<MisspeltWord> misspelt;
    if (!available())
        return misspelt;
    for (const SpellWord &w : SpellWords(text))
        if (!isCorrect(WithoutSoftHyphens(w.word), w.script))
            misspelt.append({w.word, w.start});
    return misspelt;
}
