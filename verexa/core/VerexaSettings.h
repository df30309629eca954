// Verexa's settings record and its file: the 32 fields in order, a text as a
// 16-bit byte count and its bytes (Windows-1251 when the text fits, else UTF-8
// behind a byte-order mark, so that paths with any letter come back), a flag or
// number as a signed 16-bit integer, a window measure as a 32-bit float in
// twips, little-endian.
#pragma once

#include <QString>

namespace verexa {

struct VerexaSettingsRecord {
    QString InputEncoding = QStringLiteral("original");
    qint16 NamespaceErrorWarning = 1;
    QString OutputEncoding = QStringLiteral("original");
    QString OutputStyle = QStringLiteral("tags tree");
    qint16 TagHighlighting = 1;
    qint16 PreviewOnChange = 1;
    QString ViewFontFamily = QStringLiteral("Verdana");
    QString ViewFontSize = QStringLiteral("10pt");
    QString ViewFontWeight = QStringLiteral("normal");
    QString ViewTextAlign = QStringLiteral("left");
    QString ViewLeftMargin = QStringLiteral("2px");
    QString ViewRightMargin = QStringLiteral("2px");
    QString ViewForeColor = QStringLiteral("#000000");
    QString ViewBackColor = QStringLiteral("#F5F5F5");
    qint16 NodeShift = 5;
    QString TagColor = QStringLiteral("#0000FF");
    QString AttrNameColor = QStringLiteral("#A52A2A");
    QString AttrValueColor = QStringLiteral("#008000");
    QString TagFontWeight = QStringLiteral("bold");
    qint16 SoundsOn = 1;
    qint16 ShowNbsp = 1;
    qint16 CommandLineInfo = 1;
    QString ValidateAgainst = QStringLiteral("schema");
    QString SchemaFilePath;
    QString LastOpenFolder;
    QString LastSaveFolder = QStringLiteral("c:\\");
    QString LastImageFolder = QStringLiteral("c:\\");
    QString LastFilePath;
    float WindowLeft = 0;
    float WindowTop = 0;
    float WindowWidth = 0;
    float WindowHeight = 0;
};

inline VerexaSettingsRecord Settings;

// The defaults that depend on the folders and the twips per pixel.
VerexaSettingsRecord DefaultVerexaSettings();
QByteArray SettingsRecordBytes(const VerexaSettingsRecord &record);
// False when the bytes do not hold one whole record (a short file among them).
[[nodiscard]] bool ReadSettingsRecord(const QByteArray &bytes, VerexaSettingsRecord &record);

enum class SettingsRestore { Defaults, Read, ReadError };
// Sets Settings to the defaults, then reads SettingsFile unless skipReading. A
// file that cannot be read is deleted and the defaults stay (ReadError: the
// caller says so). A missing last file is forgotten; a missing schema falls
// back to the default schema path.
SettingsRestore RestoreVerexaSettings(bool skipReading);

// The window's place as the record stores it: one pixel inside a maximised frame.
struct WindowPlace {
    float left, top, width, height;
    bool maximised;
};
// Writes the record through a temporary file renamed over SettingsFile; false keeps the old file.
[[nodiscard]] bool SaveVerexaSettings(const WindowPlace &place);

} // namespace verexa
