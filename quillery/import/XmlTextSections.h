// The parts of an XML book text that hold no markup, as XML reads them:
// comments, CDATA sections and processing instructions. The view reads a
// working book by HTML's rules, which read some of them otherwise (a CDATA
// section is a comment there, "<!-->" an empty one, an instruction ends at its
// first ">"), so the import hands them on in forms both read alike.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

enum class XmlSectionKind { Comment, Cdata, Instruction };

struct XmlSection
{
    XmlSectionKind kind;
    qsizetype start = 0; // at its "<"
    qsizetype end = -1; // just after its closer; -1 when it is never closed
};

// The length of the opener of a section of that kind ("<!--", "<![CDATA[", "<?").
qsizetype XmlSectionOpenerLength(XmlSectionKind kind);

// Every such section in text order: each ends at the first closer of its kind
// after its opener, and what it holds is data ("<!--" in a CDATA section opens
// no comment). The opener of a section that is never closed is taken for text,
// so the text after it is read as markup again. Linear in the text's length.
QList<XmlSection> FindXmlSections(QStringView text);

// Rewrites a decoded XML book (UTF-8 byte text) so that HTML reads what XML
// reads, within the text's own buffer: each CDATA section becomes its text
// with "&", "<" and ">" escaped; a comment whose text begins with ">" or "-"
// has that character written as a reference, and so has each ">" within a
// processing instruction before its "?>"; a numeric character reference
// to a number past the last character (past 32 bits too) becomes the
// replacement character, so that none is read as another character. Sections
// never closed stay as they are.
void MakeXmlTextReadAsHtml(QString &text);
