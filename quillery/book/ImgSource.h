// The source of a picture tag as the page writes it. The attributes of the
// start tag are read as the HTML tokenizer reads them, so the source is found in any
// quoting and can be replaced exactly where it stands: its decoded value
// ("my pic.jpg" for "my%20pic.jpg") need not occur in the tag at all.
#pragma once

#include <QString>
#include <QStringList>

struct ImgSource
{
    qsizetype start = -1; // where the value stands in the tag, its quotes included; -1 when there is none
    qsizetype length = 0;
    QString value; // as written, without its quotes
};

// The first src attribute that has a value in `tag` (a whole start tag, "<" to ">").
ImgSource FindImgSource(const QString &tag);

// `tag` with the value of its source replaced by `name` in double quotes;
// unchanged when it has none.
QString ReplaceImgSource(const QString &tag, const QString &name);

// The picture file that a source of a page kept as byte text names, looked for
// inside `folders` only (ResolveBookPicture): read as UTF-8 where its bytes are
// UTF-8, and with its escapes ("%C3%A9", "%5B") decoded when it names no file
// as written. "" when there is none.
QString BookPictureOfSource(const QString &value, const QStringList &folders);

// A source of a page kept as byte text, as the user knows it: its UTF-8 letters
// read as such.
QString ReadableSource(const QString &value);
