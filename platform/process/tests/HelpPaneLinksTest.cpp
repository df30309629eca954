/*
 * Checks how HtmlHelp_BeforeNavigate2 sorts the addresses a help pane is asked to go to. A
 * temporary folder is made the program folder, and an executable script named shelfrove is put
 * there to record how it gets started. Each address in the table is passed through, and every
 * address that comes back cancelled must also come back flagged. The test then collects the
 * script's records and expects exactly three starts, one for each web address with a host.
 */
#include "platform/process/HelpPaneLinks.h"

#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(HelpPaneLinks, BadAddressesAreCancelledAndWebLinksOpenInANewBrowser)
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder(folder.path());
    // The browser stand-in writes each argument list to a file of its own.
    QFile fake(folder.filePath("shelfrove"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // printf writes every argument followed by a bar, and mktemp makes a fresh file for each
    // start, so starts that run at the same time never overwrite each other's record.
    fake.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"$(mktemp '%1/started.XXXXXX')\"\n")
                   .arg(folder.path())
                   .toUtf8());
    fake.close();
    // Without the owner's execute bit the script cannot be started at all.
    fake.setPermissions(fake.permissions() | QFile::ExeOwner);

    const struct
    {
        const char *url;
        bool cancel;
    } cases[] = {
        {"", true},
        {"HTTP:///no-host", true},
        {"ftp:///no-host", true},
        {"file:///x/::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true},
        {"RES://ieframe.dll/navcancl.htm", true},
        {"About:Blank", true},
        {"\\\\server\\share\\page.htm", true},
        {"http://example.org/a b", true},
        {"FTP://host/file.zip", true},
        {"HTTPS://Example.org/Page", true},
        {"file:///help/Other.htm#part", false},
        {"Other.htm", false},
    };
    for (const auto &c : cases) {
        bool cancel = false;
        bool flagged = false;
        HtmlHelp_BeforeNavigate2(QString::fromLatin1(c.url), cancel, flagged);
        EXPECT_EQ(cancel, c.cancel) << c.url;
        EXPECT_EQ(flagged, c.cancel) << c.url;
    }

    QStringList started;
    (void)WaitFor([&] {
        started.clear();
        for (const QString &name : QDir(folder.path()).entryList({"started.*"}, QDir::Files)) {
            QFile record(folder.filePath(name));
            if (record.open(QIODevice::ReadOnly) && record.size() > 0)
                started << QString::fromUtf8(record.readAll());
        }
        return started.size() >= 3;
    });
    // The random names from mktemp say nothing about start order, so the records are sorted before
    // they are compared.
    started.sort();
    // The scheme reaches the browser in small letters, which is how its command line takes it; the rest
    // of the address stays as written.
    EXPECT_EQ(started, QStringList({"ftp://host/file.zip|", "http://example.org/a b|", "https://Example.org/Page|"}));
}
