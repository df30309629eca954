// Joining several files into one: plain texts one after another, or HTML files
// into one document made of the first file's head and the bodies of all.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct JoinFilesOptions
{
    QString kind; // "html" or "txt"
    bool markParts = false; // HTML: an anchor "_Lw_Joined_<k>" before part k = 2, 3, ...
    bool deleteJoined = false; // delete the joined source files once the output is safe
    QString outputPath; // empty: the first entry's path without extension + "_Joined." or "_JoinedWithMarks." + kind
    // Called with each entry's index (from 0) before the entry is read, so that a long join shows how far it is.
    std::function<void(int index)> progress;
};

struct JoinFilesResult
{
    QString outputPath; // the path used (also when writing failed)
    bool written = false; // the output was written whole
    int joinedCount = 0; // parts really joined, each a file read whole
    QStringList leftOut; // entries not joined because they are missing, no plain file or cannot be read, in list order
    QStringList deletedFiles; // sources deleted after the output was safe
};

// Joins the readable files of `entries` in order. An empty list shows the
// "number of files" message and does nothing else. Only sources that were read
// are deleted, and only after the output was written and verified, never the
// output itself.
JoinFilesResult JoinFiles(const QStringList &entries, const JoinFilesOptions &options);
