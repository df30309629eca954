// A search window in a temporary program folder, with its own settings store and the desktop's actions
// recorded instead of run.
#pragma once

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/process/DesktopActions.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/engine/TallyquestSettings.h"
#include "tallyquest/windows/ResultListModel.h"
#include "tallyquest/windows/TallyquestF.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TallyquestWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toUtf8());
        program = folder.path() + "/program";
        books = folder.path() + "/books";
        QDir().mkpath(program);
        QDir().mkpath(books);
        SetProgramFileFolder(program);
        SetDesktopActionRecorder([this](const DesktopRequest &r) {
            requests.push_back(r);
            return desktopStarts;
        });
        ClearModalAnswers();
        ResetUnansweredModals();
    }
    void TearDown() override
    {
        UnloadTallyquestF();
        SetDesktopActionRecorder({});
        SetProgramFileFolder(QString());
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // Settings with the given folders, all ticked, and no automatic search, saved before the window loads.
    void SaveSettings(const QStringList &folders, qint16 autoStart = 0)
    {
        InitTallyquestGlobals();
        RestoreTallyquestSettings();
        AutoStartSearch = autoStart;
        SearchFolderCount = qint16(folders.size());
        SearchFolders = QVector<QString>(1) + QVector<QString>(folders.begin(), folders.end());
        SearchFolderChecked = QVector<bool>(folders.size() + 1, true);
        SearchFolderChecked[0] = false;
        ASSERT_TRUE(SaveTallyquestSettings({15, 15, 9000, 6000}));
    }

    void Touch(const QString &relative, const QByteArray &bytes = "text")
    {
        const QString path = books + "/" + relative;
        QDir().mkpath(path.section('/', 0, -2));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList Column(int cell)
    {
        QStringList cells;
        ResultListModel *rows = TallyquestF()->Rows();
        for (int r = 0; r < rows->Rows(); ++r)
            cells << rows->Cell(r, cell);
        return cells;
    }

    // Answers the next message box by reading its text and pressing `button`.
    void AnswerMessage(QString &text, int button = 0x00000400 /* QMessageBox::Ok */)
    {
        AnswerNextModal([&text, button](QDialog *box) {
            text = box->findChild<QLabel *>("qt_msgbox_label")->text();
            box->done(button);
        });
    }

    QTemporaryDir folder;
    QString program, books;
    QByteArray oldConfig;
    std::vector<DesktopRequest> requests;
    bool desktopStarts = true; // whether the desktop has a program for each request
};
