// Small file helpers the tests share: whole-file reads and writes, and
// executable shell scripts that stand in for outside programs.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// The file's bytes, or empty when it cannot be read.
QByteArray readBytes(const QString &path);

// Writes `bytes` as the whole file; a file that cannot be opened fails the test.
void writeBytes(const QString &path, const QByteArray &bytes);

// Writes an executable "#!/bin/sh" script `name` into `folder` and returns its path.
QString writeScript(const QString &folder, const QString &name, const QByteArray &body);

// The first commands of a stand-in word processor: $o is the output folder and $p the input
// file, as paths, from the file URLs that a conversion passes last.
extern const QByteArray WordStandInPaths;

// While it lives, no file of this process may grow past `bytes` (the way a full
// disk looks to a writer, and binding for root too); SIGXFSZ is ignored, so a
// write past the limit fails instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_oldSoft = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// While it lives, `folder` is read-only, also for root: the calling thread's
// power to override file permissions is lowered meanwhile.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString m_folder;
    bool m_lowered = false;
};

// While it lives, `path` (a folder or a file) can be neither read nor, for a folder, listed or entered,
// also by root: the calling thread's power to pass over file permissions is lowered meanwhile. Its
// permissions come back afterwards.
class UnreadablePath
{
public:
    explicit UnreadablePath(const QString &path);
    ~UnreadablePath();
    UnreadablePath(const UnreadablePath &) = delete;
    UnreadablePath &operator=(const UnreadablePath &) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_lowered = false;
};
