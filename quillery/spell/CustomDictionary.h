#pragma once

#include <QString>
#include <QStringList>

// The user's words that the spell check never shows: one word a line, CR LF line ends, as own text
// (platform/codepage/OwnText.h: the system code page while every word fits, else UTF-8). Reading trims every line and skips empty ones; a lookup is exact, letter case included.
class CustomDictionary
{
public:
    explicit CustomDictionary(QString file) : file_(std::move(file)) {}

    void load(); // a missing file gives an empty list
    bool contains(const QString &word) const;
    void add(const QString &word) { words_.append(word); }
    // Writes `words` (trimmed, empty ones left out) through a temporary file: a failed write keeps the old
    // file and is reported.
    [[nodiscard]] bool save(const QStringList &words) const;
    [[nodiscard]] bool save() const { return save(words_); }
    void setWords(QStringList words) { words_ = std::move(words); }
    const QStringList &words() const { return words_; }

private:
    QString file_;
    QStringList words_;
};
