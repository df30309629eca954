// The "<description>" element of a made DuredirBook file, read from the
// description page's blocks: the live HTML of an expanded block, the kept
// HTML of a collapsed one. Field values are read as the page holds them (typed
// text included) and written XML-escaped; the annotation box is markup by
// design, and the history keeps typed angle brackets as the quotes 139/155.
#pragma once

#include <QString>
#include <QStringList>

struct Fb2DescriptionPieces;

// Wide text, from "<description>" through "</description>" and a line end.
// `coverPictureFile` adds the cover page link when it names a picture that
// decodes, as the cover binary is written for it (MakeFb2CoverImage).
QString Fb2MakeDescriptionXml(const Fb2DescriptionPieces &pieces, const QString &coverPictureFile);

// The genres the page's genre field names, as typed (untrimmed). The schema
// wants at least one: a book is not made without.
QStringList Fb2DescriptionGenres(const Fb2DescriptionPieces &pieces);

// `& < > " '` as references, for XML and for the page's attribute values alike.
QString Fb2EscapeXml(const QString &text);
