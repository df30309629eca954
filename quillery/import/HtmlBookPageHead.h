// What a page's own markup tells about the head of its book, read before the
// converter's clean-up levels every heading to one kind and every list term to
// a paragraph: the page's first top-level heading, the terms its definition
// lists define, and its title.
#pragma once

#include <QString>
#include <QStringList>

struct PageHeadFacts
{
    QString headingKey; // LetterKey of the first top-level heading; empty without one
    QStringList termKeys; // LetterKey of each defined term near the start
    QString title; // the page's title, as UTF-8 byte text
    QString titleKey; // its LetterKey
};

// Reads the start of a page held as UTF-8 byte text (the word processor's output).
PageHeadFacts ReadPageHeadFacts(const QString &utf8ByteText);

// The letters and digits of a text, in lower case: what is left of a line
// once markup, punctuation and the clean-up's typography are set aside, so
// that a heading read from the page and the same heading after the clean-up
// compare equal.
QString LetterKey(const QString &text);

