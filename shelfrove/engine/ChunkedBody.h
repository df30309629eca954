#pragma once

#include <QByteArray>

// The body of a reply sent in chunks ("Transfer-Encoding: chunked"), which servers send even to an HTTP/1.0
// request: each chunk is a line with its size in hexadecimal and that many bytes; a chunk of size 0 and
// optional trailer lines end the body. The decoder takes the bytes as they arrive and gives back the file's.
class ChunkedBody
{
public:
    // The file's bytes among the next bytes of the reply; whatever follows the end of the body is ignored.
    QByteArray Take(const QByteArray &bytes);
    // The last chunk and the trailer have arrived: the body is whole.
    bool Done() const { return state == State::Done; }
    // The bytes are not a chunked body: nothing more is taken.
    bool Broken() const { return state == State::Broken; }

private:
    enum class State { SizeLine, Data, DataEnd, Trailer, Done, Broken };
    // Acts on one whole line (its line end removed) of the size, data-end or trailer part.
    void TakeLine(const QByteArray &text);

    State state = State::SizeLine;
    qint64 remaining = 0; // bytes of the current chunk still to come
    QByteArray line;      // the part of a line received so far
};
