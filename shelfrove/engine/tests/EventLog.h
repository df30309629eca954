#pragma once

#include "shelfrove/engine/DataConnection.h"

#include <QStringList>
#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(", ").toStdString() << ']';
}

// Records the events of a DataConnection as short words: "connected", "bytes 10", "failed 4", "disconnected",
// "stream 10".
struct EventLog
{
    QStringList events;

    explicit EventLog(DataConnection &connection)
    {
        QObject::connect(&connection, &DataConnection::Connected, [this](int) { events << "connected"; });
        QObject::connect(&connection, &DataConnection::Disconnected, [this](int) { events << "disconnected"; });
        QObject::connect(&connection, &DataConnection::DownloadFailed,
                         [this](int code, int) { events << QStringLiteral("failed %1").arg(code); });
        QObject::connect(&connection, &DataConnection::BytesReceived,
                         [this](qint64 bytes, int) { events << QStringLiteral("bytes %1").arg(bytes); });
        QObject::connect(&connection, &DataConnection::StreamBytes, [this](int count, const QByteArray &data, int) {
            events << QStringLiteral("stream %1").arg(count);
            streamed += data;
        });
    }

    bool Ended() const
    {
        return !events.isEmpty() && (events.last() == "disconnected" || events.last().startsWith("failed"));
    }
    // The events with each run of byte counts reduced to its last count: how the body was cut into
    // receives depends on timing, the sum does not.
    QStringList Summary() const
    {
        QStringList summary;
        for (const QString &event : events) {
            if (event.startsWith("bytes ") && !summary.isEmpty() && summary.last().startsWith("bytes "))
                summary.last() = event;
            else
                summary << event;
        }
        return summary;
    }
    QString Last() const { return events.isEmpty() ? QString() : events.last(); }

    QByteArray streamed;
};
