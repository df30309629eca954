#include "quillery/import/TxtWorkFiles.h"

#include <utility>

void TxtInputFile::OpenText(const QString &text)
{
    text_ = text;
    position_ = 0;
    pastEnd_ = false;
}

void TxtInputFile::Close()
{
    text_.clear();
    position_ = 0;
}

QString TxtInputFile::TakeText()
{
    position_ = 0;
    return std::exchange(text_, QString());
}

bool TxtInputFile::ReadLine(QString &line)
{
    const qint64 size = text_.size();
    if (position_ >= size) {
        line.clear();
        pastEnd_ = true;
        return false;
    }
    qint64 end = position_;
    const QChar *data = text_.constData();
    while (end < size && data[end] != u'\r' && data[end] != u'\n')
        ++end;
    line = text_.mid(position_, end - position_);
    position_ = end;
    if (position_ < size && data[position_] == u'\r')
        ++position_;
    if (position_ < size && data[position_] == u'\n')
        ++position_;
    return true;
}

void TxtInputFile::SetPosition(qint64 position)
{
    position_ = qBound<qint64>(0, position, text_.size());
    pastEnd_ = false;
}

void TxtOutputFile::Open(qsizetype expectedSize, QString room)
{
    // Emptied by its size alone: clear() would give its memory back.
    text_ = std::move(room);
    text_.truncate(0);
    // Memory already held is taken as it is and grows only when the output
    // outgrows it: grown, it is moved, and moved memory costs as much as fresh.
    if (text_.capacity() == 0)
        text_.reserve(expectedSize);
}

void TxtOutputFile::WriteLine(const QString &line)
{
    text_ += line;
    text_ += QStringLiteral("\r\n");
}

void TxtOutputFile::InsertLine(qsizetype offset, const QString &line)
{
    text_.insert(offset, line + QStringLiteral("\r\n"));
}

void TxtOutputFile::Discard()
{
    text_.clear();
}
