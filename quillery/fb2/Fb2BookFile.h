// Writing a made DuredirBook text to its file: the name from the window's name
// box, the declared encoding, the rules that hold for the whole file (CR LF
// line ends, no empty line, no blank at a line start, no double blank), then
// a safe write (temporary file renamed over the target, so a failed write
// keeps the old file) and, when asked, the zip of the same bare name.
#pragma once

#include <QByteArray>
#include <QString>

// The bare name of the name box's text (folder and extension dropped), "noname" when blank.
QString Fb2TargetFileName(const QString &nameBoxText);

// The file's bytes for `encoding` ("utf-8", "windows-1251", "windows-1252", or
// another single-byte charset such as "koi8-r"; an unknown one is UTF-8) from
// the made text (UTF-8 byte text). In a single-byte charset a character it
// lacks is written as a character reference ("&#x2212;"), so none is lost;
// with `keepUnicode` "&nbsp;" also becomes the byte 160.
QByteArray Fb2FileBytes(const QString &utf8FileText, const QString &encoding, bool keepUnicode, bool removeLineEnds);

struct Fb2BookFileRequest {
    QString nameBoxText;
    QString outputFolder;
    QString encoding = QStringLiteral("utf-8");
    bool keepUnicode = false;
    bool removeLineEnds = false;
    bool zip = false;
    bool russian = false; // messages in Russian
};

struct Fb2BookFileResult {
    // Written also when the zip asked for could not be made: the .fb2 stays.
    enum Outcome { Written, Zipped, Failed };
    Outcome outcome = Failed;
    QString path;    // the written .fb2 or .zip; the intended .fb2 on failure
    QString message; // what to tell the user on failure, or of a zip that was not made
};

// The path the request writes to: the output folder, the bare name, ".fb2".
QString Fb2TargetPath(const Fb2BookFileRequest &request);

Fb2BookFileResult Fb2WriteBookFile(const QString &utf8FileText, const Fb2BookFileRequest &request);

// The message for a zip that could not be made of the written book.
QString Fb2ZipFailedMessage(const QString &zipPath, const QString &bookPath, bool russian);

// The message for a target that exists but cannot be replaced.
QString Fb2TargetLockedMessage(const QString &path, bool russian);
