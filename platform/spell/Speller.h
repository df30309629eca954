#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A misspelt word of a checked text and where it starts, in UTF-16 units from the text's start.
struct MisspeltWord
{
    QString word;
    int start = 0;
    bool operator==(const MisspeltWord &) const = default;
};

// The spell checker of the suite. A word is a run of letters with apostrophes and hyphens inside it;
// Cyrillic words are checked against the Russian dictionary and Latin ones against the English one.
// Words with digits, in other scripts or mixing scripts are never reported.
class Speller
{
public:
    enum class Script { Latin, Cyrillic };

    virtual ~Speller() = default;

    // Loads the dictionaries when they are not loaded yet; false when none could be loaded.
    [[nodiscard]] virtual bool load() = 0;
    virtual bool available() const = 0;
    // Releases the dictionaries; the next load reads them again.
    virtual void unload() = 0;

    // The misspelt words of `text`, in text order, each as it stands in the text (soft hyphens kept).
    // Nothing when no dictionary is loaded.
    virtual QList<MisspeltWord> check(const QString &text) const;
    // Suggested spellings of `word`, best first, in the engine's order.
    virtual QStringList suggest(const QString &word) const = 0;

protected:
    // Whether the dictionary of `script` is loaded and holds `word`; a word without a dictionary passes.
    virtual bool isCorrect(const QString &word, Script script) const = 0;
};

// The words of `text` that a speller checks, with the script of each.
struct SpellWord
{
    QString word;
    int start = 0;
    Speller::Script script = Speller::Script::Latin;
};
QList<SpellWord> SpellWords(const QString &text);
// A word as the dictionaries know it: without the soft hyphens of a hyphenated book.
QString WithoutSoftHyphens(QString word);

// The speller over Hunspell with the en_US and ru_RU dictionaries of `folder`.
std::unique_ptr<Speller> MakeHunspellSpeller(const QString &folder = QStringLiteral("/usr/share/hunspell"));
