// The join, find-book and organizer windows on temporary folders, driven by
// their buttons; outside programs are recording scripts in the Tools folder.
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/bookwin/BookOrganizerF.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/bookwin/FindBookF.h"
#include "quillery/bookwin/JoinFilesF.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(true));

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// Records the text a label shows each time it is painted, once for each change, and runs `onPaint`.
class LabelPaints : public QObject
{
public:
    explicit LabelPaints(QLabel *label) : m_label(label) { label->installEventFilter(this); }
    QStringList texts;
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_label || event->type() != QEvent::Paint)
            return false;
        if (texts.isEmpty() || texts.last() != m_label->text())
            texts << m_label->text();
        if (onPaint)
            onPaint();
        return false;
    }

private:
    QLabel *m_label;
};

class BookWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path();
        // Outside programs write their arguments, one a line, to "<name>.args", renamed into place
        // once whole so that a reader never sees the file the shell has only just created.
        for (const char *program : {"morvane", "xdg-open"}) {
            const QString script = ProgramFolder + QStringLiteral("/Tools/") + QLatin1String(program);
            WriteFile(script, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\"\nmv \"$0.part\" \"$0.args\"\n"));
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::remove(script + QStringLiteral(".args"));
        }
        InstallBookWindowHost({[this](const QString &path) {
                                   opened << path;
                                   return true;
                               },
                               {},
                               {}});
    }
    void TearDown() override
    {
        InstallBookWindowHost({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed windows go
    }
    QString Path(const QString &relative) const { return dir + u'/' + relative; }
    // The arguments a recording program was started with, waiting for it to write them.
    static QStringList StartedWith(const char *program)
    {
        const QString file = ProgramFolder + QStringLiteral("/Tools/") + QLatin1String(program) + QStringLiteral(".args");
        (void)WaitFor([&] { return QFile::exists(file); });
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir tmp;
    QString dir;
    QStringList opened;
};

TEST_F(BookWindowsTest, JoinWindowSearchesSortsRemovesAndDropsFiles)
{
    for (const char *name : {"c.txt", "A.txt", "b.txt", "x.htm", "sub/d.txt"})
        WriteFile(Path(name), name);
    const ScopedChange folder(FindBookSearchFolder, dir);
    QPointer<JoinFilesWindow> w = JoinFilesF();
    w->FileExtB->setCurrentText(QStringLiteral("txt"));
    w->FindB->click();
    EXPECT_EQ(w->FoundBooksL->count(), 3); // no file from a subfolder, no other kind
    EXPECT_EQ(Entries(w->FoundBooksSL), QStringList({Path("A.txt"), Path("b.txt"), Path("c.txt")}));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("number of files: 3"));
    EXPECT_EQ(w->Text1->text(), Path("A_Joined.txt")); // from the first entry of the sorted list shown

    w->FoundBooksSL->item(0)->setSelected(true);
    w->FoundBooksSL->item(2)->setSelected(true);
    w->RemoveB->click();
    EXPECT_EQ(Entries(w->FoundBooksSL), QStringList({Path("b.txt")}));
    EXPECT_EQ(Entries(w->FoundBooksL), QStringList({Path("b.txt")}));
    w->SortFilesB->click();
    EXPECT_TRUE(w->FoundBooksL->isVisibleTo(w) && !w->FoundBooksSL->isVisibleTo(w));

    w->ClearB->click();
    w->FileExtB->setCurrentText(QStringLiteral("html"));
    w->AddDroppedFiles({Path("a.txt"), Path("b.HTML"), Path("b.HTML"), Path("c.html0"), Path("d.shtml"), Path("e.htm")});
    EXPECT_EQ(Entries(w->FoundBooksL), QStringList({Path("b.HTML"), Path("b.HTML"), Path("c.html0"), Path("d.shtml"),
                                                    Path("e.htm")}));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("number of files: 5"));
    EXPECT_TRUE(w->Text1->text().isEmpty()); // a drop proposes no name

    WriteFile(Path("gone"), "");
    w->PathToSearchT->setText(Path("gone/missing"));
    w->close();
    EXPECT_EQ(FindBookSearchFolder, QString());
}

TEST_F(BookWindowsTest, JoinThenLoadAndEditTheResult)
{
    for (const char *name : {"one.txt", "two.txt", "three.txt"})
        WriteFile(Path(QStringLiteral("my books/") + QLatin1String(name)), name);
    const ScopedChange folder(FindBookSearchFolder, Path("my books"));
    const ScopedChange saved(BookSaved, false);
    QPointer<JoinFilesWindow> w = JoinFilesF();
    w->FileExtB->setCurrentText(QStringLiteral("txt"));
    EXPECT_FALSE(w->LoadB->isEnabled());
    w->FindB->click();
    w->JoinFilesB->click();
    const QString joined = Path("my books/one_Joined.txt");
    EXPECT_EQ(w->Label3->text(), QStringLiteral("3 files have been joined"));
    EXPECT_EQ(w->FileSavedL->text(), QStringLiteral("joined files have been saved as"));
    EXPECT_EQ(ReadWholeFile(joined),
              QStringLiteral("one.txt<br><br>\r\n\r\nthree.txt<br><br>\r\n\r\ntwo.txt<br><br>\r\n\r\n"));

    w->EditB->click();
    EXPECT_EQ(StartedWith("morvane"), QStringList({QStringLiteral("-r"), joined})); // the blank stays in one argument

    w->LoadB->click();
    EXPECT_EQ(opened, QStringList({joined}));
    EXPECT_FALSE(BookSaved); // the open book's unsaved changes stay flagged
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()); // the next "Join Books" starts afresh
    QPointer<JoinFilesWindow> again = JoinFilesF();
    EXPECT_EQ(again->FoundBooksL->count(), 0);
    EXPECT_EQ(again->PathToSearchT->text(), Path("my books"));
    EXPECT_TRUE(again->SortFilesB->isChecked());
    again->close();
}

// With "delete joined files", what cannot be read (a locked file, a file gone since it was listed,
// a dropped folder, a named pipe no one writes to, dropped files that never were) is named, not counted, and kept; only the files read
// are deleted, and the join does not wait on the pipe.
TEST_F(BookWindowsTest, JoinNamesAndKeepsTheFilesItCannotRead)
{
    for (const char *name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        WriteFile(Path(QStringLiteral("parts/") + QLatin1String(name)), name);
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("parts/6.txt")).constData(), 0644), 0);
    const ScopedChange folder(FindBookSearchFolder, Path("parts"));
    QPointer<JoinFilesWindow> w = JoinFilesF();
    w->FileExtB->setCurrentText(QStringLiteral("txt"));
    w->FindB->click();
    ASSERT_TRUE(QDir().mkpath(Path("parts/5.txt")));
    w->AddDroppedFiles({Path("parts/5.txt"), Path("parts/7.txt"), Path("parts/8.txt")});
    ASSERT_TRUE(QFile::remove(Path("parts/4.txt")));
    w->DeleteJoinedFilesB->setChecked(true);
    w->Text1->setText(Path("joined.txt"));
    QString message;
    AnswerNextModal([&](QDialog *box) {
        message = static_cast<MsgFormWindow *>(box)->text1->text();
        static_cast<MsgFormWindow *>(box)->BoxBut_Click();
    });
    {
        const UnreadablePath locked(Path("parts/2.txt"));
        w->JoinFilesB->click();
    }
    // Named as the other left-out lists are: five, and how many more.
    EXPECT_EQ(message, QStringLiteral("these files could not be read and have not been joined:\r\n")
                           + QStringList({Path("parts/2.txt"), Path("parts/4.txt"), Path("parts/5.txt"),
                                          Path("parts/6.txt"), Path("parts/7.txt")})
                                 .join(", ")
                           + " and 1 more");
    EXPECT_EQ(w->Label3->text(), QStringLiteral("2 files have been joined"));
    EXPECT_EQ(ReadWholeFile(Path("joined.txt")), QStringLiteral("1.txt<br><br>\r\n\r\n3.txt<br><br>\r\n\r\n"));
    EXPECT_EQ(ReadWholeFile(Path("parts/2.txt")), QStringLiteral("2.txt"));
    EXPECT_TRUE(QFileInfo(Path("parts/5.txt")).isDir());
    EXPECT_TRUE(QFileInfo::exists(Path("parts/6.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("parts/1.txt")) || QFileInfo::exists(Path("parts/3.txt")));
    w->close();
}

// A click while a search runs acts on every file found so far, though the lists take what is found in
// groups: "clear" leaves only the files found after it, "find" lists each file once, "join" joins all those
// found before it.
TEST_F(BookWindowsTest, JoinWindowClicksDuringASearch)
{
    QStringList parts;
    for (int i = 1; i <= 40; ++i) {
        parts << Path(QStringLiteral("parts/part%1.txt").arg(i, 2, 10, QChar(u'0')));
        WriteFile(parts.last(), QFileInfo(parts.last()).fileName().toUtf8());
    }
    const ScopedChange folder(FindBookSearchFolder, Path("parts"));
    const struct
    {
        QPushButton *JoinFilesWindow::*button;
        QStringList listed;
        QString joined;
    } cases[] = {
        {&JoinFilesWindow::ClearB, parts.mid(23), QString()},
        {&JoinFilesWindow::FindB, parts, QString()}, // the new search has the lists to itself
        {&JoinFilesWindow::JoinFilesB, parts, QStringList(parts.mid(0, 23)).replaceInStrings(dir + "/parts/", "")
                                                  .join("<br><br>\r\n\r\n") + "<br><br>\r\n\r\n"},
    };
    for (const auto &c : cases) {
        QPointer<JoinFilesWindow> w = JoinFilesF();
        SCOPED_TRACE((w.data()->*c.button)->text().toStdString());
        w->show();
        w->FileExtB->setCurrentText(QStringLiteral("txt"));
        w->Text1->setText(Path("joined.txt"));
        QFile::remove(Path("joined.txt"));
        // The click comes with the events the search lets run after the 23rd file is counted.
        bool clicked = false;
        LabelPaints paints(w->Label3);
        paints.onPaint = [&] {
            if (!clicked && w->Label3->text() == QStringLiteral("...looking for files...: 23")) {
                clicked = true;
                QTimer::singleShot(0, w, [&] { (w.data()->*c.button)->click(); });
            }
        };
        w->FindB->click();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(Entries(w->FoundBooksSL), c.listed);
        EXPECT_EQ(Entries(w->FoundBooksL), c.listed);
        EXPECT_EQ(w->Label3->text(), QStringLiteral("number of files: %1").arg(c.listed.size()));
        EXPECT_EQ(ReadWholeFile(Path("joined.txt")), c.joined);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A file dropped on the list while a search runs comes after the files found before the drop and before
// those found after it, though the lists take what is found in groups: with "sort files" unticked the join
// follows that order.
TEST_F(BookWindowsTest, JoinWindowKeepsTheOrderOfAFileDroppedDuringASearch)
{
    QStringList parts;
    for (int i = 1; i <= 40; ++i) {
        parts << Path(QStringLiteral("parts/part%1.txt").arg(i, 2, 10, QChar(u'0')));
        WriteFile(parts.last(), QFileInfo(parts.last()).fileName().toUtf8());
    }
    const QString dropped = Path("dropped/aside.txt");
    WriteFile(dropped, "aside.txt");
    const ScopedChange folder(FindBookSearchFolder, Path("parts"));
    QPointer<JoinFilesWindow> w = JoinFilesF();
    w->show();
    w->FileExtB->setCurrentText(QStringLiteral("txt"));
    w->SortFilesB->click();
    ASSERT_FALSE(w->SortFilesB->isChecked());
    // The drop comes with the events the search lets run after the 23rd file is counted.
    bool droppedIn = false;
    LabelPaints paints(w->Label3);
    paints.onPaint = [&] {
        if (droppedIn || w->Label3->text() != QStringLiteral("...looking for files...: 23"))
            return;
        droppedIn = true;
        QTimer::singleShot(0, w, [&] {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(dropped)});
            QWidget *target = w->FoundBooksL->viewport();
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            EXPECT_EQ(w->Label3->text(), QStringLiteral("number of files: 24"));
        });
    };
    w->FindB->click();
    ASSERT_TRUE(droppedIn);
    const QStringList arrived = parts.mid(0, 23) << dropped << parts.mid(23);
    EXPECT_EQ(Entries(w->FoundBooksL), arrived);
    EXPECT_EQ(Entries(w->FoundBooksSL), QStringList({dropped}) + parts);
    w->Text1->setText(Path("joined.txt"));
    w->JoinFilesB->click();
    QStringList names;
    for (const QString &path : arrived)
        names << QFileInfo(path).fileName() + QStringLiteral("<br><br>\r\n\r\n");
    EXPECT_EQ(ReadWholeFile(Path("joined.txt")), names.join(QString()));
    w->close();
}

// The join dispatches no events: the count label alone shows how far it is, painted before each file is
// read (a file that is gone too), and gets its caption back when the joined file cannot be written.
TEST_F(BookWindowsTest, JoinShowsEachFileInTheCountLabel)
{
    for (const char *name : {"1.txt", "2.txt", "3.txt"})
        WriteFile(Path(QStringLiteral("parts/") + QLatin1String(name)), name);
    WriteFile(Path("not a folder"), "");
    const ScopedChange folder(FindBookSearchFolder, Path("parts"));
    QPointer<JoinFilesWindow> w = JoinFilesF();
    w->show();
    LabelPaints paints(w->Label3);
    w->FileExtB->setCurrentText(QStringLiteral("txt"));
    w->FindB->click();
    w->AddDroppedFiles({Path("parts/gone.txt")});
    const struct
    {
        QString output;
        QString last;
    } cases[] = {
        {Path("not a folder/joined.txt"), QStringLiteral("number of files: 4")},
        {Path("joined.txt"), QStringLiteral("3 files have been joined")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        w->Text1->setText(c.output);
        paints.texts.clear();
        AnswerNextModal([](QDialog *box) { static_cast<MsgFormWindow *>(box)->BoxBut_Click(); });
        w->JoinFilesB->click();
        EXPECT_EQ(paints.texts.mid(0, 4), QStringList({"...joining the files...0", "...joining the files...1",
                                                       "...joining the files...2", "...joining the files...3"}));
        EXPECT_EQ(w->Label3->text(), c.last);
    }
    w->close();
}

TEST_F(BookWindowsTest, FindBookMasksSortsAndStops)
{
    for (const char *name : {"b/zeta.txt", "a/Alpha.txt", "a/alps.fb2", "beta.TXT", "al.txt"})
        WriteFile(Path(name), name);
    const ScopedChange folder(FindBookSearchFolder, dir);
    QPointer<FindBookWindow> w = FindBookF();
    EXPECT_EQ(w->SearchInB->text(), dir);
    EXPECT_EQ(w->FindWhatB->text(), QStringLiteral("*.txt"));
    w->FindB->click();
    EXPECT_EQ(Entries(w->FoundBooksL), QStringList({Path("a/Alpha.txt"), Path("al.txt"), Path("b/zeta.txt"), Path("beta.TXT")}));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("found: 4"));
    EXPECT_EQ(w->SearchInB->text(), dir); // not the last folder walked
    EXPECT_FALSE(w->OpenB->isEnabled());

    w->FindWhatB->setText(QStringLiteral("al")); // no "*": every name beginning so
    w->FindB->click();
    EXPECT_EQ(Entries(w->FoundBooksL), QStringList({Path("a/Alpha.txt"), Path("a/alps.fb2"), Path("al.txt")}));

    w->FoundBooksL->item(2)->setSelected(true);
    EXPECT_TRUE(w->OpenB->isEnabled());
    w->OpenB->click();
    EXPECT_EQ(opened, QStringList({Path("al.txt")}));
    w->EditB->click();
    EXPECT_EQ(StartedWith("morvane"), QStringList({QStringLiteral("-r"), Path("al.txt")}));

    // "stop" is handled at the end of the first folder: its files stay, no subfolder is walked.
    QTimer::singleShot(0, w, [w] { w->StopB->click(); });
    w->FindB->click();
    EXPECT_EQ(Entries(w->FoundBooksL), QStringList({Path("al.txt")}));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("found: 1"));

    w->SearchInB->setText(AllHardDrives);
    w->close();
    EXPECT_EQ(FindBookSearchFolder, QString());
}

// Clicks handled with the events a search lets run after the seventh of twelve folders, when it has found
// 21 files and listed some of them: "stop" keeps every file found so far; "open" opens the chosen book with
// every file found so far listed, and the search goes on; "find" starts a new search in the folder on show,
// which ends the running one: the list holds the new search's files alone.
TEST_F(BookWindowsTest, FindBookClicksDuringASearch)
{
    QStringList texts, others;
    for (int i = 1; i <= 12; ++i) {
        const QString folder = Path(QStringLiteral("books/d%1/").arg(i, 2, 10, QChar(u'0')));
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            texts << folder + QLatin1String(name);
        others << folder + QStringLiteral("a.fb2");
    }
    for (const QString &path : texts + others)
        WriteFile(path, "book");
    const ScopedChange folder(FindBookSearchFolder, Path("books"));
    QPointer<FindBookWindow> w;
    QStringList listedWhenOpened;
    InstallBookWindowHost({[&](const QString &path) {
                               opened << path;
                               listedWhenOpened = Entries(w->FoundBooksL);
                               return true;
                           },
                           {},
                           {}});
    const struct
    {
        const char *click;
        std::function<void()> act;
        QStringList listed;
        QStringList opened;
    } cases[] = {
        {"stop", [&] { w->StopB->click(); }, texts.mid(0, 21), {}},
        {"open",
         [&] {
             w->FoundBooksL->item(0)->setSelected(true);
             w->OpenB->click();
         },
         texts, {texts[0]}},
        {"find",
         [&] {
             w->FindWhatB->setText(QStringLiteral("*.fb2"));
             w->FindB->click();
         },
         {others[6]}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.click);
        opened.clear();
        listedWhenOpened.clear();
        w = FindBookF();
        bool clicked = false;
        QObject::connect(w->SearchInB, &QLineEdit::textChanged, w, [&](const QString &shown) {
            if (!clicked && shown == Path("books/d07")) {
                clicked = true;
                QTimer::singleShot(0, w, c.act);
            }
        });
        w->FindB->click();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(Entries(w->FoundBooksL), c.listed);
        EXPECT_EQ(w->Label3->text(), QStringLiteral("found: %1").arg(c.listed.size()));
        EXPECT_FALSE(w->StopB->isEnabled());
        EXPECT_EQ(opened, c.opened);
        if (!c.opened.isEmpty())
            EXPECT_EQ(listedWhenOpened, texts.mid(0, 21));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window closed while its search runs would be deleted under the search: the close waits for it. The
// search stops at its next step, and the window closes once the search has returned, with nothing found.
TEST_F(BookWindowsTest, WindowsClosedDuringTheirSearch)
{
    for (const char *name : {"d1/a.txt", "d1/b.txt", "d1/a.html0", "d2/c.txt", "d2/c.html0"})
        WriteFile(Path(QStringLiteral("books/") + QLatin1String(name)), name);
    const ScopedChange folder(FindBookSearchFolder, QString());
    const ScopedChange search(OrganizerSearchFolder, Path("books"));
    const ScopedChange library(OrganizerLibraryFolder, Path("library"));
    struct Shown
    {
        QWidget *window;
        QPushButton *find;
        QLabel *count;
    };
    const struct
    {
        const char *window;
        std::function<Shown()> show;
        QString count;
    } cases[] = {
        {"find book",
         [this] {
             FindBookWindow *w = FindBookF();
             w->SearchInB->setText(Path("books"));
             return Shown {w, w->FindB, w->Label3};
         },
         "found: 0"},
        {"join",
         [this] {
             JoinFilesWindow *w = JoinFilesF();
             w->FileExtB->setCurrentText(QStringLiteral("txt"));
             w->PathToSearchT->setText(Path("books/d1"));
             return Shown {w, w->FindB, w->Label3};
         },
         "number of files: 0"},
        {"organizer",
         [] {
             BookOrganizerWindow *w = BookOrganizerF();
             return Shown {w, w->FindB, w->InfoLab};
         },
         "books found: 0 books cataloged: 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const Shown shown = c.show();
        QPointer<QWidget> w = shown.window;
        w->show();
        QString countWhenClosed;
        struct HideWatch : QObject
        {
            std::function<void()> onHide;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Hide)
                    onHide();
                return false;
            }
        } watch;
        watch.onHide = [&] { countWhenClosed = shown.count->text(); };
        w->installEventFilter(&watch);
        // Closed with the first events the search lets run, and deleted as soon as a close would let it.
        QTimer::singleShot(0, w, [&] {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        shown.find->click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(countWhenClosed, c.count);
    }
}

TEST(LocalDiskVolumeTest, OnlyLocalBlockDevices)
{
    const struct {
        const char *device;
        const char *type;
        bool local;
    } cases[] = {{"/dev/sda1", "ext4", true}, {"/dev/nvme0n1p2", "btrfs", true}, {"proc", "proc", false},
                 {"tmpfs", "tmpfs", false},   {"server:/export", "nfs4", false}, {"/dev/sdb1", "fuseblk", false},
                 {"overlay", "overlay", false}, {"/dev/loop3", "squashfs", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsLocalDiskVolume(QLatin1String(c.device), QLatin1String(c.type)), c.local) << c.device;
}

TEST_F(BookWindowsTest, OrganizerFilesBooksAndShowsTheLog)
{
    LwHeaderFields fields;
    fields.genre = QStringLiteral("Detective");
    WriteFile(Path("in/one.html0"), BuildLwHeader(fields, false).toLatin1() + "<P>one");
    WriteFile(Path("in/two.html0"), "<html>no header</html>");
    const ScopedChange search(OrganizerSearchFolder, Path("in"));
    const ScopedChange library(OrganizerLibraryFolder, Path("library"));
    const ScopedChange move(OrganizerMoveBooks, qint16(0));
    QFile::remove(BookOrganizerLogFile);
    QPointer<BookOrganizerWindow> w = BookOrganizerF();
    EXPECT_FALSE(w->ShowLogFileB->isEnabled());
    w->SearchPathT->setText(Path("in") + QStringLiteral("  ")); // a blank typed after the path
    w->FindB->click();
    EXPECT_EQ(w->InfoLab->text(), QStringLiteral("books found: 2 books cataloged: 1"));
    EXPECT_EQ(w->SearchPathT->text(), Path("in"));
    EXPECT_TRUE(QFile::exists(Path("library/detective/one.html0")));
    EXPECT_TRUE(QFile::exists(Path("in/one.html0"))); // copied
    // A second run finds the book filed already and makes no second copy of it.
    w->FindB->click();
    EXPECT_EQ(w->InfoLab->text(), QStringLiteral("books found: 2 books cataloged: 1"));
    EXPECT_EQ(QDir(Path("library/detective")).entryList(QDir::Files), QStringList({"one.html0"}));
    ASSERT_TRUE(w->ShowLogFileB->isEnabled());
    w->ShowLogFileB->click();
    EXPECT_EQ(StartedWith("xdg-open"), QStringList({BookOrganizerLogFile}));

    // A library two levels deep cannot be made: the message names it and the log stays.
    const QString log = ReadWholeFile(BookOrganizerLogFile);
    w->LibraryPathT->setText(Path("no/such/library"));
    QString message;
    AnswerNextModal([&message](QDialog *box) {
        message = box->findChild<QLabel *>()->text();
        box->reject();
    });
    w->FindB->click();
    EXPECT_TRUE(message.contains(Path("no/such/library"))) << message.toStdString();
    EXPECT_EQ(ReadWholeFile(BookOrganizerLogFile), log);
    w->close();
    EXPECT_EQ(OrganizerLibraryFolder, Path("no/such/library"));
}

TEST_F(BookWindowsTest, OrganizerTakesNoWindowsFolder)
{
    // The stored defaults: the home folder is searched, and the books go to a library of their own in it.
    const ScopedChange search(OrganizerSearchFolder, QStringLiteral("c:\\"));
    const ScopedChange library(OrganizerLibraryFolder, QStringLiteral("c:\\Leafwright Library"));
    QPointer<BookOrganizerWindow> w = BookOrganizerF();
    EXPECT_EQ(w->SearchPathT->text(), QDir::homePath());
    const struct
    {
        const char *stored;
        const char *shown; // under the home folder
    } libraries[]
        = {{"c:\\Leafwright Library", "/Leafwright Library"}, {"d:/Books/", "/Books"}, {"e:\\", "/Leafwright Library"}};
    for (const auto &l : libraries) {
        const ScopedChange stored(OrganizerLibraryFolder, QString::fromLatin1(l.stored));
        w = BookOrganizerF();
        EXPECT_EQ(w->LibraryPathT->text(), QDir::homePath() + QString::fromLatin1(l.shown)) << l.stored;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    w = BookOrganizerF();

    // Typed ones are refused, and nothing is made under their names.
    QDir().mkpath(Path("in"));
    const struct
    {
        QString search;
        QString library;
        QString message;
    } cases[] = {
        {Path("in"), "c:\\Leafwright Library", "Error\r\ncannot create library path\r\nc:\\Leafwright Library"},
        {Path("in"), "d:/library", "Error\r\ncannot create library path\r\nd:/library"},
        {"c:\\", Path("library"), "search path does not exists\r\nc:\\"},
    };
    for (const auto &c : cases) {
        w->SearchPathT->setText(c.search);
        w->LibraryPathT->setText(c.library);
        QString message;
        AnswerNextModal([&message](QDialog *box) {
            message = box->findChild<QLabel *>()->text();
            box->reject();
        });
        w->FindB->click();
        EXPECT_EQ(message, c.message) << c.library.toStdString();
        for (const char *made : {"c:\\Leafwright Library", "d:", "c:\\"})
            EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(made))) << made;
    }
    w->close();
}

} // namespace
