/*
 * Decodes a chunked reply body as it arrives, in pieces split at any byte. Take copies chunk data
 * straight out and gathers every other line in `line` across calls, then hands each whole line to
 * TakeLine. The state moves from SizeLine to Data to DataEnd and back to SizeLine for each chunk,
 * then from Trailer to Done after the size-0 chunk, or to Broken on a malformed line. State and
 * the partial line persist between calls.
 */
#include "shelfrove/engine/ChunkedBody.h"

namespace {

// No size line, chunk end or trailer line of a real server comes near this; a longer one is no chunked body.
constexpr qsizetype LongestLine = 8192;
// Fifteen hexadecimal digits still fit a signed 64-bit size.
constexpr int MostSizeDigits = 15;

// Gives the digit's value, or -1 for any non-hex character, which ends the digit loop in TakeLine.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray ChunkedBody::Take(const QByteArray &bytes)
{
    QByteArray data;
    qsizetype at = 0;
    while (at < bytes.size() && state != State::Done && state != State::Broken) {
        if (state == State::Data) {
            // At most the rest of the chunk and at most the bytes left. Comparing as qint64 keeps
            // a chunk larger than this read from narrowing.
            const qsizetype count = std::min<qint64>(remaining, bytes.size() - at);
            data += bytes.mid(at, count);
            at += count;
            remaining -= count;
            if (remaining == 0)
                state = State::DataEnd;
            continue;
        }
        const qsizetype end = bytes.indexOf('\n', at);
        // Without a newline the whole rest is kept as a partial line: "1a\r" now and "\n" next
        // call make the line "1a".
        line += bytes.mid(at, end < 0 ? bytes.size() - at : end - at);
        at = end < 0 ? bytes.size() : end + 1;
        // Checked before looking for the newline, so an endless line with no newline also breaks
        // the body.
        if (line.size() > LongestLine) {
            state = State::Broken;
            break;
        }
        if (end < 0)
            break;
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray text = line;
        line.clear();
        TakeLine(text);
    }
    return data;
}

void ChunkedBody::TakeLine(const QByteArray &text)
{
    switch (state) {
    case State::SizeLine: {
        qint64 size = 0;
        int digits = 0;
        for (; digits < text.size() && HexValue(text[digits]) >= 0; ++digits) {
            // A 16th hex digit breaks the body before it can overflow `size`.
            if (digits == MostSizeDigits) {
                state = State::Broken;
                return;
            }
            size = size * 16 + HexValue(text[digits]);
        }
        // Only blanks or a chunk extension (";name=value") may follow the size.
        const QByteArray rest = text.mid(digits).trimmed();
        // An empty size line (no digits) breaks the body. "1A;x=y" passes with size 26 and rest
        // ";x=y".
        if (digits == 0 || (!rest.isEmpty() && !rest.startsWith(';'))) {
            state = State::Broken;
            return;
        }
        remaining = size;
        // A size of 0 is the last chunk: only trailer lines remain.
        state = size == 0 ? State::Trailer : State::Data;
        return;
    }
    case State::DataEnd:
        state = text.isEmpty() ? State::SizeLine : State::Broken;
        return;
    case State::Trailer:
        // Non-empty trailer lines are skipped; only an empty line ends the body.
        if (text.isEmpty())
            state = State::Done;
        return;
    // Data never reaches here because Take consumes data itself; Done and Broken take no lines.
    default:
        return;
    }
}
