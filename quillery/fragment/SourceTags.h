// One tag of HTML code as the fragment editor's listing shows it: its name
// and kind, and how its characters are coloured.
#pragma once

#include <QString>
#include <QVector>

enum TagKind { TagOpening = 1, TagClosing = 2, TagEmpty = 3, TagSelfClosed = 4 };

struct TagNameAndKind
{
    QString name; // upper case; empty for "<>" and "</>"
    TagKind kind = TagOpening;
};

// The name and kind of one tag, "<" to ">" inclusive. A closing tag of a tag
// that never has one ("</BR>") is TagEmpty too; a comment "<!-- c -->" is an
// opening tag named "!--".
TagNameAndKind GetTagNameAndKind(const QString &tag);

// The colour classes of the listing.
enum class SourceClass { Plain, TagBracket, TagName, AttributeName, AttributeValue, Quote, Entity };

struct SourcePiece
{
    int start = 0;
    int length = 0;
    SourceClass kind = SourceClass::Plain;
};

// How the characters of one tag are coloured: its brackets, its name (a closing
// tag's "/" included), each word after a blank as an attribute name, split at
// "=" (or ":" when that comes first) into name and value, and double quotes
// apart. The pieces cover the tag in order; blanks and separators are Plain.
QVector<SourcePiece> ColourTagMarkup(const QString &tag);
