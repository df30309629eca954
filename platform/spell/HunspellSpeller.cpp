/*
 * Implements the speller over two Hunspell engines, English and Russian, read from .aff/.dic pairs
 * in one folder. Speller::check splits the text and calls isCorrect for each word with its script,
 * and dictionary maps Cyrillic to the Russian engine and every other script to the English one.
 * Either engine may be missing, and the speller counts as available while at least one is loaded.
 */
#include "platform/spell/Speller.h"

#include <QFileInfo>

#include <hunspell.hxx>

namespace {

class HunspellSpeller final : public Speller
{
public:
    explicit HunspellSpeller(QString folder) : folder_(std::move(folder)) {}

    bool load() override
    {
        // Only a missing engine is opened, so a repeated load keeps the dictionaries already
        // loaded and retries only those that failed.
        if (!english_)
            english_ = open(QStringLiteral("en_US"));
        if (!russian_)
            russian_ = open(QStringLiteral("ru_RU"));
        return available();
    }
    bool available() const override { return english_ || russian_; }
    void unload() override
    {
        english_.reset();
        russian_.reset();
    }

    QStringList suggest(const QString &word) const override
    {
        QStringList result;
        const auto words = SpellWords(word);
        // The engine is chosen by the script of the first word found; with no checkable word, as
        // for "12", there are no suggestions.
        Hunspell *engine = words.isEmpty() ? nullptr : dictionary(words.first().script);
        if (!engine)
            return result;
        for (const std::string &s : engine->suggest(WithoutSoftHyphens(word).toStdString()))
            result.append(QString::fromStdString(s));
        return result;
    }

protected:
    bool isCorrect(const QString &word, Script script) const override
    {
        Hunspell *engine = dictionary(script);
        // With no engine for the script the word passes, so an English dictionary on its own never
        // flags a Cyrillic word.
        return !engine || engine->spell(word.toStdString());
    }

private:
    // Both shipped dictionaries are UTF-8, which is how words are handed over.
    std::unique_ptr<Hunspell> open(const QString &name) const
    {
        const QString aff = folder_ + u'/' + name + QStringLiteral(".aff");
        const QString dic = folder_ + u'/' + name + QStringLiteral(".dic");
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            return nullptr;
        auto engine = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        // A dictionary that reports another encoding is dropped, which leaves its script without
        // an engine.
        if (engine->get_dict_encoding() != "UTF-8")
            return nullptr;
        return engine;
    }
    Hunspell *dictionary(Script script) const
    {
        return script == Script::Cyrillic ? russian_.get() : english_.get();
    }

    QString folder_;
    std::unique_ptr<Hunspell> english_;
    std::unique_ptr<Hunspell> russian_;
};

} // namespace

std::unique_ptr<Speller> MakeHunspellSpeller(const QString &folder)
{
    return std::make_unique<HunspellSpeller>(folder);
}
