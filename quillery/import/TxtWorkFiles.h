// The two ends of a text pass: a work file read line by line with a position
// that can be saved and set back (the look-ahead routines read a block and
// return to where they started when it is not theirs), and an output written
// line by line. Both hold the work file's byte text in memory, one character
// per byte, so a position in the text is a byte offset in the file.
#pragma once

#include <QString>

// A line holding this character ends a work file.
inline constexpr QChar TxtEndMarkChar = QChar(1);
// The last text line of a prepared work file, before the end mark.
inline const QString TxtStopLine = QStringLiteral("AAA ERT TYU");

class TxtInputFile
{
public:
    // Reads from the text of a work file.
    void OpenText(const QString &text);
    void Close();
    // Closes the input and hands over its text, so that an output can write
    // into memory that is already in use instead of fresh memory.
    QString TakeText();

    // The next line without its line end (CR LF, CR or LF). At the end of the
    // input the line is emptied and the result is false; PastEnd() then tells
    // that the input ended without its end mark.
    bool ReadLine(QString &line);
    bool PastEnd() const { return pastEnd_; }

    qint64 Size() const { return text_.size(); }
    // Offset of the next byte to read, from 0.
    qint64 Position() const { return position_; }
    void SetPosition(qint64 position);

private:
    QString text_;
    qint64 position_ = 0;
    bool pastEnd_ = false;
};

class TxtOutputFile
{
public:
    // Starts an empty output with room for about `expectedSize` characters,
    // so that a long book grows without copies of itself on the way. The
    // output is written into `room`'s memory instead when given (the text an
    // earlier pass read): for a long book, memory the process does not hold
    // yet cost more to take than the writing itself.
    void Open(qsizetype expectedSize = 0, QString room = QString());
    // The line followed by CR LF.
    void WriteLine(const QString &line);
    // The line followed by CR LF, put in at `offset` of what was written.
    void InsertLine(qsizetype offset, const QString &line);
    // Drops what was written.
    void Discard();
    const QString &Text() const { return text_; }

private:
    QString text_;
};

// True when the line ends a work file.
inline bool IsTxtEndMarkLine(const QString &line)
{
    return line.contains(TxtEndMarkChar);
}
