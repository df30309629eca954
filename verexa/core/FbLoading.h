// Preparing a DuredirBook file for the source view: the file-name check, the
// decision on its encoding, the one decoding to wide text, and the cutting out
// of its binary parts.
#pragma once

#include "verexa/core/VerexaDefinition.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace verexa {

// True when the extension begins with "fb" (any case): a.fb2, a.FB2, a.fbz.
bool CheckFbFileName(const QString &path);

// The code page of the five names the settings offer; any other name gives 1251.
int CodePageOfCharset(const QString &charset);
QString XmlDeclarationFor(const QString &charset);
QString CharsetMetaTagFor(const QString &charset);
DocumentEncoding EncodingFor(const QString &charset);
// Lower-cases the name and keeps only windows-1251/1252/1250 and utf-8 (all else "utf-8").
void MakeXmlDeclaration(QString &charset, QString &declaration, int &codePage);
// The value becomes the default when the list does not hold it exactly.
void SetDefaultIfNotInList(const QStringList &list, QString &value, const QString &defaultValue);

struct DecodedBook {
    QString text;               // wide text
    DocumentEncoding encoding;  // the one it was decoded with
    DocumentEncoding declared;  // as the file says, before the input-encoding setting
    bool hasCharRefs = false;
    QString unknownCharset;     // a declared name no code page answers to (then read as windows-1251)
};

// UTF-16 by the statistical test; else a UTF-8 byte-order mark; else the
// declaration's encoding; else windows-1251. An input encoding other than
// "original" decides for 8-bit files. The bytes are decoded once, by that decision.
DecodedBook DecodeBookBytes(const QByteArray &bytes, const QString &inputEncoding);
// The decision alone (the text left empty).
DecodedBook DecideBookEncoding(const QByteArray &bytes, const QString &inputEncoding);

// The qualified name of the document's root element: the first start tag after
// the declaration, comments, processing instructions and a DOCTYPE; empty when there is none.
QString RootElementName(const QString &text);
// The prefix the root's start tag binds to the XLink namespace (the one links are written with);
// empty when it binds none; nothing while `text` does not yet hold the whole start tag.
std::optional<QString> XLinkPrefixOfRoot(const QString &text);

// Moves everything from the first "<binary" through the last "</binary>" into
// `binaries` and ends the text with the end tag of its own root element
// ("</DuredirBook>" when none is found), so a book made elsewhere keeps its root.
// No "<binary": true, nothing changes. A "<binary" without a later "</binary>":
// false, nothing changes.
[[nodiscard]] bool CutBinaryParts(QString &text, QString &binaries);

} // namespace verexa
