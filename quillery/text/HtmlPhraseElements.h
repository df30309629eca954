// The elements that stand inside a line of text (a word in bold, a command in
// code, a link) as against those that begin a block of their own.
#pragma once

#include <QString>
#include <QStringView>

// True for the name (any case) of an element of a sentence: a, abbr, b, code,
// em, font, img, span, sub, tt, var and the like.
bool IsPhraseElement(QStringView name);

// True for a start or end tag ("<code>", "</code>", "<a href=...>") of such an element.
bool IsPhraseTag(QStringView tag);

// The text of a piece of HTML with its tags taken out. A tag of a sentence (a
// command in code, a word in another font) leaves nothing, since a blank there
// would part a word or stand inside its quotation marks; any other tag, a line
// break among them, leaves one blank, so that cells, items and lines stay apart.
QString TextWithoutTags(const QString &html);
