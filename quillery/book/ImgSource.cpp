/*
 * Finds, replaces and resolves the source of a picture start tag. FindImgSource tokenizes the tag
 * and gives the span of its first valued src, quotes included, which ReplaceImgSource then
 * overwrites in place. ReadableSource and BookPictureOfSource turn a byte-text source into a file,
 * trying it as written before its percent escapes are decoded.
 */
#include "quillery/book/ImgSource.h"

#include "platform/codepage/CodePage.h"
#include "platform/htmlsource/HtmlSourceReader.h"
#include "quillery/text/BookLinks.h"

#include <QUrl>

ImgSource FindImgSource(const QString &tag)
{
    HtmlSource::Reader reader(tag);
    HtmlSource::Piece piece;
    // Only the first piece of the tag is read, and unless it is a start tag there is no source, so
    // start stays -1.
    if (!reader.next(piece) || piece.kind != HtmlSource::PieceKind::StartTag)
        return {};
    for (const HtmlSource::Piece::Attribute &attribute : piece.attributes) {
        const QStringView name = QStringView(tag).sliced(attribute.nameStart, attribute.nameStop - attribute.nameStart);
        // Of two sources the first with a value counts ("src" alone has none).
        if (name.compare(QLatin1String("src"), Qt::CaseInsensitive) != 0 || attribute.stop == attribute.nameStop)
            continue;
        // A quoted value starts past its quote; an unquoted one past "=" or a blank.
        const QChar before = tag.at(attribute.valueStart - 1);
        const bool quoted = before == u'"' || before == u'\'';
        ImgSource found;
        // For src="a.jpg" the span begins at the opening quote and runs through attribute.stop, so
        // a replacement takes the old quotes away too; an unquoted value's span begins at the
        // value itself.
        found.start = quoted ? attribute.valueStart - 1 : attribute.valueStart;
        found.length = attribute.stop - found.start;
        found.value = tag.mid(attribute.valueStart, attribute.valueStop - attribute.valueStart);
        return found;
    }
    return {};
}

QString ReplaceImgSource(const QString &tag, const QString &name)
{
    const ImgSource source = FindImgSource(tag);
    if (source.start < 0)
        return tag;
    QString quoted = name;
    // A double quote in the name would close the new quoted value early, so it is written as its
    // escape.
    quoted.replace(u'"', QLatin1String("%22"));
    return QString(tag).replace(source.start, source.length, u'"' + quoted + u'"');
}

QString ReadableSource(const QString &value)
{
    bool utf8 = false;
    const QString decoded = DecodeBytes(ByteTextToBytes(value), CodePageUtf8, &utf8);
    return utf8 ? decoded : value;
}

QString BookPictureOfSource(const QString &value, const QStringList &folders)
{
    const QString readable = ReadableSource(value);
    const QString file = ResolveBookPicture(readable, folders);
    if (!file.isEmpty() || !readable.contains(u'%'))
        return file;
    return ResolveBookPicture(QUrl::fromPercentEncoding(readable.toUtf8()), folders);
}
