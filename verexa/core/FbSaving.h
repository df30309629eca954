// The DuredirBook file made from the view's text: its declaration, one of the
// three layouts, the binary parts put back, the bytes of the save encoding.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace verexa {

void JoinDescriptionLinesForSave(QString &text, const QStringList &inlineTags);
// Makes sure the description's document-info names "Verexa" in program-used.
void UpdateDocumentInfo(QString &text);

struct SaveRequest {
    QString viewText;      // Fb2TextFromViewLines
    QString charset;       // the save encoding, "original" already resolved
    QString outputStyle;   // "compact", "line ends" or "tags tree"
    QString binaries;      // BinaryPartsText
    QStringList inlineTags;
};

struct SavedBook {
    QByteArray bytes;
    bool namespaceError = false; // "tags tree" fell back to "line ends"
    bool tooShort = false;       // nothing worth writing
    QString text;                // what the bytes hold, as text
};

// Characters the encoding lacks are written as "&#N;".
SavedBook MakeFb2File(const SaveRequest &request);

} // namespace verexa
