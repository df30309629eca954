#pragma once

#include <cstdio>
#include <string>

namespace plimsa {

// An output file written under a temporary name in the target's folder and moved
// onto the target only when it is complete, so that a failed run leaves no
// half-written file behind. The temporary file is removed unless published.
// A target that is a link is written through: the file it names is replaced.
// A target that exists and is no regular file (a device such as /dev/null or
// /dev/full, a pipe) is written directly, so its own failures are seen.
class PendingFile
{
public:
    PendingFile() = default;
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    ~PendingFile();

    // Creates the temporary file for binary writing; false with errno set on failure.
    bool create(const std::string &target);
    std::FILE *stream() const { return file; }
    // Flushes and closes the stream; false with errno set when a write failed.
    bool close();
    // Moves the closed file onto the target. Without `replace` an existing target
    // is kept and the call fails with EEXIST.
    bool publish(bool replace);

private:
    std::string target_path;
    std::string temp_path;
    std::FILE *file = nullptr;
    bool direct = false;
};

} // namespace plimsa
