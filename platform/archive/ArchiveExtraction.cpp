/*
 * Reads an archive through libarchive one header at a time, checking each entry's name, its kind,
 * the entry count and the declared sizes before that entry is written, and then either writes
 * files under one folder or only lists the paths they would get. runUnpacker opens the reader with
 * every filter and five formats and installs a password callback whose PasswordState lives for the
 * whole run. It then hands the reader to an Unpacker, which keeps running size totals and the set
 * of paths already noted. A refusal empties the folder in write mode and clears the list; a
 * failure or damage keeps what was written. For RAR 4 input, checksums read separately from the
 * file headers are compared with a CRC-32 of each written file.
 */
#include "platform/archive/ArchiveExtraction.h"

#include "platform/archive/RarChecksums.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <memory>

namespace {

using UnpackReadHandle = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Read block size given to libarchive when opening, and the size of the buffer that each entry's
// data is copied through.
constexpr qint64 UnpackChunkBytes = 64 * 1024;

// Shared by runUnpacker, the libarchive callback and writeEntry for one run; answer keeps the
// UTF-8 bytes alive, because libarchive gets only a pointer into them.
struct PasswordState
{
    const ArchivePasswordPrompt *ask = nullptr;
    bool asked = false;
    bool declined = false;
    QByteArray answer;
};

// libarchive asks again after a wrong answer; the user is asked only once a run.
const char *passphraseCallback(archive *, void *data)
{
    auto *state = static_cast<PasswordState *>(data);
    // With no prompt, an empty function or a second request, null is returned; declined turns true
    // only if the user was never asked, so a wrong password after one real answer shows up as
    // damage rather than as a decline.
    if (state->asked || !state->ask || !*state->ask) {
        state->declined = state->declined || !state->asked;
        return nullptr;
    }
    state->asked = true;
    const QString answer = (*state->ask)();
    // An empty answer counts as declining; writeEntry then reports passwordDeclined when reading
    // the entry fails.
    if (answer.isEmpty()) {
        state->declined = true;
        return nullptr;
    }
    state->answer = answer.toUtf8();
    return state->answer.constData();
}

// Prefers the UTF-8 path, falls back to the raw path in the local 8-bit encoding, and yields ""
// when neither exists, which UnsafeEntryNameReason then refuses.
QString entryNameOf(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char *raw = archive_entry_pathname(entry))
        return QString::fromLocal8Bit(raw);
    return QString();
}

// Empty only for a regular file or a folder; a hard link is named as such whatever file type it
// reports, and every type other than a symbolic link counts as a device or special file.
QString entryKindReason(archive_entry *entry)
{
    if (archive_entry_hardlink(entry))
        return QStringLiteral("a hard link");
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return QString();
    case AE_IFLNK:
        return QStringLiteral("a symbolic link");
    default:
        return QStringLiteral("a device or special file");
    }
}

// Removes everything inside folder but keeps the folder itself; a subfolder that is a symbolic
// link is removed as a link, not followed.
void emptyFolder(const QString &folder)
{
    QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        if (info.isDir() && !info.isSymLink())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
}

// Writes the files, or only lists them.
enum class UnpackMode { Write, List };

// One Unpacker serves one run: result_ refers to the caller's UnpackResult, so every outcome lands
// there directly, and the totals and noted_ are never reset.
class Unpacker
{
public:
    Unpacker(const QString &folder, UnpackResult &result, const UnpackLimits &limits, UnpackMode mode,
             const UnpackSelection &wanted)
        : folder_(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())), result_(result), limits_(limits),
          mode_(mode), wanted_(wanted)
    {
    }

    // Returns true only at a clean end of the archive. A warning from the header read is accepted;
    // anything below ARCHIVE_WARN counts as damage with no entry name.
    bool run(archive *a, PasswordState &password)
    {
        archive_entry *entry = nullptr;
        int count = 0;
        for (;;) {
            const int status = archive_read_next_header(a, &entry);
            if (status == ARCHIVE_EOF)
                return true;
            if (status < ARCHIVE_WARN)
                return damaged(a, QString());
            const QString name = entryNameOf(entry);
            // The count is checked before the name, so with a limit of 10000 the 10001st header is
            // refused by its own name even if it is otherwise sound.
            if (++count > limits_.entries)
                return refuse(name, QStringLiteral("the archive holds more than %1 entries").arg(limits_.entries));
            // The name is checked before the kind, so a link whose path holds ".." is reported for
            // its path.
            QString reason = UnsafeEntryNameReason(name);
            if (reason.isEmpty())
                reason = entryKindReason(entry);
            if (!reason.isEmpty())
                return refuse(name, QStringLiteral("the entry is ") + reason);
            // An entry with no declared size skips these checks and meets only the written-size
            // checks. A negative size adds nothing. Example: a limit of 100 per entry and 150 in
            // total, with declared sizes 80 and 80: both pass alone, but the second brings the
            // total to 160 and is refused.
            if (archive_entry_size_is_set(entry)) {
                const qint64 declared = archive_entry_size(entry);
                if (declared > limits_.entryBytes)
                    return refuse(name, sizeReason(QStringLiteral("its declared size"), limits_.entryBytes));
                declaredTotal_ += qMax<qint64>(declared, 0);
                if (declaredTotal_ > limits_.totalBytes)
                    return refuse(name, sizeReason(QStringLiteral("the declared sizes"), limits_.totalBytes));
            }
            const QString target = folder_ + QLatin1Char('/') + relativePathOf(name);
            if (archive_entry_filetype(entry) == AE_IFDIR) {
                // With a selection, folder entries create nothing; a selected file's folders come
                // from mkpath in writeEntry.
                if (mode_ == UnpackMode::Write && !wanted_ && !QDir().mkpath(target))
                    return failed(name, QStringLiteral("cannot create the folder"));
                continue;
            }
            // An entry not read here is passed over by the next header call.
            if (mode_ == UnpackMode::List) {
                noteFile(target);
                continue;
            }
            // count includes folder headers, and RarFileChecksums gives -1 for those, so index
            // count-1 follows entry order; a shorter list, or the empty one for non-RAR-4 input,
            // means no comparison.
            const qint64 checksum = count <= rarChecksums_.size() ? rarChecksums_[count - 1] : -1;
            // An unselected file is neither written, nor compared, nor counted in writtenTotal_.
            if ((!wanted_ || wanted_(target)) && !writeEntry(a, name, target, password, checksum))
                return false;
        }
    }

    static QString sizeReason(const QString &what, qint64 limit)
    {
        return what + QStringLiteral(" pass the limit of %1 bytes").arg(limit);
    }

    // Backslashes become slashes and empty or "." parts drop out: "a\\.\\b//c" gives "a/b/c". ".."
    // is left alone here because UnsafeEntryNameReason has already refused it.
    static QString relativePathOf(const QString &name)
    {
        QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts.removeAll(QStringLiteral("."));
        return parts.join(QLatin1Char('/'));
    }

    // The RAR 4 checksums of the archive's files in entry order, to compare with what was unpacked.
    void setRarChecksums(QList<qint64> checksums) { rarChecksums_ = std::move(checksums); }

private:
    // Truncates any existing file, so a later entry of the same name replaces an earlier one. The
    // path is noted before the data is copied in chunks, while a CRC-32 and both size counters are
    // kept.
    bool writeEntry(archive *a, const QString &name, const QString &target, PasswordState &password,
                    qint64 checksum)
    {
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return failed(name, QStringLiteral("cannot create the folder"));
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failed(name, QStringLiteral("cannot write the file"));
        noteFile(target);
        QByteArray buffer(UnpackChunkBytes, Qt::Uninitialized);
        qint64 written = 0;
        quint32 crc = 0;
        for (;;) {
            const la_ssize_t n = archive_read_data(a, buffer.data(), size_t(buffer.size()));
            if (n == 0) {
                // A checksum of -1 means there is nothing to compare; otherwise the crc, which is
                // 0 for an empty file, must equal the header value, and on a mismatch the file and
                // its path are dropped.
                if (checksum < 0 || crc == checksum)
                    return true;
                file.close();
                file.remove();
                result_.files.removeAll(target);
                noted_.remove(target);
                return failed(name, QStringLiteral("CRC error: the unpacked data do not match the archive's checksum"));
            }
            // A read error removes the partial file from disk and from both lists. It is reported
            // as a declined password only after the prompt was declined; otherwise libarchive's
            // text is used.
            if (n < 0) {
                file.close();
                file.remove();
                result_.files.removeAll(target);
                noted_.remove(target);
                if (password.declined) {
                    result_.passwordDeclined = true;
                    result_.entryName = name;
                    result_.reason = QStringLiteral("no password was given");
                    return false;
                }
                return damaged(a, name);
            }
            crc = quint32(crc32(crc, reinterpret_cast<const Bytef *>(buffer.constData()), uInt(n)));
            written += n;
            writtenTotal_ += n;
            // Checked after the chunk is counted but before it is written; refuse then empties the
            // whole folder, this file included.
            if (written > limits_.entryBytes) {
                file.close();
                return refuse(name, sizeReason(QStringLiteral("its unpacked size"), limits_.entryBytes));
            }
            if (writtenTotal_ > limits_.totalBytes) {
                file.close();
                return refuse(name, sizeReason(QStringLiteral("the unpacked sizes"), limits_.totalBytes));
            }
            if (file.write(buffer.constData(), n) != n) {
                file.close();
                return failed(name, QStringLiteral("cannot write the file"));
            }
        }
    }

    // Each file once, however many entries name it.
    void noteFile(const QString &target)
    {
        if (!noted_.contains(target)) {
            noted_.insert(target);
            result_.files.append(target);
        }
    }

    // Only write mode empties the folder, since a listing wrote nothing; files is cleared in both
    // modes, so no partial list survives a refusal.
    bool refuse(const QString &name, const QString &reason)
    {
        if (mode_ == UnpackMode::Write)
            emptyFolder(folder_);
        result_.files.clear();
        result_.refused = true;
        result_.entryName = name;
        result_.reason = reason;
        return false;
    }

    // Leaves refused false and keeps the files already written, both on disk and in the list.
    bool failed(const QString &name, const QString &reason)
    {
        result_.entryName = name;
        result_.reason = reason;
        return false;
    }

    // Prefers libarchive's own message; name is empty when the header read itself failed.
    bool damaged(archive *a, const QString &name)
    {
        const char *text = archive_error_string(a);
        return failed(name, text ? QString::fromLocal8Bit(text) : QStringLiteral("the archive is damaged"));
    }

    // Made absolute and cleaned once, so every target and listed path shares one spelling.
    QString folder_;
    UnpackResult &result_;
    UnpackLimits limits_;
    UnpackMode mode_;
    UnpackSelection wanted_;
    QSet<QString> noted_;
    // Counts every entry whose size is set, including entries that are not selected and entries
    // later replaced by a namesake.
    qint64 declaredTotal_ = 0;
    qint64 writtenTotal_ = 0;
    QList<qint64> rarChecksums_;
};

} // namespace

// Checks run in order: empty, leading slash or backslash, drive letter, a part equal to "..", a
// zero character. Only whole parts count: "..x/y.." passes while "a\\..\\x" fails, and "c:x" fails
// on the drive letter.
QString UnsafeEntryNameReason(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("an entry without a name");
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return QStringLiteral("an absolute path");
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (driveLetter.match(name).hasMatch())
        return QStringLiteral("a path with a drive letter");
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("a path that leaves its folder (\"..\")");
    if (name.contains(QChar(0)))
        return QStringLiteral("a name with a zero character");
    return QString();
}

namespace {

// Every filter, but only these five formats; input in any other format fails to open.
void supportReadFormats(archive *a)
{
    archive_read_support_filter_all(a);
    archive_read_support_format_zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_tar(a);
}

// libarchive's last message for a, or fallback when it has none.
QString archiveReason(archive *a, const char *fallback)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QString::fromLatin1(fallback);
}

} // namespace

// Drains the first entry's data with no password callback set; n ends at 0 on a clean end of the
// entry and below 0 when the reader reports an error.
bool ArchiveFirstEntryReads(const QString &archivePath, QString *error)
{
    UnpackReadHandle a(archive_read_new(), archive_read_free);
    supportReadFormats(a.get());
    archive_entry *entry = nullptr;
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), size_t(UnpackChunkBytes))
            != ARCHIVE_OK
        || archive_read_next_header(a.get(), &entry) < ARCHIVE_WARN) {
        if (error)
            *error = archiveReason(a.get(), "cannot open the archive");
        return false;
    }
    QByteArray buffer(UnpackChunkBytes, Qt::Uninitialized);
    la_ssize_t n = 0;
    while ((n = archive_read_data(a.get(), buffer.data(), size_t(buffer.size()))) > 0) {
    }
    if (n < 0 && error)
        *error = archiveReason(a.get(), "the archive is damaged");
    return n == 0;
}

namespace {

bool runUnpacker(const QString &archivePath, const QString &folder, UnpackResult &result,
                 const ArchivePasswordPrompt &askPassword, const UnpackLimits &limits, UnpackMode mode,
                 const UnpackSelection &wanted)
{
    // Reset first, so nothing from an earlier run leaks into this one.
    result = UnpackResult();
    UnpackReadHandle a(archive_read_new(), archive_read_free);
    PasswordState password;
    password.ask = &askPassword;
    supportReadFormats(a.get());
    archive_read_set_passphrase_callback(a.get(), &password, passphraseCallback);
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), size_t(UnpackChunkBytes))
        != ARCHIVE_OK) {
        result.reason = archiveReason(a.get(), "cannot open the archive");
        return false;
    }
    Unpacker unpacker(folder, result, limits, mode, wanted);
    // Checksums are read only when writing, since a listing never reads entry data.
    if (mode == UnpackMode::Write)
        unpacker.setRarChecksums(RarFileChecksums(archivePath));
    return unpacker.run(a.get(), password);
}

} // namespace

bool UnpackArchiveToFolder(const QString &archivePath, const QString &folder, UnpackResult &result,
                           const ArchivePasswordPrompt &askPassword, const UnpackLimits &limits,
                           const UnpackSelection &wanted)
{
    // Checked here because writeEntry's mkpath would otherwise create a missing folder.
    if (!QFileInfo(folder).isDir()) {
        result = UnpackResult();
        result.reason = QStringLiteral("the unpack folder does not exist");
        return false;
    }
    return runUnpacker(archivePath, folder, result, askPassword, limits, UnpackMode::Write, wanted);
}

bool ListArchiveFiles(const QString &archivePath, const QString &folder, UnpackResult &result,
                      const UnpackLimits &limits)
{
    // A listing takes no password prompt and no selection, so every file entry is checked and
    // noted.
    return runUnpacker(archivePath, folder, result, {}, limits, UnpackMode::List, {});
}
