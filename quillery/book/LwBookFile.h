// The Leafwright book file (".html0" with a "<!lwfile" header): the working
// document plus a one-line header of seven book fields, its body plain or in
// zlib chunks, and the book's pictures in picture-data blocks at the end.
//
// Header: "<!lwfile " + flag ("1" compressed, "0" plain) + seven fields, each
// byte 03 + value + byte 04, then ">". Compressed body: chunk count N, body
// length L (32-bit little-endian), N chunk sizes, then N zlib streams; every
// chunk holds 4096 bytes of the body except the last, which holds the final 1
// to 4097 bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr char LwFileMarker[] = "<!lwfile";
inline constexpr int LwChunkSize = 4096;

// The seven header fields as the user typed them (wide text).
struct LwHeaderFields
{
    QString author;
    QString title;
    QString genre;
    QString language;
    QString rating;
    QString abstract;
    QString subtitle;
};

// The header as byte text: values trimmed of blanks, the author's CR LF pairs
// as LF, an empty rating as "not rated", the abstract in UTF-8 with four blanks
// in front; bytes 03 and 04, "<" and ">" removed from every value. The other
// fields are in the system code page; one it cannot hold whole is own text
// (UTF-8 behind its mark, platform/codepage/OwnText.h), whose bytes never hold
// a delimiter.
QString BuildLwHeader(const LwHeaderFields &fields, bool compressed);

// The length of the header through its ">" when `text` begins with "<!lwfile"
// (exact case) and holds a ">"; 0 otherwise.
qsizetype LwHeaderLength(const QString &text);
qsizetype LwHeaderLength(const QByteArray &bytes);
// Whether a header's flag (its tenth character) names a compressed body: any digit but "0".
bool LwHeaderIsCompressed(const QString &header);
// The seven field values of a header (byte text) as the user typed them: the
// abstract decoded from UTF-8, the others as own text; fields after a missing
// delimiter are empty.
QStringList ReadLwHeaderFields(const QString &header);
// Takes a leading header off `text`. `skipFields` is kept for callers: the
// fields are never returned. Always 0.
int RemoveLwHeader(QString &text, bool skipFields);

// The number of chunks a body of `length` bytes is cut into.
int LwChunkCount(qint64 length);
// Count, length, sizes and chunks of `body`.
QByteArray CompressLwBody(const QByteArray &body);
// Expands the count, length, sizes and chunks at the start of `data` into
// `body`. Every count and size is checked against `data` and every chunk must
// expand to its exact length; on any mismatch `body` is emptied, `errorText`
// says what is wrong and the result is false. `consumed` gets the number of
// bytes the compressed part takes.
[[nodiscard]] bool ExpandLwCompressedBody(const QByteArray &data, QByteArray &body, qsizetype *consumed = nullptr,
                                          QString *errorText = nullptr);

// A whole compressed book file: header (flag "1"), compressed body, pictures.
// Written through a temporary file that replaces `outFile` only once it is whole on disk.
[[nodiscard]] bool WriteLwCompressedFile(const LwHeaderFields &fields, const QByteArray &body, const QString &outFile,
                                         const QByteArray &pictureData);
