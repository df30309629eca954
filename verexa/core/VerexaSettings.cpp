/*
 * Turns the settings record into bytes and back, and restores and saves it as the program's
 * settings file. One visitor template lists the fields in file order, and both the writer and the
 * reader walk it, so the order is kept in one place only. Restore starts from defaults that depend
 * on the folders and on twips per pixel. It keeps a read record only when the whole record was
 * read, and it drops stored paths that no longer exist. Save takes the window's place from the
 * caller and the last file from the open document.
 */
#include "verexa/core/VerexaSettings.h"

#include "platform/files/SafeFileWrite.h"
#include "platform/record/BinaryRecord.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "verexa/core/VerexaDefinition.h"

#include <QFile>
#include <QString>

namespace verexa {

namespace {

// Every field in file order, read or written by the same visitor.
template <typename Visitor>
void visitFields(VerexaSettingsRecord &r, Visitor &&v)
{
    v(r.InputEncoding); v(r.NamespaceErrorWarning); v(r.OutputEncoding); v(r.OutputStyle);
    v(r.TagHighlighting); v(r.PreviewOnChange); v(r.ViewFontFamily); v(r.ViewFontSize);
    v(r.ViewFontWeight); v(r.ViewTextAlign); v(r.ViewLeftMargin); v(r.ViewRightMargin);
    v(r.ViewForeColor); v(r.ViewBackColor); v(r.NodeShift); v(r.TagColor);
    v(r.AttrNameColor); v(r.AttrValueColor); v(r.TagFontWeight); v(r.SoundsOn);
    v(r.ShowNbsp); v(r.CommandLineInfo); v(r.ValidateAgainst); v(r.SchemaFilePath);
    v(r.LastOpenFolder); v(r.LastSaveFolder); v(r.LastImageFolder); v(r.LastFilePath);
    v(r.WindowLeft); v(r.WindowTop); v(r.WindowWidth); v(r.WindowHeight);
}

// The overload is chosen by the field's type: text, 16-bit integer or float. A field of any other
// type would not compile.
struct FieldWriter {
    RecordWriter &w;
    void operator()(const QString &text) { w.Text(text); }
    void operator()(qint16 value) { w.Int16(value); }
    void operator()(float value) { w.Float32(value); }
};

struct FieldReader {
    RecordReader &r;
    void operator()(QString &text) { text = r.Text(); }
    void operator()(qint16 &value) { value = r.Int16(); }
    void operator()(float &value) { value = r.Float32(); }
};

QString defaultSchemaPath()
{
    return SchemasFolder + QStringLiteral("/DuredirBook.xsd");
}

} // namespace

VerexaSettingsRecord DefaultVerexaSettings()
{
    VerexaSettingsRecord record;
    record.SchemaFilePath = defaultSchemaPath();
    record.LastOpenFolder = BookSamplesFolder;
    // Window defaults are in twips: 10 pixels from the corner and 700 by 500 pixels. At 15 twips
    // per pixel the width is 10500.
    record.WindowLeft = float(10 * TwipsPerPixelX);
    record.WindowTop = float(10 * TwipsPerPixelY);
    record.WindowWidth = float(700 * TwipsPerPixelX);
    record.WindowHeight = float(500 * TwipsPerPixelY);
    return record;
}

QByteArray SettingsRecordBytes(const VerexaSettingsRecord &record)
{
    RecordWriter writer;
    // visitFields takes a non-const record, so the writer walks a copy; the writer itself changes
    // nothing.
    VerexaSettingsRecord copy = record;
    visitFields(copy, [&](auto &field) { FieldWriter{writer}(field); });
    return writer.Bytes();
}

bool ReadSettingsRecord(const QByteArray &bytes, VerexaSettingsRecord &record)
{
    RecordReader reader(bytes);
    // The reader fills a fresh record, so a failed read leaves the caller's record as it was.
    VerexaSettingsRecord read;
    visitFields(read, [&](auto &field) { FieldReader{reader}(field); });
    if (!reader.Ok())
        return false;
    record = read;
    return true;
}

SettingsRestore RestoreVerexaSettings(bool skipReading)
{
    Settings = DefaultVerexaSettings();
    SettingsRestore outcome = SettingsRestore::Defaults;
    if (!skipReading && FileExists(SettingsFile)) {
        QFile file(SettingsFile);
        // A file that cannot be opened gives empty bytes. Those fail to read, so the file is
        // deleted like a damaged one.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (ReadSettingsRecord(bytes, Settings)) {
            outcome = SettingsRestore::Read;
            if (!Settings.LastFilePath.isEmpty() && !FileExists(Settings.LastFilePath))
                Settings.LastFilePath.clear();
        } else {
            QFile::remove(SettingsFile);
            outcome = SettingsRestore::ReadError;
        }
    }
    // This check runs even when reading was skipped or failed.
    if (!FileExists(Settings.SchemaFilePath))
        Settings.SchemaFilePath = defaultSchemaPath();
    return outcome;
}

bool SaveVerexaSettings(const WindowPlace &place)
{
    VerexaSettingsRecord record = Settings;
    // The last file is stored only if it still exists on disk. It is copied back into Settings so
    // that memory matches the file.
    record.LastFilePath = FileExists(CurrentFilePath) ? CurrentFilePath : QString();
    Settings.LastFilePath = record.LastFilePath;
    record.WindowLeft = place.left;
    record.WindowTop = place.top;
    record.WindowWidth = place.width;
    record.WindowHeight = place.height;
    // A maximised window is stored one pixel inside its frame on each side. At 15 twips per pixel,
    // a left of 0 becomes 15 and a width of 19200 becomes 19170.
    if (place.maximised) {
        record.WindowLeft += float(TwipsPerPixelX);
        record.WindowTop += float(TwipsPerPixelY);
        record.WindowWidth -= float(2 * TwipsPerPixelX);
        record.WindowHeight -= float(2 * TwipsPerPixelY);
    }
    // A failed write returns false and leaves the previous settings file in place.
    return WriteFileSafely(SettingsFile, SettingsRecordBytes(record));
}

} // namespace verexa
