// Settings and folders of a conversion in a test: a program folder of its
// own, the default settings, and this copy's work folders.
#pragma once

#include "quillery/import/ImportContract.h"
#include "quillery/import/TxtWorkFiles.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ImportTestEnvironment
{
public:
    // The program folder is a temporary folder, or a folder of that name inside one.
    explicit ImportTestEnvironment(const QString &programFolderName = QString());
    QString ProgramFolderPath() const { return programFolder_; }
    // Writes the bytes to a file of the program folder and returns its path.
    QString WriteInput(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir folder_;
    QString programFolder_;
};

// A test of its own program folder whose outside programs are looked up in
// that folder's Tools, where the test puts its stand-ins.
class ToolsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ImportTestEnvironment env;
    QString dir = env.ProgramFolderPath();
};

// The book opening's request for `path`, of the path's extension.
ImportRequest RequestFor(const QString &path);

// Byte text read back from a TxtOutputFile, split into its lines.
QStringList OutputLines(const TxtOutputFile &out);
// Byte text of a literal (Cyrillic letters stand for their Windows-1251 bytes).
QString ByteTextOf(const char *utf8);

// Answers the next message box with its first button; the text it showed is
// read through the returned pointer once it was answered.
QString *ExpectMessage();
// The same with the first button ("yes") or the second ("no"), as a question
// about a damaged file is answered.
QString *AnswerMessage(bool first);

// Opens `input` as the main window does, through the import driver of its
// extension, answering "yes" to a question about damage, and checks that the
// question named `damage` (null: nothing is asked) and that the view of the
// book shows each of `shown` and none of `hidden`.
void ExpectViewShows(const QString &input, const char *damage, const QStringList &shown, const QStringList &hidden);

// A picture of one colour saved in `format` ("PNG", "GIF"); returns the path.
QString WritePicture(const QString &path, int width, int height, const char *format);
