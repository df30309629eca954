// A recorder in front of the main window's entry layer: it notes every call
// and answers for the owners a test names.
#pragma once

#include "quillery/mainwin/SubsystemEntries.h"

#include <QHash>
#include <QStringList>
#include <vector>

class RecordingEntries : public EntryRecorder
{
public:
    struct Call
    {
        QString name;
        QVariantList args;
    };
    std::vector<Call> calls;
    // Routines that answer, with their answer; the others are not there.
    QHash<QString, bool> owners;

    RecordingEntries() { InstallEntryRecorder(this); }
    ~RecordingEntries() override { InstallEntryRecorder(nullptr); }

    EntryAnswer Call(const QString &name, const QVariantList &args) override
    {
        calls.push_back({name, args});
        const auto owner = owners.constFind(name);
        return owner == owners.constEnd() ? EntryAnswer{} : EntryAnswer{true, *owner};
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto &c : calls)
            list << c.name;
        return list;
    }
    // The arguments of the first call of `name`; empty when it was not called.
    QVariantList argsOf(const QString &name) const
    {
        for (const auto &c : calls) {
            if (c.name == name)
                return c.args;
        }
        return {};
    }
    void clear() { calls.clear(); }
};
