#include "TallyquestWindowFixture.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"
#include "tallyquest/engine/BookRow.h"
#include "tallyquest/windows/ResultListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QProcess>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

class SearchWindowTest : public TallyquestWindowFixture
{
protected:
    void Search(const QString &text)
    {
        TallyquestForm *w = TallyquestF();
        w->FindWhatB->setText(text);
        ASSERT_TRUE(w->FindB->isEnabled());
        w->FindB->click();
    }

    // Clicks go, view and help on the first result and expects each to say that nothing could open its file.
    void ExpectEachDesktopCommandSaysItFailed()
    {
        TallyquestForm *w = TallyquestF();
        const struct
        {
            QPushButton *button;
            QString message;
        } failures[] = {
            {w->GoB, "no file manager could show the file\n" + books + "/Marsh_Winter.txt"},
            {w->ViewB, "no program could open the file as text\n" + books + "/Marsh_Winter.txt"},
            {w->HelpB, "no program could open the help file\n" + program + "/TallyquestReadme.txt"},
        };
        for (const auto &failure : failures) {
            QString said;
            AnswerMessage(said);
            failure.button->click();
            EXPECT_EQ(said, failure.message) << failure.button->objectName().toStdString();
        }
    }
};

TEST_F(SearchWindowTest, ARunListsSortsAndCounts)
{
    Touch("Marsh Anna_Winter Road.txt");
    Touch("Brook_(3) Harbour marsh.fb2");
    Touch("Зима/Марш_Дорога.fb2");
    Touch("other.txt");
    SaveSettings({books + "/"});
    TallyquestForm *w = TallyquestF();
    EXPECT_EQ(w->DirToSearchB->currentText(), books + "/");
    EXPECT_FALSE(w->FindB->isEnabled()); // no text yet
    Search("MARSH");
    EXPECT_EQ(Column(CellAuthor), QStringList({"Marsh Anna", "Brook"})); // descending by author by default
    EXPECT_EQ(w->Status->text(), "found: 2");
    EXPECT_LE(w->FileListL->sizeHintForIndex(w->Rows()->index(0, CellDate)).width(),
              w->FileListL->header()->sectionSize(CellDate));
    EXPECT_FALSE(w->StopB->isEnabled());
    Search("марш");
    EXPECT_EQ(Column(CellFull), QStringList({books + "/Зима/Марш_Дорога.fb2"}));

    QTest::mouseDClick(w->FindWhatB, Qt::LeftButton);
    EXPECT_EQ(w->FindWhatB->selectedText(), "марш");

    w->SortedByL->setEditText("nothing");
    w->SortResultList();
    EXPECT_EQ(w->SortedByL->currentText(), "");
}

TEST_F(SearchWindowTest, TwoFoldersOnlyTheTickedOneIsSearched)
{
    Touch("a/book one.txt");
    Touch("b/book two.txt");
    SaveSettings({books + "/a/", books + "/b/"});
    SearchFolderChecked[1] = false;
    ASSERT_TRUE(SaveTallyquestSettings({15, 15, 9000, 6000}));
    TallyquestForm *w = TallyquestF();
    EXPECT_EQ(w->DirToSearchB->currentText(), books + "/b/");
    Search("book");
    EXPECT_EQ(Column(CellAuthor), QStringList({"book two"}));
}

TEST_F(SearchWindowTest, NoWalkInsideAWalkAndClosingStopsThenSaves)
{
    for (int i = 0; i < 30; ++i)
        Touch(QString("f%1/book %1.txt").arg(i, 2, 10, QChar('0')));
    SaveSettings({books + "/"});
    TallyquestForm *w = TallyquestF();
    w->show();
    w->FindWhatB->setText("book");
    int turns = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        ++turns;
        if (turns == 1)
            QTest::keyClick(w->FindWhatB, Qt::Key_Return); // ignored while the walk runs
        if (turns == 3)
            w->close();
    });
    poke.start(0);
    w->FindB->click();
    poke.stop();
    const QStringList paths = Column(CellFull);
    EXPECT_EQ(paths.size(), QSet<QString>(paths.begin(), paths.end()).size());
    EXPECT_LT(paths.size(), 30); // stopped at a folder turn
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(program + "/Tallyquest.ini"));
}

TEST_F(SearchWindowTest, GoViewAndHelpAskTheDesktop)
{
    Touch("Marsh_Winter.txt");
    SaveSettings({books});
    TallyquestForm *w = TallyquestF();
    Search("marsh");
    QTreeView *list = w->FileListL;
    list->setCurrentIndex(w->Rows()->index(0, 0));
    emit list->pressed(w->Rows()->index(0, 0));
    ASSERT_TRUE(w->GoB->isEnabled());
    EXPECT_EQ(w->Status->text(), books + "/Marsh_Winter.txt");
    w->GoB->click();
    w->ViewB->click();
    QString message;
    AnswerMessage(message);
    w->HelpB->click();
    EXPECT_EQ(message, "help file not found\n" + program + "/TallyquestReadme.txt");
    QFile readme(program + "/TallyquestReadme.txt");
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    w->HelpB->click();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].action, DesktopAction::ShowInFileManager);
    EXPECT_EQ(requests[1].action, DesktopAction::OpenAsText);
    EXPECT_EQ(requests[2].action, DesktopAction::Open);
    EXPECT_EQ(requests[0].path, books + "/Marsh_Winter.txt");
    EXPECT_EQ(requests[2].path, program + "/TallyquestReadme.txt");

    // A desktop with no program for the request: each command says so instead of doing nothing.
    desktopStarts = false;
    ExpectEachDesktopCommandSaysItFailed();
    desktopStarts = true;

    auto *view = static_cast<ResultListView *>(list);
    list->selectionModel()->select(w->Rows()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> drag(view->CurrentFileData()); // one file, as a URL
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->urls(), QList<QUrl>({QUrl::fromLocalFile(books + "/Marsh_Winter.txt")}));

    QFile::remove(books + "/Marsh_Winter.txt"); // a vanished file disables the commands at the next click
    EXPECT_EQ(view->CurrentFileData(), nullptr);
    emit list->pressed(w->Rows()->index(0, 0));
    EXPECT_FALSE(w->GoB->isEnabled());
    EXPECT_EQ(w->Status->text(), "");
}

// The desktop's real opener, which starts but then fails: each command says so.
TEST_F(SearchWindowTest, GoViewAndHelpSayWhenTheDesktopOpenerFails)
{
    SetDesktopActionRecorder({});
    SetOutsideProgramFolder(program);
    const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); // no file manager to ask
    ASSERT_TRUE(QDir().mkpath(program + "/Tools"));
    writeScript(program + "/Tools", "xdg-mime", "exit 0"); // no program for plain text
    writeScript(program + "/Tools", "xdg-open", "exit 4");
    Touch("Marsh_Winter.txt");
    QFile readme(program + "/TallyquestReadme.txt");
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    SaveSettings({books});
    TallyquestForm *w = TallyquestF();
    Search("marsh");
    w->FileListL->setCurrentIndex(w->Rows()->index(0, 0));
    emit w->FileListL->pressed(w->Rows()->index(0, 0));
    ASSERT_TRUE(w->GoB->isEnabled());
    ExpectEachDesktopCommandSaysItFailed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    SetOutsideProgramFolder(QString());
}

// Run by the next test in a process of its own, as the program a user closes: the viewer opened by "view"
// is still running after the wait for the opener's answer, and the window is closed.
TEST_F(SearchWindowTest, DISABLED_ViewerHost)
{
    const QString tools = qEnvironmentVariable("VIEWER_HOST_TOOLS");
    ASSERT_FALSE(tools.isEmpty());
    SetDesktopActionRecorder({});
    SetOutsideProgramFolder(QFileInfo(tools).path());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    double now = 0;
    SetShellWaitClock([&now] { return now += 1; }); // the wait's seconds pass at every look
    Touch("Marsh_Winter.txt");
    SaveSettings({books});
    TallyquestForm *w = TallyquestF();
    w->show();
    Search("marsh");
    w->FileListL->setCurrentIndex(w->Rows()->index(0, 0));
    emit w->FileListL->pressed(w->Rows()->index(0, 0));
    QString message;
    AnswerMessage(message);
    w->ViewB->click();
    EXPECT_EQ(message, "");
    w->close();
    SetShellWaitClock({});
}

// A viewer the user opened outlives the program: closed while the viewer runs, the program leaves it to end
// in its own time, and what the viewer writes as it ends (the user's edits) is written.
TEST_F(SearchWindowTest, AViewerStillOpenOutlivesTheProgram)
{
    const QString tools = program + "/Tools";
    ASSERT_TRUE(QDir().mkpath(tools));
    writeScript(tools, "xdg-mime", "exit 0"); // no program for plain text: the desktop's opener views it
    writeScript(tools, "xdg-open",
                "while [ ! -e '" + folder.path().toUtf8() + "/go' ]; do sleep 0.05; done\n"
                "echo saved > '" + folder.path().toUtf8() + "/saved'");
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VIEWER_HOST_TOOLS", tools);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=SearchWindowTest.DISABLED_ViewerHost", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(WaitForFinished(host));
    EXPECT_EQ(host.exitCode(), 0);
    ASSERT_FALSE(QFile::exists(folder.path() + "/saved"));

    QFile go(folder.path() + "/go"); // the user ends the viewer
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(folder.path() + "/saved"); }));
}

TEST_F(SearchWindowTest, DeleteRemovesExactlyTheSelectedFilesAndSaysWhyARowStays)
{
    for (const char *name : {"book*.txt", "book1.txt", "book2.txt", "book3.txt", "book4.txt"})
        Touch(name);
    SaveSettings({books});
    TallyquestForm *w = TallyquestF();
    Search("book");
    w->SortedByL->setEditText("author");
    w->SortAscendingB->setChecked(true);
    w->SortResultList();
    ASSERT_EQ(Column(CellAuthor), QStringList({"book*", "book1", "book2", "book3", "book4"}));
    QItemSelectionModel *selection = w->FileListL->selectionModel();
    auto selectRow = [&](int row) {
        selection->select(w->Rows()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    w->FileListL->setCurrentIndex(w->Rows()->index(0, 0));
    emit w->FileListL->pressed(w->Rows()->index(0, 0));
    ASSERT_TRUE(w->DeleteB->isEnabled());
    QString question;
    AnswerMessage(question, QMessageBox::No);
    w->DeleteB->click();
    EXPECT_EQ(question, "delete selected files?");
    EXPECT_EQ(w->Rows()->Rows(), 5);

    QFile::remove(books + "/book3.txt"); // its row stays, and the user is told why
    for (int row : {2, 3})
        selectRow(row);
    AnswerMessage(question, QMessageBox::Yes);
    QString report;
    AnswerMessage(report);
    w->DeleteB->click();
    EXPECT_EQ(report, "not deleted:\r\n" + books + "/book3.txt: file not found");
    EXPECT_EQ(Column(CellAuthor), QStringList({"book1", "book3", "book4"}));
    EXPECT_FALSE(QFile::exists(books + "/book*.txt"));
    EXPECT_FALSE(QFile::exists(books + "/book2.txt"));
    EXPECT_TRUE(QFile::exists(books + "/book1.txt")); // "book*" names one file, no mask
}

// A delete leaves the focus mark on a row it does not select: go, view and the drag act only on a row the list
// shows selected, and wait, disabled, for the user to pick one.
TEST_F(SearchWindowTest, AfterADeleteTheCommandsActOnlyOnARowTheListShowsSelected)
{
    for (const char *name : {"book1.txt", "book2.txt", "book3.txt"})
        Touch(name);
    SaveSettings({books});
    TallyquestForm *w = TallyquestF();
    w->show();
    Search("book");
    w->SortedByL->setEditText("author");
    w->SortAscendingB->setChecked(true);
    w->SortResultList();
    ASSERT_EQ(Column(CellAuthor), QStringList({"book1", "book2", "book3"}));
    QWidget *rows = w->FileListL->viewport();
    const auto clickRow = [&](int row) {
        QTest::mouseClick(rows, Qt::LeftButton, {}, w->FileListL->visualRect(w->Rows()->index(row, 0)).center());
    };
    clickRow(0);
    ASSERT_TRUE(w->ViewB->isEnabled());
    QString question;
    AnswerMessage(question, QMessageBox::Yes);
    w->DeleteB->click();
    ASSERT_EQ(Column(CellAuthor), QStringList({"book2", "book3"}));
    EXPECT_TRUE(w->FileListL->selectionModel()->selectedRows().isEmpty());
    for (QPushButton *b : {w->GoB, w->ViewB, w->DeleteB})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(w->Status->text(), "");
    EXPECT_TRUE(w->FileListL->currentIndex().isValid()); // the mark the delete moved, on no selected row
    w->ViewB->click();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(static_cast<ResultListView *>(w->FileListL)->CurrentFileData(), nullptr);

    clickRow(1);
    ASSERT_TRUE(w->ViewB->isEnabled());
    w->ViewB->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, DesktopAction::OpenAsText);
    EXPECT_EQ(requests[0].path, books + "/book3.txt");
    EXPECT_EQ(w->Status->text(), books + "/book3.txt");
    EXPECT_EQ(UnansweredModals(), 0);
}

TEST_F(SearchWindowTest, TheBottomRowFollowsTheBottomEdge)
{
    SaveSettings({});
    TallyquestForm *w = TallyquestF();
    w->show();
    const QPoint find = w->FindB->pos();
    const int listWidth = w->FileListL->width();
    w->resize(w->width() + 100, w->height() + 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->FindB->pos(), find + QPoint(0, 80));
    EXPECT_EQ(w->FileListL->width(), listWidth + 100);
    w->resize(10, 10);
    QCoreApplication::processEvents();
    EXPECT_GE(w->width(), TwipsToPixelsX(MinFormWidth) - 20);
}

} // namespace
