/*
 * Backs the shared test helpers with Qt file calls and Linux process calls. It offers whole-file
 * reads and writes, and shell scripts that only their owner may run. It also has three scoped
 * objects that change process or thread state in their constructor and undo it in their
 * destructor. FileSizeLimit swaps the soft RLIMIT_FSIZE and the SIGXFSZ handler. ReadOnlyFolder
 * and UnreadablePath change a path's permission bits and, when the thread is permitted
 * CAP_DAC_OVERRIDE, drop the capabilities that let it pass over those bits until the object goes.
 */
#include "platform/testing/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns from this void function, so nothing is written; the caller sees the
    // fatal failure only through HasFatalFailure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The URLs' "%XX" become bytes through printf's "\xXX" (the shell's own printf knows no "\x").
const QByteArray WordStandInPaths
    = "wordpath() { env printf '%b' \"$(printf '%s' \"${1#file://}\" | sed 's/%/\\\\x/g')\"; }; "
      "for a; do o=\"$p\"; p=\"$a\"; done; o=$(wordpath \"$o\"); p=$(wordpath \"$p\"); ";

QString writeScript(const QString &folder, const QString &name, const QByteArray &body)
{
    const QString path = folder + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The shebang line and a final newline frame `body`, so a body needs neither.
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    // Read, write and execute for the owner only: the execute bit is what lets the script be
    // started as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    struct rlimit limit
    {
    };
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldSoft = limit.rlim_cur;
    // Only the soft limit changes; the hard limit read back is passed on as it was.
    limit.rlim_cur = bytes;
    // Without this, the first write past the limit would end the process with SIGXFSZ; ignored,
    // the write fails instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit
    {
    };
    // The limit is read again, so only the soft value saved above is put back.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_oldSoft;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

namespace {

// Raises or lowers CAP_DAC_OVERRIDE (and with `readSearch` CAP_DAC_READ_SEARCH) in the calling thread's
// effective set; false when it is not held.
bool setPermissionOverride(bool on, bool readSearch = false)
{
    // With `readSearch` the mask holds both bits, yet only CAP_DAC_OVERRIDE decides whether the
    // thread holds the power at all.
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (readSearch ? 1u << CAP_DAC_READ_SEARCH : 0u);
    // Version 3 takes two data words; both capabilities here lie below 32, so only data[0] is
    // touched.
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0 || !(data[0].permitted & (1u << CAP_DAC_OVERRIDE)))
        return false;
    if (on)
        data[0].effective |= mask & data[0].permitted;
    else
        data[0].effective &= ~mask;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder)
    : m_folder(folder)
{
    // r-x for everyone: the owner loses write, so with the override dropped no entry can be made
    // or removed in the folder.
    EXPECT_TRUE(QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther));
    // Remembers whether the capability was dropped, so the destructor raises it only then.
    m_lowered = setPermissionOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_lowered)
        setPermissionOverride(true);
    // Adds the owner's write bit to the folder's current bits instead of restoring a saved set.
    QFile::setPermissions(m_folder, QFile::permissions(m_folder) | QFile::WriteOwner);
}

UnreadablePath::UnreadablePath(const QString &path)
    : m_path(path)
    , m_permissions(QFile::permissions(path))
{
    // No permission bit for anyone: no read, no write, no search.
    EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    m_lowered = setPermissionOverride(false, true);
}

UnreadablePath::~UnreadablePath()
{
    if (m_lowered)
        setPermissionOverride(true, true);
    // Puts back exactly the bits read in the constructor.
    QFile::setPermissions(m_path, m_permissions);
}
