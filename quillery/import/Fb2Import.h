// The DuredirBook 2.0 import: one ".fb2" file to the working ".html0" book with
// its headings, series, annotation, notes, pictures, description page and,
// when asked, a table of contents.
#pragma once

#include <QString>
#include <QStringList>

// Refusals of hostile files, named constants so the tests can reach past them.
constexpr int MaxFb2NestingDepth = 500;
constexpr int MaxFb2ImageTags = 10000;
// The view lays a paragraph out whole: one of 50 MB took minutes and gigabytes.
constexpr qsizetype MaxFb2TextRun = 1000000;

// The longest stretch of text between two tags, in one pass.
qsizetype LongestTextRun(QStringView text);

// Writes <workFolder>/<input name>.html0 and returns its path, or "" with the
// reason in *failure when the file cannot be read as a book (an unknown
// encoding, entity declarations, a body nested too deeply) or the book cannot
// be written; "" with *failure empty when the file was cut short and the user,
// asked, did not keep what was read. Pictures that do not load as pictures
// are named in *leftOut.
QString ImportFb2File(const QString &path, const QString &workFolder, QString *failure = nullptr,
                      QStringList *leftOut = nullptr);

// Turns the file's byte text into UTF-8 byte text by XML's rules: a byte-order
// mark first, then the declared encoding; no encoding named means UTF-8 when
// the bytes are valid UTF-8, else windows-1251. An empty `encoding` is taken
// from the text and handed back. False, with the text unchanged, for an
// encoding that cannot be decoded.
[[nodiscard]] bool DecodeXmlText(QString &text, QString &encoding);

// Reads the XML file at `path` and decodes it with DecodeXmlText. False, with
// the reason in *failure when given, when the file cannot be read or names an
// encoding that cannot be decoded.
[[nodiscard]] bool ReadXmlFileText(const QString &path, QString &text, QString *failure);

// Writes one picture file "Fb2toLwIm_<n>.png|jpg" into `workFolder` for each
// image tag whose binary decodes to a picture and puts a picture line in its
// place; a tag whose binary is not a picture is dropped and its id named in
// *leftOut; a tag without a binary stays. May set Fb2CoverTag.
void RestoreFb2Images(QString &text, const QString &workFolder, QStringList *leftOut = nullptr);

// The reason a DuredirBook or XML text may not be imported, or "".
QString HostileXmlReason(QStringView text);

// True when the XML text is whole (its root's end tag is there within its
// last kilobyte, every comment, CDATA section and processing instruction is
// closed), or when, asked once about all that is wrong, the user chooses to
// keep what was read: the opener of each section left open goes, so that the
// text after it stays the book's instead of vanishing into the section. A "<!--" inside a CDATA
// section or a processing instruction opens no comment.
[[nodiscard]] bool AcceptDamagedXmlBook(const QString &path, QString &text);

// Writes a page of byte text to `path` as WriteWholeFile does, converting it
// to bytes within its own buffer; the page is left empty.
bool WriteSpentByteText(const QString &path, QString &page);

// Makes the body of an imported book the page that is written: its header in
// front, `ending` and the closing tags behind, within the body's own buffer.
void MakeImportedHtmlPage(QString &body, const QString &header, const QString &ending);
