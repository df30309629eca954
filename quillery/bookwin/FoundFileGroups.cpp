/*
 * Buffers found paths and hands them to addEntry_ in groups sized against what is already listed.
 */
#include "quillery/bookwin/FoundFileGroups.h"

FoundFileGroups::FoundFileGroups(std::function<void(const QString &path)> addEntry)
    : addEntry_(std::move(addEntry))
{
}

void FoundFileGroups::found(const QString &path)
{
    kept_ << path;
    // With 100 listed, the 25th kept path lists the group.
    if (kept_.size() * 4 >= listed_)
        listAll();
}

void FoundFileGroups::listAll()
{
    for (const QString &path : std::as_const(kept_))
        addEntry_(path);
    listed_ += kept_.size();
    kept_.clear();
}

void FoundFileGroups::restart()
{
    kept_.clear();
    listed_ = 0;
}
