// String-level readers of HTML: the value of an attribute or style property
// inside a tag, the tag around a position, the stretch between two markers, an
// element found by its start and end markers, and the elements whose id begins
// with a prefix, and the encoding an XML declaration names. Positions are
// indexes from 0; -1 means "not found".
#pragma once

#include <QString>
#include <QStringList>

// The value of attribute (or style property) `name` in `tagText`; only the first
// occurrence of the name counts. Recognised forms: name='v', name="v",
// name: v; (a style property) and name=v after a blank. With a name that ends in
// "=" (such as "id=") a double-quoted value is returned with its quotes. Empty
// when the name is absent or its value cannot be read.
QString GetAttributeValue(const QString &tagText, const QString &name, bool matchCase);

// The encoding the text's XML declaration names, in lower case; "windows-1251"
// for a declaration without one; "" when the text has no declaration.
QString GetXmlEncoding(const QString &text);

// Finds the first `startMarker` at or after `position` and the first `endMarker`
// after it. With `balanceNested` the element grows to the first end marker at
// which it holds as many start markers (without their ">") as end markers.
// `element` is the stretch from start marker through end marker; `endPosition`
// the index just behind it. With `makePlainText`, `plainText` is the element
// with every tag and "&nbsp;" turned into a blank (with `noBreakSpace` also
// U+00A0), then trimmed with runs of blanks collapsed when `collapseBlanks`.
// A missing start marker sets `position` and `endPosition` to -1; a missing end
// marker sets `endPosition` to -1 and leaves `plainText` empty (`element` too,
// unless balancing had already found a shorter stretch).
void GetElementContent(const QString &text, const QString &startMarker, const QString &endMarker, int &position,
                       int &endPosition, QString &element, QString &plainText, bool makePlainText, bool matchCase,
                       bool balanceNested, bool collapseBlanks, bool noBreakSpace);

// GetElementContent for UTF-8 byte text: `noBreakSpace` turns the two-byte
// UTF-8 no-break space into a blank.
void GetElementContent1(const QString &text, const QString &startMarker, const QString &endMarker, int &position,
                        int &endPosition, QString &element, QString &plainText, bool makePlainText, bool matchCase,
                        bool balanceNested, bool collapseBlanks, bool noBreakSpace);

// The text from the last "<" at or before `position` through the first ">" at
// or after it (so between two tags it spans both). Empty for a position outside
// the text or when either bracket is missing.
QString GetTagAtPosition(const QString &text, int position);

// From the first `startMarker` at or after `startPosition` through the end of the
// first `endMarker` that starts after the start marker's first character; empty
// when either is missing.
QString GetDelimitedAt(const QString &text, const QString &startMarker, const QString &endMarker, int startPosition,
                       bool matchCase);

// At most this many elements are collected by one CollectElementsById call.
constexpr int MaxCollectedElements = 201;

// For every element whose id begins with `idPrefix` ("id=" + prefix in the tag),
// in text order: with `tagOnly` the value of attribute `what` of its start tag;
// otherwise its content up to the first end tag of its name, reduced to plain
// text when `what` is "InnerText". `list` always holds at least one (empty)
// entry; `count` says how many were collected.
void CollectElementsById(const QString &text, const QString &idPrefix, int &count, const QString &what, bool tagOnly,
                         QStringList &list, bool matchCase);

// Whether white space put in place of text[start, end) would part words: on
// both sides stands text or an inline tag (one of `inlineTags`, upper-case
// names), not the text's edge, white space, nor another tag, which starts or
// ends a block.
bool WhiteSpacePartsWords(const QString &text, qsizetype start, qsizetype end, const QStringList &inlineTags);
