#pragma once

// A browser window on stand-in panes in a temporary program folder, with a clock the test sets.

#include "FakePane.h"
#include "NewDownloaderRun.h"
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/AppTitle.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/browser/BrowserF.h"
#include "shelfrove/browser/ListEditorF.h"
#include "shelfrove/browser/ShelfroveDefinition.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SetProgramFileFolder(folder.path());
        programFolder.pointAt(folder.path());
        Shelfrove::SearchUserNavigation = false;
        ClearModalAnswers();
        ResetUnansweredModals();
    }

    void TearDown() override
    {
        LibsFExit();
        SearchFExit();
        if (window) {
            window->EndProgram = nullptr;
            delete window;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProgramFileFolder(QString());
    }

    // Makes the window and runs its load with these arguments.
    BrowserFWindow *Start(const QStringList &arguments = {})
    {
        window = CreateBrowserF([](QWidget *parent) { return new FakePane(parent); });
        window->Clock = [this] { return now; };
        window->EndProgram = nullptr;
        window->Form_Load(arguments);
        return window;
    }

    FakePane *Library() const { return static_cast<FakePane *>(window->Browser); }
    FakePane *Search() const { return static_cast<FakePane *>(window->WebSearch); }
    QString File(const QString &name) const { return folder.filePath(name); }

    NewDownloaderRun downloaderRun;
    QTemporaryDir folder;
    ScopedProgramFolder programFolder;
    // The window's load makes the shared windows the browser's; each test ends with them as they were.
    ScopedChange<QString> sharedTitle{AppTitle};
    ScopedChange<MsgBoxBuild> messageBoxBuild{MessageBoxBuild};
    BrowserFWindow *window = nullptr;
    qint32 now = 1000000;
};
