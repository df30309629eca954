// Status services for tests: keeps the last text of each status panel and
// installs itself for its lifetime.
#pragma once

#include "quillery/core/MainWindowServices.h"

#include <QHash>
#include <QString>

class RecordingStatusServices : public StatusServices
{
public:
    RecordingStatusServices() { InstallStatusServices(this); }
    ~RecordingStatusServices() override { InstallStatusServices(nullptr); }

    void SetStatusPanelText(const QString &key, const QString &text) override
    {
        panels[key] = text;
        ++writes;
    }
    void SetPageBoxShown(bool) override {}
    void SetMousePointer(int) override {}
    void BeginWaitPointer() override {}
    void EndWaitPointer() override {}

    QHash<QString, QString> panels;
    int writes = 0;
};
