#include "platform/files/SafeFileWrite.h"

#include "platform/files/FileNameLength.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 CopyChunk = 1 << 20;
constexpr int NameAttempts = 100;
constexpr int RandomLetters = 6;

// The file a write replaces: a link's final target, so that the link stays.
QString replacedFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    static const struct
    {
        QFileDevice::Permission qt;
        mode_t posix;
    } bits[]
        = {{QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
           {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
           {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    mode_t mode = 0;
    for (const auto &bit : bits)
        if (permissions.testFlag(bit.qt))
            mode |= bit.posix;
    return mode;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, CopyChunk)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Makes a rename in `folder` last through a crash; the rename itself has already happened.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new file beside the target, removed again unless it was renamed over it.
class TemporaryBeside
{
public:
    explicit TemporaryBeside(const QString &target)
        : m_target(QFile::encodeName(target))
    {
        const QFileInfo info(target);
        m_folder = QFile::encodeName(info.absolutePath());
        // As much of the target's name as leaves room in a name of the folder for the dots and the
        // random letters: a target whose name is as long as names get is written all the same.
        const int room = LongestNameIn(info.absolutePath()) - 2 - RandomLetters;
        const QString prefix
            = info.absolutePath() + QStringLiteral("/.") + CutNameToBytes(info.fileName(), room) + QLatin1Char('.');
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < NameAttempts && m_fd < 0; ++attempt) {
            QString name = prefix;
            for (int i = 0; i < RandomLetters; ++i)
                name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
            m_path = QFile::encodeName(name);
            // The mode goes through the umask like any new file's.
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    ~TemporaryBeside()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed && !m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    TemporaryBeside(const TemporaryBeside &) = delete;
    TemporaryBeside &operator=(const TemporaryBeside &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool append(const char *data, qint64 size) { return writeAll(m_fd, data, size); }

    // Flushes to disk, checks the size on disk, sets the mode (when given) and renames over the target.
    bool commit(qint64 expectedSize, const mode_t *mode)
    {
        struct stat written
        {
        };
        if (::fsync(m_fd) != 0 || ::fstat(m_fd, &written) != 0 || written.st_size != expectedSize)
            return false;
        if (mode && ::fchmod(m_fd, *mode) != 0)
            return false;
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 || ::rename(m_path.constData(), m_target.constData()) != 0)
            return false;
        m_renamed = true;
        syncFolder(m_folder);
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

// The mode a replacement keeps: the old file's, when there is one.
bool existingMode(const QString &path, mode_t &mode)
{
    struct stat old
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return false;
    mode = old.st_mode & 07777;
    return true;
}

} // namespace

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    bool given = false;
    return WriteFileSafelyInPieces(
        path, [&] { return std::exchange(given, true) ? QByteArray() : bytes; }, permissions);
}

bool WriteFileSafelyInPieces(const QString &path, const std::function<QByteArray()> &nextPiece,
                             QFileDevice::Permissions permissions)
{
    if (path.isEmpty())
        return false;
    const QString target = replacedFile(path);
    mode_t mode = 0;
    const bool keepMode = permissions ? (mode = modeOf(permissions), true) : existingMode(target, mode);
    TemporaryBeside file(target);
    if (!file.isOpen())
        return false;
    qint64 written = 0;
    for (QByteArray piece = nextPiece(); !piece.isEmpty(); piece = nextPiece()) {
        if (!file.append(piece.constData(), piece.size()))
            return false;
        written += piece.size();
    }
    return file.commit(written, keepMode ? &mode : nullptr);
}

bool CopyFileSafely(const QString &source, const QString &target)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    // Not blocking: a FIFO would wait for a writer before the check below refuses it.
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (input < 0)
        return false;
    struct stat info
    {
    };
    bool done = ::fstat(input, &info) == 0 && S_ISREG(info.st_mode);
    if (done) {
        TemporaryBeside file(replacedFile(target));
        done = file.isOpen();
        QByteArray buffer(CopyChunk, Qt::Uninitialized);
        qint64 copied = 0;
        while (done) {
            const ssize_t got = ::read(input, buffer.data(), size_t(buffer.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                done = got == 0;
                break;
            }
            done = file.append(buffer.constData(), got);
            copied += got;
        }
        const mode_t mode = info.st_mode & 07777;
        done = done && file.commit(copied, &mode);
    }
    ::close(input);
    return done;
}
