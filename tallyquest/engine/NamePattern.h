// A file-name pattern with the two wildcards of a directory search: "*" any run of characters, "?" one
// character. Every other character, "[" included, stands for itself; names are compared under Unicode
// case folding, so "marsh" finds "Marsh_Winter.txt" and "зима" finds "Зима.txt".
#pragma once

#include <QString>

#include <string>

class NamePattern
{
public:
    explicit NamePattern(const QString &pattern);
    bool Matches(const QString &name) const;

private:
    std::u32string folded;
};
