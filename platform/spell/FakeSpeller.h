#pragma once

#include "platform/spell/Speller.h"

#include <QHash>

// A speller for tests: every word passes except those given, each with its suggestions.
class FakeSpeller final : public Speller
{
public:
    explicit FakeSpeller(QHash<QString, QStringList> misspelt = {}) : misspelt_(std::move(misspelt)) {}

    bool loadable = true;
    int loads = 0; // how often the dictionaries were actually loaded
    mutable QStringList checkedTexts; // every text handed to check, in order

    bool load() override
    {
        if (!loaded_ && loadable) {
            loaded_ = true;
            ++loads;
        }
        return loaded_;
    }
    bool available() const override { return loaded_; }
    void unload() override { loaded_ = false; }
    QList<MisspeltWord> check(const QString &text) const override
    {
        checkedTexts.append(text);
        return Speller::check(text);
    }
    QStringList suggest(const QString &word) const override { return misspelt_.value(word); }

protected:
    bool isCorrect(const QString &word, Script) const override { return !misspelt_.contains(word); }

private:
    QHash<QString, QStringList> misspelt_;
    bool loaded_ = false;
};
