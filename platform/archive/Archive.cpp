/*
 * Packs one file into a zip that is built wholly in memory and then saved through the safe file
 * writer, and reads every entry of any archive libarchive recognises into a list in memory. Each
 * libarchive handle sits in a unique_ptr with its matching free function, so every early return
 * releases it. Errors go out through an optional QString pointer by way of fail, which always
 * returns false, so a caller can return its result directly.
 */
#include "platform/archive/Archive.h"

#include "platform/files/SafeFileWrite.h"

#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using WriteHandle = std::unique_ptr<archive, decltype(&archive_write_free)>;
using ReadHandle = std::unique_ptr<archive, decltype(&archive_read_free)>;
using EntryHandle = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Used both as the read size for the source file and as the size of the stack buffer for each
// entry's data.
constexpr qint64 ChunkSize = 64 * 1024;

// Sets the reason only when the caller passed an error pointer; a null pointer just drops the
// reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString reasonOf(archive *a)
{
    const char *text = archive_error_string(a);
    // libarchive may have no error text, so a fixed reason stands in to keep the message from
    // being empty.
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown archive error");
}

// libarchive's write callback: the client data is the QByteArray given to archive_write_open2.
// Returning the full size tells libarchive the whole block was taken.
la_ssize_t appendToBytes(archive *, void *bytes, const void *data, size_t size)
{
    static_cast<QByteArray *>(bytes)->append(static_cast<const char *>(data), qsizetype(size));
    return la_ssize_t(size);
}

// The whole zip in memory, so that it reaches the disk only through the safe writer.
bool zipOfOneFile(const QString &sourcePath, const QString &entryName, QByteArray &bytes, QString *error)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, "cannot read " + sourcePath);
    const QFileInfo info(sourcePath);

    WriteHandle zip(archive_write_new(), archive_write_free);
    // Deflate at level 9 with UTF-8 names. A last block of 1 byte stops libarchive from padding
    // the end of the output up to its block size.
    if (archive_write_set_format_zip(zip.get()) != ARCHIVE_OK
        || archive_write_set_options(zip.get(), "zip:compression=deflate,zip:compression-level=9,zip:hdrcharset=UTF-8")
            != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(zip.get(), 1) != ARCHIVE_OK
        || archive_write_open2(zip.get(), &bytes, nullptr, appendToBytes, nullptr, nullptr) != ARCHIVE_OK)
        return fail(error, reasonOf(zip.get()));

    EntryHandle entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), entryName.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The header carries the size before any data is written, so the size is taken from the open
    // file.
    archive_entry_set_size(entry.get(), source.size());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(zip.get(), entry.get()) != ARCHIVE_OK)
        return fail(error, reasonOf(zip.get()));

    qint64 written = 0;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(ChunkSize);
        // An empty read while atEnd is still false means the read failed, not that the file ended.
        if (chunk.isEmpty())
            return fail(error, "cannot read " + sourcePath);
        if (archive_write_data(zip.get(), chunk.constData(), size_t(chunk.size())) != chunk.size())
            return fail(error, reasonOf(zip.get()));
        written += chunk.size();
    }
    // Catches a total that differs from the size already written into the entry header.
    if (written != source.size())
        return fail(error, "cannot read " + sourcePath);
    if (archive_write_finish_entry(zip.get()) != ARCHIVE_OK || archive_write_close(zip.get()) != ARCHIVE_OK)
        return fail(error, reasonOf(zip.get()));
    return true;
}

} // namespace

bool WriteZipOfOneFile(const QString &sourcePath, const QString &zipPath, const QString &entryName, QString *error)
{
    QByteArray bytes;
    if (!zipOfOneFile(sourcePath, entryName, bytes, error))
        return false;
    // The fail branch runs only when the safe write returns false; if building the zip fails,
    // nothing is written to zipPath.
    return WriteFileSafely(zipPath, bytes) || fail(error, "cannot write " + zipPath);
}

bool ReadWholeArchive(const QString &archivePath, QList<ArchiveEntry> &entries, QString *error)
{
    // On a failure part-way through, entries keeps the entries read before it.
    entries.clear();
    ReadHandle reader(archive_read_new(), archive_read_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 10240) != ARCHIVE_OK)
        return fail(error, reasonOf(reader.get()));
    archive_entry *header = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &header)) == ARCHIVE_OK) {
        ArchiveEntry entry;
        const char *utf8 = archive_entry_pathname_utf8(header);
        // Prefers the UTF-8 name and falls back to the name decoded in the local file encoding.
        entry.name = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(header));
        entry.isFolder = archive_entry_filetype(header) == AE_IFDIR;
        char buffer[ChunkSize];
        la_ssize_t got;
        // Reads until 0, the end of the entry, or a negative error. A folder gives 0 at once, so
        // its data stays empty.
        while ((got = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0)
            entry.data.append(buffer, got);
        if (got < 0)
            return fail(error, reasonOf(reader.get()));
        entries.append(std::move(entry));
    }
    // The loop stops on any status other than ARCHIVE_OK, so a warning also ends the read and
    // counts as a failure; only ARCHIVE_EOF counts as success.
    if (status != ARCHIVE_EOF)
        return fail(error, reasonOf(reader.get()));
    return true;
}
