#include "quillery/book/ImgSource.h"

#include "platform/codepage/CodePage.h"
#include "quillery/text/BookLinks.h"

#include <QUrl>

namespace {

bool isTagBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

} // namespace

ImgSource FindImgSource(const QString &tag)
{
    const qsizetype end = tag.size();
    qsizetype i = tag.startsWith(u'<') ? 1 : 0;
    while (i < end && !isTagBlank(tag.at(i)) && tag.at(i) != u'/' && tag.at(i) != u'>')
        ++i; // the tag's name
    for (;;) {
        while (i < end && (isTagBlank(tag.at(i)) || tag.at(i) == u'/'))
            ++i;
        if (i >= end || tag.at(i) == u'>')
            return {};
        const qsizetype nameStart = i;
        ++i; // a name may begin with "="
        while (i < end && !isTagBlank(tag.at(i)) && tag.at(i) != u'/' && tag.at(i) != u'>' && tag.at(i) != u'=')
            ++i;
        const QStringView name = QStringView(tag).mid(nameStart, i - nameStart);
        while (i < end && isTagBlank(tag.at(i)))
            ++i;
        if (i >= end || tag.at(i) != u'=')
            continue; // an attribute without a value
        ++i;
        while (i < end && isTagBlank(tag.at(i)))
            ++i;
        if (i >= end || tag.at(i) == u'>')
            return {};
        ImgSource found;
        found.start = i;
        const QChar quote = tag.at(i);
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = tag.indexOf(quote, i + 1);
            i = close < 0 ? end : close + 1;
            found.value = tag.mid(found.start + 1, (close < 0 ? end : close) - found.start - 1);
        } else {
            while (i < end && !isTagBlank(tag.at(i)) && tag.at(i) != u'>')
                ++i;
            found.value = tag.mid(found.start, i - found.start);
        }
        found.length = i - found.start;
        // Of two sources the first counts, as in a browser.
        if (name.compare(QLatin1String("src"), Qt::CaseInsensitive) == 0)
            return found;
    }
}

QString ReplaceImgSource(const QString &tag, const QString &name)
{
    const ImgSource source = FindImgSource(tag);
    if (source.start < 0)
        return tag;
    QString quoted = name;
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
