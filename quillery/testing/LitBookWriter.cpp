/*
 * Builds, for tests, the bytes of a small book container with coded pages, in the layout that the
 * extractor reads. LitPage codes page content as tagged element bytes. LitBookFile uses Package to
 * write the metadata, manifest and spine as coded tags, and Manifest to write the extractor's item
 * lists. It stores both with each item's data as named files listed in one directory chunk. A
 * fixed header, a piece table and a secondary block then give the offsets of the directory, the
 * counts and the content, each computed from fixed lengths so it matches where those bytes are
 * appended.
 */
#include "quillery/testing/LitBookWriter.h"
#include "quillery/import/LitUnpackCopy.h"
#include "quillery/testing/LittleEndianBytes.h"

#include <QtEndian>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Returns a code point as its UTF-8 bytes: values under 0x80 take one byte, so Char(3) is the
// single byte 3, while CustomName, 0x8000, takes three bytes.
QByteArray Char(uint value)
{
    const char32_t c = value;
    return QString::fromUcs4(&c, 1).toUtf8();
}

// A tag code value: its length plus one, then its characters.
QByteArray Counted(const QString &text)
{
    return Char(uint(text.size() + 1)) + text.toUtf8();
}

constexpr uint CustomName = 0x8000; // a tag or attribute given by its name
constexpr char Opening = 1, Closing = 2, Empty = 3;

// An element's start tag: a zero byte and the flags byte, then the name as CustomName followed by
// its counted text, then each attribute coded the same way followed by its counted value, and a
// final zero to end the attribute list. For example, Open("p", {}) gives 0, 1, CustomName's bytes,
// 2, 'p', 0.
QByteArray Open(const QString &name, const QList<std::pair<QString, QString>> &attributes, char flags = Opening)
{
    QByteArray code = QByteArray(1, '\0') + flags + Char(CustomName) + Counted(name);
    for (const auto &[attribute, value] : attributes)
        code += Char(CustomName) + Counted(attribute) + Counted(value);
    return code + '\0';
}

// Tags flagged Empty are written without a matching Close, as in Package and Picture.
QByteArray Close()
{
    return QByteArray(1, '\0') + Closing + '\1';
}

QByteArray Element(const QString &name, const QByteArray &content)
{
    return Open(name, {}) + content + Close();
}

// The extractor's manifest string: its length in characters as one byte (so
// at most 255 of them), then its UTF-8 bytes.
QByteArray Sized(const QString &text)
{
    // Sized("/") gives the byte 1 followed by '/'.
    return QByteArray(1, char(quint8(text.toUcs4().size()))) + text.toUtf8();
}

// Text media types other than CSS count as pages, so text/html is a page and text/css is not.
bool IsPage(const LitItem &item)
{
    return item.mediaType.startsWith(QLatin1String("text/")) && !item.mediaType.endsWith(QLatin1String("css"));
}

// The manifest lists every item, packageOnly ones included, while the spine refers, in the items'
// order, only to pages not marked packageOnly.
QByteArray Package(const QString &title, const QString &author, const QList<LitItem> &items)
{
    QByteArray manifest, spine;
    for (const LitItem &item : items) {
        manifest += Open(QStringLiteral("item"),
                         {{QStringLiteral("id"), item.internalName}, {QStringLiteral("href"), item.fileName},
                          {QStringLiteral("media-type"), item.mediaType}},
                         Empty);
        if (IsPage(item) && !item.packageOnly)
            spine += Open(QStringLiteral("itemref"), {{QStringLiteral("idref"), item.internalName}}, Empty);
    }
    const QByteArray metadata = Element(
        QStringLiteral("metadata"),
        Element(QStringLiteral("dc-metadata"), Element(QStringLiteral("dc:Title"), title.toUtf8())
                                                   + Element(QStringLiteral("dc:Creator"), author.toUtf8())));
    return Open(QStringLiteral("package"), {{QStringLiteral("unique-identifier"), QStringLiteral("id")}}) + metadata
           + Element(QStringLiteral("manifest"), manifest) + Element(QStringLiteral("spine"), spine) + Close();
}

// The extractor's list of the items: pages, other pages, style sheets, pictures.
QByteArray Manifest(const QList<LitItem> &items)
{
    QByteArray lists[4];
    int counts[4] = {};
    for (const LitItem &item : items) {
        if (item.packageOnly)
            continue;
        // Lists 0, 2 and 3 take pages, style sheets and everything else, and list 1 is never
        // filled, so its count is written as zero. Each entry is U32(0), then the internal name,
        // the file name and the media type as sized strings, then a zero byte.
        const int list = IsPage(item) ? 0 : item.mediaType.endsWith(QLatin1String("css")) ? 2 : 3;
        lists[list] += U32(0) + Sized(item.internalName) + Sized(item.fileName) + Sized(item.mediaType) + '\0';
        ++counts[list];
    }
    // The lists open with the sized string "/", and each list's count comes before its entries.
    QByteArray manifest = Sized(QStringLiteral("/"));
    for (int list = 0; list < 4; ++list)
        manifest += U32(quint32(counts[list])) + lists[list];
    return manifest;
}

// Writes value in little-endian order at byte offset at; those four bytes must already lie inside
// bytes.
void Put(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

// Each call appends one p element holding the text as raw UTF-8, then returns the page so calls
// can be chained.
LitPage &LitPage::Paragraph(const QString &text)
{
    body += Element(QStringLiteral("p"), text.toUtf8());
    return *this;
}

// The picture is one element flagged Empty, with no Close. Its source length is the name's size
// plus two, one for the skipped 'X' and one for the counted convention, so the name "p1" is
// written as 4, 'X', 'p', '1'.
LitPage &LitPage::Picture(const QString &internalName)
{
    constexpr uint ImageTag = 53, SourceAttribute = 1004;
    // A source's value starts with one character that the extractor skips.
    const QByteArray picture = QByteArray(1, '\0') + Empty + Char(ImageTag) + Char(SourceAttribute)
                               + Char(uint(internalName.size() + 2)) + 'X' + internalName.toUtf8() + '\0';
    body += Element(QStringLiteral("p"), picture);
    return *this;
}

// Wraps the paragraphs gathered so far in body and html elements; the page itself is not changed,
// so this can be called again.
QByteArray LitPage::Bytes() const
{
    return Element(QStringLiteral("html"), Element(QStringLiteral("body"), body));
}

QByteArray LitBookFile(const QString &title, const QList<LitItem> &items, const QString &author)
{
    std::map<QByteArray, QByteArray> files; // the directory lists its names in order
    files["/meta"] = Package(title, author, items);
    files["/manifest"] = Manifest(items);
    for (const LitItem &item : items) {
        if (!item.packageOnly)
            files["/data/" + item.internalName.toUtf8() + (IsPage(item) ? "/content" : "")] = item.data;
    }

    QByteArray content, entries;
    // Each entry holds the encoded name length, the name, a zero, the data's offset in content and
    // the data's length. Offsets build up in the map's name order, which is also the order in
    // which content is appended, so they stay in step.
    for (const auto &[name, data] : files) {
        entries += EncodedLitNumber(quint64(name.size())) + name + EncodedLitNumber(0) + EncodedLitNumber(quint64(content.size()))
                   + EncodedLitNumber(quint64(data.size()));
        content += data;
    }
    // All entries go into one directory chunk, after its 48-byte header; the entry count is
    // written as a 16-bit value in the chunk's last two bytes.
    constexpr qsizetype ChunkSize = 0x2000;
    QByteArray chunk(ChunkSize, '\0');
    chunk.replace(0, 4, "AOLL");
    Put(chunk, 4, quint32(ChunkSize - 48 - entries.size())); // the bytes left after the entries
    for (qsizetype at : {16, 20, 24, 28})
        Put(chunk, at, 0xffffffff); // no chunks before or after
    Put(chunk, 40, 1);
    chunk.replace(48, entries.size(), entries);
    qToLittleEndian(quint16(files.size()), chunk.data() + ChunkSize - 2);
    const auto directoryHeader = [](quint32 chunkSize, quint32 unknown, quint32 chunks) {
        return "IFCM" + U32(1) + U32(chunkSize) + U32(unknown) + U32(0xffffffff) + U32(0xffffffff) + U32(chunks) + U32(0);
    };
    const QByteArray directory = directoryHeader(ChunkSize, 0x100000, 1) + chunk;
    const QByteArray counts = directoryHeader(0x200, 0x20000, 0);

    // The offsets follow from fixed lengths: sizePiece = 40 + 5 * 16 + 232 = 352 and directoryAt =
    // 352 + 24 = 376, then the counts, the two 16-byte pieces at guidsAt and the content follow
    // end to end. The bytes appended below must come to exactly these lengths.
    constexpr qsizetype HeaderLength = 40, Pieces = 5, SecondaryLength = 232, SizePieceLength = 24;
    const qsizetype sizePiece = HeaderLength + Pieces * 16 + SecondaryLength;
    const qsizetype directoryAt = sizePiece + SizePieceLength, countsAt = directoryAt + directory.size();
    const qsizetype guidsAt = countsAt + counts.size(), contentAt = guidsAt + 32;

    QByteArray secondary(SecondaryLength, '\0');
    Put(secondary, 0, 2);
    Put(secondary, 4, 152); // the first block's length, where the tagged blocks start
    Put(secondary, 40, ChunkSize);
    Put(secondary, 104, 0x200);
    secondary.replace(152, 4, "CAOL");
    Put(secondary, 156, 2);
    Put(secondary, 160, 0x50);
    Put(secondary, 172, ChunkSize); // must match the directory's and the counts' headers
    Put(secondary, 176, 0x200);
    Put(secondary, 180, 0x100000);
    Put(secondary, 184, 0x20000);
    secondary.replace(200, 4, "ITSF");
    Put(secondary, 204, 4);
    Put(secondary, 208, 0x20);
    Put(secondary, 212, 1);
    // This must equal the offset at which the content is appended below.
    Put(secondary, 216, quint32(contentAt));
    Put(secondary, 228, 0x409);

    // These bytes must add up to HeaderLength, since the piece table written next is expected to
    // start there.
    QByteArray file = "ITOLITLS" + U32(1) + U32(HeaderLength) + U32(Pieces) + U32(SecondaryLength) + QByteArray(16, '\0');
    const std::pair<qsizetype, qsizetype> pieces[Pieces] = {{sizePiece, SizePieceLength},
                                                             {directoryAt, directory.size()},
                                                             {countsAt, counts.size()},
                                                             {guidsAt, 16},
                                                             {guidsAt + 16, 16}};
    for (const auto &[at, length] : pieces)
        file += U32(quint32(at)) + U32(0) + U32(quint32(length)) + U32(0);
    file += secondary;
    // The size piece records contentAt plus the content's length, which is the whole file's
    // length, because the content is appended last.
    file += U32(0x1fe) + U32(0) + U32(quint32(contentAt + content.size())) + QByteArray(12, '\0');
    file += directory + counts + QByteArray(32, '\0') + content;
    return file;
}
