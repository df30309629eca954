/*
 * Writes an output file under a temporary name beside its target and moves it into place only once
 * complete. create picks between a direct write (target exists and is no regular file) and a fresh
 * temporary file; the caller writes through stream(), then calls close, then publish. The
 * destructor closes whatever is still open and removes the temporary file unless publish
 * succeeded, which is what cleans up after every failing path.
 */
#include "plimsa/PendingFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plimsa {

PendingFile::~PendingFile()
{
    if (file)
        std::fclose(file);
    // temp_path is empty when the file was written directly or has already been published, so
    // neither the device nor the published file is removed.
    if (!temp_path.empty())
        ::unlink(temp_path.c_str());
}

bool PendingFile::create(const std::string &target)
{
    target_path = target;
    struct stat status;
    if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            direct = true;
            file = std::fopen(target.c_str(), "wb");
            return file != nullptr;
        }
        // Resolving links puts the temporary file beside the real file, so the rename replaces
        // that file rather than the link; a target that does not exist yet keeps its name as
        // given.
        if (char *resolved = ::realpath(target.c_str(), nullptr)) {
            target_path = resolved;
            std::free(resolved);
        }
    }
    const auto slash = target_path.rfind('/');
    // Everything up to and including the last slash; a bare name gives an empty folder, so the
    // temporary file goes in the current directory.
    const std::string folder = slash == std::string::npos ? std::string() : target_path.substr(0, slash + 1);
    for (int attempt = 0;; ++attempt) {
        const std::string name
            = folder + ".plimsa-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        // O_EXCL never reuses a name another run holds; mode 0666 leaves the permissions to the umask.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a name collision is retried, with the next attempt number, for attempts 0 to
            // 100; any other error ends create at once.
            if (errno == EEXIST && attempt < 100)
                continue;
            return false;
        }
        file = ::fdopen(fd, "wb");
        if (!file) {
            // close and unlink may change errno, so the fdopen error is restored for the caller's
            // message.
            const int saved = errno;
            ::close(fd);
            ::unlink(name.c_str());
            errno = saved;
            return false;
        }
        temp_path = name;
        return true;
    }
}

bool PendingFile::close()
{
    const bool failed = std::ferror(file) != 0;
    // errno is taken before fclose so that, after a failed write, the caller reports that failure
    // rather than anything fclose sets.
    const int saved = errno;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (failed)
        errno = saved;
    return !failed && closed;
}

bool PendingFile::publish(bool replace)
{
    if (direct)
        return true;
    int result;
    if (replace) {
        result = std::rename(temp_path.c_str(), target_path.c_str());
    } else {
        result = ::renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, target_path.c_str(), RENAME_NOREPLACE);
        // EINVAL here means the file system does not support RENAME_NOREPLACE; the lstat check
        // also counts a dangling link as an existing target.
        if (result != 0 && errno == EINVAL) {
            // The file system cannot refuse to replace by itself: look first, then move.
            struct stat status;
            if (::lstat(target_path.c_str(), &status) == 0) {
                errno = EEXIST;
                return false;
            }
            result = std::rename(temp_path.c_str(), target_path.c_str());
        }
    }
    if (result != 0)
        return false;
    // Clearing the name keeps the destructor from unlinking the published file.
    temp_path.clear();
    return true;
}

} // namespace plimsa
