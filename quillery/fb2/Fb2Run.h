// What one "make book" run of the DuredirBook export carries from stage to
// stage: the window's options on the way in, the values the stages hand on
// (headings, notes body, id redirections, binaries) on the way out. Every
// stage takes the run it belongs to, so two conversions never share state.
#pragma once

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>

// Marks the stages write in place of markup that must survive the element
// scan. They lie in the private-use area, which byte text never holds, so no
// text of the book can be mistaken for them.
namespace Fb2Mark {
// The "<" and ">" of note links, pictures and the escaped inline styles.
inline constexpr QChar TagOpen{0xE001};
inline constexpr QChar TagClose{0xE002};
// The "<" and ">" of the id marks that anchors leave behind.
inline constexpr QChar IdOpen{0xE003};
inline constexpr QChar IdClose{0xE004};
// The book's own "&lt;", "&gt;" and "&amp;", kept until the file is finished.
inline constexpr QChar TextLt{0xE011};
inline constexpr QChar TextGt{0xE012};
inline constexpr QChar TextAmp{0xE013};
} // namespace Fb2Mark

// Bold, italic and line-break marks of the element conversion.
namespace Fb2Char {
inline constexpr QChar BoldOn{20};
inline constexpr QChar BoldOff{21};
inline constexpr QChar ItalicOn{22};
inline constexpr QChar ItalicOff{23};
inline constexpr QChar Break{25};
} // namespace Fb2Char

struct Fb2IdRedirection {
    QString from; // "\"#" + id + "\""
    QString to;
};

struct Fb2Run {
    // Options of the export window.
    bool bookForLibrary = true;
    bool multiEmptyLines = false;
    bool keepPictureSizes = false;
    QString bookFile;          // the working .html0, against whose folder pictures resolve
    QString coverPictureFile;  // the picture chosen as the cover; empty for none
    QString signatureDate;     // the last line of the plain variant's signature

    // Handed on between the stages.
    bool bodyHasSections = false;
    QString titleAuthor;
    QString titleBook;
    QString titleSeries;
    QString bodyTitle;
    bool leadingPicture = false;
    QString leadingPicturePath;
    QList<Fb2IdRedirection> redirections;
    QString notesBody;
    QSet<QString> noteIds; // the ids of the notes body's sections: links to them are note links
    QString binaries; // the binary elements, each after a line end
    QString coverBinary;
};
