/*
 * Points the program at a fresh temporary program folder and resets the settings and book globals
 * a conversion reads, so each environment starts from the same state. Helpers then write inputs
 * into that folder, build import requests, read output lines back and answer modal message boxes
 * through the modal seam. ExpectViewShows joins these: it queues an answer, runs the import driver
 * the main window uses, checks that every modal was answered and every queued answer used, then
 * searches the text of the resulting view.
 */
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/ScreenMeasures.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

// folder_ is declared before programFolder_, so the temporary folder exists before its path is
// read here.
ImportTestEnvironment::ImportTestEnvironment(const QString &programFolderName)
    : programFolder_(programFolderName.isEmpty() ? folder_.path() : folder_.path() + u'/' + programFolderName)
{
    QDir().mkpath(programFolder_);
    SetProgramFileFolder(programFolder_);
    InitMainDefinitions(ReadScreenMeasures());
    SetDefaultSettings();
    CurrentBookAuthor.clear();
    CurrentBookTitle.clear();
    InputTitleFound = false;
    InputFileExt = QStringLiteral("txt");
    SpecialWords.clear();
    InstanceSerial = 1;
    BookSessionCounter = 0;
    // Runs after the program folder and default settings are set, so the work folder is opened
    // under this environment's state.
    OpenBookWorkFolder();
    ResetTxtImportState();
}

void ToolsFolderTest::SetUp()
{
    QDir().mkpath(dir + QStringLiteral("/Tools"));
    SetOutsideProgramFolder(dir);
}

void ToolsFolderTest::TearDown()
{
    // Clearing the lookup folder keeps later tests from searching a folder that is deleted with
    // env.
    SetOutsideProgramFolder(QString());
}

QString ImportTestEnvironment::WriteInput(const QString &name, const QByteArray &bytes) const
{
    const QString path = programFolder_ + QStringLiteral("/") + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

ImportRequest RequestFor(const QString &path)
{
    return BookImportRequest(path, QFileInfo(path).suffix().toLower());
}

QStringList OutputLines(const TxtOutputFile &out)
{
    // Splitting "a\r\nb\r\n" gives "a", "b" and an empty last entry, which is dropped; empty text
    // ends as an empty list.
    QStringList lines = out.Text().split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ByteTextOf(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString WritePicture(const QString &path, int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path, format);
    return path;
}

QString *ExpectMessage()
{
    return AnswerMessage(true);
}

QString *AnswerMessage(bool first)
{
    // Static, so the returned pointer stays valid after the call; each call clears it, so a later
    // call overwrites what an earlier pointer reads.
    static QString message;
    message.clear();
    AnswerNextModal([first](QDialog *window) {
        auto *box = static_cast<MsgFormWindow *>(window);
        message = box->text1->text();
        first ? box->BoxBut_Click() : box->But2_Click();
    });
    return &message;
}

void ExpectViewShows(const QString &input, const char *damage, const QStringList &shown, const QStringList &hidden)
{
    const std::string name = QFileInfo(input).fileName().toStdString();
    // An answer is queued only when a damage question is expected.
    QString *question = damage ? AnswerMessage(true) : nullptr;
    // Counts only this import's unanswered boxes from here on.
    ResetUnansweredModals();
    LoadedFilePath = input;
    const ImportResult made = RunImportDriver(*ImportDriverFor(QFileInfo(input).suffix()), RequestFor(input));
    EXPECT_EQ(UnansweredModals(), 0) << name;
    // The queued answer must have been used by this import.
    EXPECT_EQ(PendingModalAnswers(), 0) << name;
    ASSERT_FALSE(made.failed) << name;
    if (question) {
        EXPECT_EQ(question->toStdString(),
                  (input + "\r\nThe file is damaged: " + QString::fromLatin1(damage) + ".\r\nKeep the text that was read?")
                      .toStdString());
    }
    HtmlDocument view;
    // The working file is loaded as HTML, and its body's inner text is what shown and hidden are
    // checked against.
    ASSERT_TRUE(view.loadFile(made.workingFile)) << name;
    const QString text = view.body().innerText();
    for (const QString &words : shown)
        EXPECT_TRUE(text.contains(words)) << name << ": " << words.toStdString() << "\n" << text.toStdString();
    for (const QString &words : hidden)
        EXPECT_FALSE(text.contains(words)) << name << ": " << words.toStdString() << "\n" << text.toStdString();
}
