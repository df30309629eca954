#pragma once

// A program folder and a per-user settings store of its own for each test, with the download settings restored
// from it (an empty list unless the test writes "Tovrelay.ini" first) and the message box answered through the
// modal seam.

#include "platform/forms/ModalSeam.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct DownloaderFixture : ::testing::Test
{
    QTemporaryDir folder;
    QTemporaryDir configHome;
    const QByteArray keptConfigHome = qgetenv("XDG_CONFIG_HOME");
    ScopedProgramFolder programFolder;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
        programFolder.pointAt(folder.path());
        DownloaderSettingsFile = folder.filePath("Tovrelay.ini");
        RestoreDownloaderSettings();
        CreateDownloadFolders();
        ClearModalAnswers();
        ResetUnansweredModals();
    }
    void TearDown() override
    {
        ClearModalAnswers();
        qputenv("XDG_CONFIG_HOME", keptConfigHome);
    }

    // Saves a list of one download as an earlier run left it, named `name` in the output and partial folders;
    // the list stays in memory until the test forgets it (RedimDownloadArrays(-1)) as at the next start.
    static void SaveOneDownload(const QString &name, const QString &status, const QString &location,
                                const QString &size, qint64 bytes)
    {
        RedimDownloadArrays(2);
        DownFileName[2] = name;
        DownStatus[2] = status;
        DownFileLocation[2] = location;
        DownFileSize[2] = size;
        DownBytesReceived[2] = bytes;
        DownSavedAs[2] = DownOutPath + "/" + name;
        DownTmpFile[2] = PartialDownloadsFolder() + "/" + name;
        DownListCount = 1;
        ASSERT_TRUE(SaveDownloaderSettings());
    }

    static void Touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Answers the next message box with its button of that text ("yes", "no"), or closes it ("") and records
    // its message.
    static void AnswerBox(const QString &button, QString *message = nullptr)
    {
        AnswerNextModal([button, message](QDialog *box) {
            if (message) {
                for (QLabel *label : box->findChildren<QLabel *>()) {
                    if (!label->text().isEmpty())
                        *message = label->text();
                }
            }
            if (button.isEmpty()) {
                box->close();
                return;
            }
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
                if (b->text() == button && b->isVisible()) {
                    b->click();
                    return;
                }
            }
        });
    }
};
