#include "DownloaderFixture.h"
#include "ScriptedServer.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/testing/TestFiles.h"
#include "platform/forms/FormGeometry.h"
#include "platform/sound/Sound.h"
#include "quillery/core/SettingsGlobals.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloadNames.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadTransfers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>

namespace {

QByteArray Ok(const QByteArray &body)
{
    return ScriptedServer::Reply("HTTP/1.0 200 OK", body, "Content-Length: " + QByteArray::number(body.size()) + "\r\n");
}

QColor RowColor(DownloaderFWindow *window, int row)
{
    return window->DownloadList->topLevelItem(row)->foreground(0).color();
}

struct Window : DownloaderFixture
{
    QPointer<DownloaderFWindow> window;

    void TearDown() override
    {
        Close();
        DownloaderFixture::TearDown();
    }
    void Close()
    {
        if (window)
            delete window.data();
        QTest::qWait(10);
    }
    DownloaderFWindow *Open()
    {
        window = DownloaderF();
        return window;
    }
    void Drop(const QString &text)
    {
        QMimeData data;
        data.setText(text);
        window->DownloadList_OLEDragDrop(&data);
    }
    QString Cell(int row, int column) const { return window->DownloadList->topLevelItem(row)->text(column); }
    bool WaitStatus(int e, const QString &prefix)
    {
        return WaitFor([&] { return e < DownStatus.size() && DownStatus[e].startsWith(prefix); });
    }
    // Forgets this run's downloads, as a fresh start of the program would.
    static void ForgetDownloads()
    {
        for (auto *array : {&DownFileName, &DownStatus, &DownFileLocation, &DownFileSize, &DownSavedAs, &DownTmpFile})
            array->clear();
        DownStartTime.clear();
        DownConnectionInd.clear();
        DownBytesReceived.clear();
    }
    // A saved list of three downloads: finished, unfinished at 25 %, and one of unknown size.
    void SaveThree()
    {
        RedimDownloadArrays(4);
        const struct
        {
            const char *name, *status, *size;
            qint64 bytes;
        } rows[] = {{"done.zip", "finished", "100", 100}, {"part.zip", "failed: user abort", "1000", 250},
                    {"open.txt", "downloading", "unknown", 777}};
        for (int i = 0; i < 3; ++i) {
            const int e = i + 2;
            DownFileName[e] = rows[i].name;
            DownStatus[e] = rows[i].status;
            DownFileLocation[e] = QStringLiteral("http://h/") + rows[i].name;
            DownFileSize[e] = rows[i].size;
            DownBytesReceived[e] = rows[i].bytes;
            DownSavedAs[e] = DownOutPath + "/" + rows[i].name;
            DownTmpFile[e] = PartialDownloadsFolder() + "/" + rows[i].name;
            DownConnectionInd[e] = 3;
        }
        DownListCount = 3;
        ASSERT_TRUE(SaveDownloaderSettings());
        ForgetDownloads();
    }
};

} // namespace

TEST_F(Window, EmptyListLayoutAndColumnClicks)
{
    Open();
    EXPECT_EQ(window->windowTitle(), "Tovrelay");
    EXPECT_EQ(DownloaderF(), window.data());
    // The columns of the design, each widened to its caption where that is longer.
    EXPECT_GE(window->TotalColumnWidth, 8300);
    EXPECT_NEAR(WidthTw(window->DownloadList), window->TotalColumnWidth + 40, 15);
    EXPECT_EQ(window->DownloadList->columnCount(), 11);
    for (int column = 0; column < 7; ++column)
        EXPECT_GE(window->DownloadList->columnWidth(column), window->DownloadList->header()->sectionSizeHint(column));
    for (int column = 7; column < 11; ++column)
        EXPECT_EQ(window->DownloadList->columnWidth(column), 0);
    EXPECT_EQ(window->DownloadList->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(QDir(folder.filePath("Downloads/partial")).exists());

    // One column across the list, again back to all, another header while one is wide widens that one.
    const struct
    {
        int column;
        int wide; // -1: the normal widths
        const char *tip;
    } clicks[] = {{6, 6, "click on column header to see all columns"},
                  {6, -1, "click on column header to see full text"},
                  {6, 6, "click on column header to see all columns"},
                  {0, 0, "click on column header to see all columns"}};
    for (const auto &click : clicks) {
        window->DownloadList->header()->sectionClicked(click.column);
        for (int column = 0; column < 11; ++column) {
            const double expected = click.wide < 0 ? window->ColumnWidths[column]
                                                   : (column == click.wide ? window->TotalColumnWidth : 0);
            EXPECT_EQ(window->DownloadList->columnWidth(column), TwipsToPixelsX(expected)) << click.column << column;
        }
        EXPECT_EQ(window->DownloadList->toolTip(), click.tip);
    }

    window->showMaximized();
    EXPECT_TRUE(WaitFor([&] { return !window->isMaximized(); }));
}

// The bookkeeping columns are there at width 0: a drag at the divider after the last column with a width opens
// the first of them, as a list view does, and a click on its header then shows it across the list.
TEST_F(Window, ZeroWidthColumnsOpenAtTheLastDividerAndWidenOnAClick)
{
    Open();
    window->show();
    QHeaderView *header = window->DownloadList->header();
    for (int column = 7; column < 11; ++column) {
        EXPECT_FALSE(header->isSectionHidden(column)) << column;
        EXPECT_EQ(header->sectionSize(column), 0) << column;
    }
    QWidget *strip = header->viewport();
    const int savedAs = header->sectionSize(6);
    const int divider = header->sectionViewportPosition(6) + savedAs;
    const int y = header->height() / 2;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(strip, QPoint(divider + 80, y));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(divider + 80, y));
    EXPECT_EQ(header->sectionSize(7), 80);
    EXPECT_EQ(header->sectionSize(6), savedAs);

    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(7) + 40, y));
    EXPECT_EQ(header->sectionSize(7), TwipsToPixelsX(window->TotalColumnWidth));
    EXPECT_EQ(window->DownloadList->toolTip(), "click on column header to see all columns");
}

// A cell its column cuts shows its whole text as a tool tip; the widths the user gives the columns come back
// in the next run, also when he leaves with one column across the list.
TEST_F(Window, CutCellsShowTheirTextAsATipAndColumnWidthsOutliveTheRun)
{
    SaveThree();
    Open();
    QTreeWidget *list = window->DownloadList;
    list->setColumnWidth(1, 40);
    list->setColumnWidth(2, 150);
    const auto tipOver = [&](int row, int column) {
        QToolTip::hideText();
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &help);
        // What the tip shows, read as its label reads it.
        QTextDocument shown;
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        return shown.toPlainText();
    };
    EXPECT_EQ(tipOver(1, 1), "failed: user abort");
    EXPECT_NE(tipOver(0, 0), "done.zip");
    // Texts from servers and link names are shown as written, markup and all.
    for (const QString &text : {QStringLiteral("failed: server answered 400 <b>Bad</b> &amp; <i>gone"),
                                QStringLiteral("<img src=x> a.zip")}) {
        list->topLevelItem(1)->setText(1, text);
        EXPECT_EQ(tipOver(1, 1), text);
    }
    QToolTip::hideText();

    list->header()->sectionClicked(0);
    Close();
    Open();
    EXPECT_NEAR(window->DownloadList->columnWidth(1), 40, 1);
    EXPECT_NEAR(window->DownloadList->columnWidth(2), 150, 1);
    EXPECT_NEAR(window->DownloadList->columnWidth(0), TwipsToPixelsX(2000), 1);
    // The list keeps its width; its columns scroll.
    EXPECT_NEAR(WidthTw(window->DownloadList), window->TotalColumnWidth + 40, 15);
}

TEST_F(Window, SavedListComesBackColouredWithoutConnections)
{
    SaveThree();
    Open();
    EXPECT_TRUE(window->RestoredOnLoad);
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(0, 0), "done.zip");
    EXPECT_EQ(RowColor(window, 0), QColor(Qt::blue));
    EXPECT_EQ(RowColor(window, 1), QColor(Qt::red));
    EXPECT_EQ(RowColor(window, 2), QColor(Qt::red));
    EXPECT_EQ(Cell(0, 6), DownOutPath + "/done.zip");
    EXPECT_EQ(Cell(1, 6), "");
    EXPECT_EQ(Cell(1, 3), "25%");
    EXPECT_EQ(Cell(2, 3), "777");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(row, 7), QString::number(row + 2));
        EXPECT_EQ(Cell(row, 8), "-1");
    }
    EXPECT_TRUE(window->DownloadList->selectedItems().isEmpty());
}

TEST_F(Window, GoldenSettingsFileFillsTheRowsAndIsSavedUnchanged)
{
    QFile golden(LW_ENGINE_TEST_DATA "/TovrelayThree.ini");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray bytes = golden.readAll();
    {
        QFile file(DownloaderSettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ForgetDownloads();
    Open();
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 3);
    const struct
    {
        QString name, status, progress, savedAs;
        QColor color;
    } rows[] = {
        {"story.zip", "finished", "100%", QString::fromUtf8("/home/reader/Книги/story.zip"), Qt::blue},
        {QString::fromUtf8("Книга.fb2"), "failed: user abort", "512", "", Qt::red},
        {"book", "guerring", "0", "", Qt::red},
    };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(row, 0), rows[row].name) << row;
        EXPECT_EQ(Cell(row, 1), rows[row].status) << row;
        EXPECT_EQ(Cell(row, 3), rows[row].progress) << row;
        EXPECT_EQ(Cell(row, 6), rows[row].savedAs) << row;
        EXPECT_EQ(Cell(row, 8), "-1") << row;
        EXPECT_EQ(RowColor(window, row), rows[row].color) << row;
    }
    Close();
    QFile saved(DownloaderSettingsFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toHex(' '), bytes.toHex(' '));
}

TEST_F(Window, ADamagedListFileIsToldOfAndKeptWhenTheWindowSavesItsList)
{
    const QByteArray damaged("\x05\x00/tmp/\xff\xff\xff", 10); // cut in its first text
    {
        QFile file(DownloaderSettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ForgetDownloads();
    QString message;
    AnswerBox(QString(), &message);
    Open();
    const QString aside = folder.filePath("Tovrelay.damaged(0).ini");
    EXPECT_TRUE(message.contains("the download list could not be read")) << message.toStdString();
    EXPECT_TRUE(message.contains(aside)) << message.toStdString();
    EXPECT_EQ(window->DownloadList->topLevelItemCount(), 0);
    Close();
    EXPECT_TRUE(QFile::exists(DownloaderSettingsFile)) << "the closing window writes a list that can be read";
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    // Told once: the list of this run is read, opening the window again asks nothing.
    AnswerBox(QString(), &message);
    message.clear();
    Open();
    EXPECT_TRUE(message.isEmpty());
    ClearModalAnswers();
}

TEST_F(Window, DropsAreNamedAskedAndQueued)
{
    Open();
    const int eaten = WaveFileRequests("eaten.wav");
    Drop("ftp://h/story.zip");
    Drop("HTTP://h/story.zip");
    Drop("just some words");
    Drop("http://127.0.0.1:9/a\nb");
    EXPECT_EQ(window->DownloadList->topLevelItemCount(), 0);
    EXPECT_EQ(WaveFileRequests("eaten.wav"), eaten);

    // The port 9 server refuses: these fail fast and keep their rows.
    Drop("http://127.0.0.1:9/story.zip");
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 1);
    EXPECT_EQ(DownFileName[2], "story.zip");
    EXPECT_EQ(DownSavedAs[2], DownOutPath + "/story.zip");
    EXPECT_EQ(DownTmpFile[2], PartialDownloadsFolder() + "/story.zip");
    EXPECT_EQ(DownArrayInd, 2);
    // The failed row left no empty partial file, and a row that is not running holds no name: the same
    // link is taken again without a question.
    ASSERT_TRUE(WaitStatus(2, "failed: cannot connect to host"));
    EXPECT_FALSE(QFileInfo::exists(DownTmpFile[2]));
    EXPECT_TRUE(ChooseDownloadName("http://127.0.0.1:9/story.zip").question.isEmpty());

    // A partial file that waits for a restart is asked about.
    ASSERT_TRUE(WriteFileSafely(DownTmpFile[2], "first bytes"));
    QString message;
    AnswerBox("no", &message);
    Drop("http://127.0.0.1:9/story.zip");
    EXPECT_EQ(message, "story.zip\r\nis already in the download list\r\ndo you want to proccess it again?\r\n"
                       "if yes, the file will be saved as\r\nstory(0).zip");
    EXPECT_EQ(window->DownloadList->topLevelItemCount(), 1);
    EXPECT_EQ(DownFileLocation.size(), 3);

    AnswerBox(""); // the box closed: queued under the new name
    Drop("http://127.0.0.1:9/story.zip");
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(1, 0), "story(0).zip");
    ASSERT_TRUE(WaitStatus(3, "failed: cannot connect to host"));
    AnswerBox("yes");
    Drop("http://127.0.0.1:9/story.zip");
    EXPECT_EQ(Cell(2, 0), "story(0).zip"); // the failed story(0).zip left no file behind
    EXPECT_EQ(UnansweredModals(), 0);
    // Every link taken is eaten, whatever the answer.
    EXPECT_EQ(WaveFileRequests("eaten.wav"), eaten + 4);
}

TEST_F(Window, DownloadsEndFinishedOrFailedInTheirColours)
{
    const QByteArray book(3000, 'b');
    ScriptedServer server({{{-1, {Ok(book)}}}, {{-1, {ScriptedServer::Reply("HTTP/1.0 404 Not Found", "")}}}});
    Open();
    const int downloaded = WaveFileRequests("FileDownloaded.wav");
    const int failed = WaveFileRequests("DownloadError.wav");
    Drop(server.Url("/lib/story.zip"));
    ASSERT_TRUE(WaitStatus(2, "finished"));
    EXPECT_EQ(WaveFileRequests("FileDownloaded.wav"), downloaded + 1);
    EXPECT_EQ(Cell(0, 1), "finished");
    EXPECT_EQ(Cell(0, 3), "100%");
    EXPECT_EQ(Cell(0, 6), DownOutPath + "/story.zip");
    EXPECT_EQ(RowColor(window, 0), QColor(Qt::blue));
    QFile saved(DownOutPath + "/story.zip");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), book);

    Drop(server.Url("/lib/missing.zip"));
    ASSERT_TRUE(WaitStatus(3, "failed"));
    EXPECT_EQ(Cell(1, 1), "failed: file not found");
    EXPECT_EQ(RowColor(window, 1), QColor(Qt::red));
    EXPECT_EQ(WaveFileRequests("DownloadError.wav"), failed + 1);
    EXPECT_EQ(WaveFileRequests("FileDownloaded.wav"), downloaded + 1);
}

TEST_F(Window, StopThenRestartResumesWithARange)
{
    const QByteArray whole = QByteArray(500, 'h') + QByteArray(500, 't');
    ScriptedServer server({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + whole.left(500)}, false}},
                           {{-1, {ScriptedServer::Reply("HTTP/1.0 206 Partial Content", whole.mid(500),
                                                        "Content-Length: 500\r\n")}}}});
    Open();
    Drop(server.Url("/r.zip"));
    ASSERT_TRUE(WaitFor([&] { return DownBytesReceived[2] == 500; }));
    window->DownloadList->topLevelItem(0)->setSelected(true);
    window->Toolbar1_ButtonClick("Stop");
    EXPECT_EQ(Cell(0, 1), "failed: user abort");
    EXPECT_EQ(DownConnectionInd[2], -1);
    window->Toolbar1_ButtonClick("Restart");
    ASSERT_TRUE(WaitStatus(2, "finished"));
    EXPECT_TRUE(server.received.value(1).contains("\r\nRange: bytes=500-\r\n"));
    QFile saved(DownOutPath + "/r.zip");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), whole);

    // A finished row asks first; "no" leaves it alone.
    QString message;
    AnswerBox("no", &message);
    window->Toolbar1_ButtonClick("Restart");
    EXPECT_EQ(message, "r.zip\r\nhas already been downloaded\r\ndo you want to download it again?");
    EXPECT_EQ(DownStatus[2], "finished");
    EXPECT_EQ(server.received.size(), 2);
}

// A book of some size, its bytes all different from their neighbours.
QByteArray Book170k()
{
    QByteArray book(170000, '\0');
    for (int i = 0; i < book.size(); ++i)
        book[i] = char(i * 7 % 251);
    return book;
}

// A server that sends the whole body with its length and then holds the connection open.
TEST_F(Window, ADownloadEndsWhenItsLengthHasArrivedThoughTheServerKeepsTheConnection)
{
    const QByteArray book = Book170k();
    ScriptedServer server({{{-1, {Ok(book)}, false}}});
    Open();
    Drop(server.Url("/held.zip"));
    ASSERT_TRUE(WaitStatus(2, "finished")) << DownStatus[2].toStdString();
    EXPECT_EQ(Cell(0, 3), "100%");
    EXPECT_EQ(Cell(0, 8), "-1");
    EXPECT_EQ(RowColor(window, 0), QColor(Qt::blue));
    EXPECT_EQ(readBytes(DownOutPath + "/held.zip"), book);
    EXPECT_EQ(QDir(PartialDownloadsFolder()).entryList(QDir::Files), QStringList());
}

// A partial file that holds the whole file, as a kill after the last block or a server that held the connection
// left it, restarts into the finished file: with no request when the row knows the file's length, else through
// the server's answer that nothing lies past it.
TEST_F(Window, RestartOfADownloadCutOffAfterItsLastBlockFinishesIt)
{
    const QByteArray book = Book170k();
    const QByteArray pastTheEnd = ScriptedServer::Reply("HTTP/1.1 416 Range Not Satisfiable", "",
                                                        "Content-Range: bytes */170000\r\n");
    const struct
    {
        const char *name;
        const char *status; // as the list was saved
        const char *size;
        QByteArray partial;
        QList<QByteArray> replies; // one per request
        const char *range; // the first request's range
        const char *progressAtStart, *progressAtEnd;
    } cases[] = {
        {"killed at 100%", "downloading", "170000", book, {}, "", "100%", "100%"},
        {"ended by the silence limit", "failed: no answer from host", "170000", book, {}, "", "100%", "100%"},
        {"killed at 100% of a length it did not know", "downloading", "unknown", book, {pastTheEnd},
         "Range: bytes=170000-", "170000", "170000"},
        {"a partial file longer than the file", "failed: no answer from host", "170000", book + "more",
         {pastTheEnd, Ok(book)}, "Range: bytes=170004-", "100%", "100%"},
        {"a server that does not say the length", "downloading", "unknown", book,
         {ScriptedServer::Reply("HTTP/1.0 416 Range Not Satisfiable", "no such range"), Ok(book)},
         "Range: bytes=170000-", "170000", "100%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        QList<Script> scripts;
        for (const QByteArray &reply : c.replies)
            scripts << Script {{-1, {reply}}};
        ScriptedServer server(scripts);
        SaveOneDownload("cut.zip", c.status, server.Url("/cut.zip"), c.size, 170000);
        writeBytes(DownTmpFile[2], c.partial);
        QFile::remove(DownSavedAs[2]);

        RedimDownloadArrays(-1); // the next start
        Open();
        EXPECT_EQ(Cell(0, 3), c.progressAtStart);
        window->DownloadList->topLevelItem(0)->setSelected(true);
        window->Toolbar1_ButtonClick("Restart");
        ASSERT_TRUE(WaitFor([] { return DownStatus[2] == "finished" && DownConnectionInd[2] == -1; }))
            << DownStatus[2].toStdString();
        EXPECT_EQ(server.accepted, c.replies.size());
        EXPECT_TRUE(server.received.value(0).contains(c.range)) << server.received.value(0).constData();
        EXPECT_FALSE(server.received.value(1).contains("Range:"));
        EXPECT_EQ(Cell(0, 3), c.progressAtEnd);
        EXPECT_EQ(readBytes(DownSavedAs[2]), book);
        EXPECT_FALSE(QFile::exists(DownTmpFile[2]));
    }
}

// A restart that ends before its first byte keeps the size the row showed, so that its progress stays a
// percentage also in the next run.
TEST_F(Window, ARestartThatFailsBeforeItsFirstByteKeepsTheRowsSize)
{
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 503 Service Unavailable", "busy")}}}});
    SaveOneDownload("part.zip", "failed: connection lost", server.Url("/part.zip"), "1000", 250);
    writeBytes(DownTmpFile[2], QByteArray(250, 'p'));
    RedimDownloadArrays(-1);
    Open();
    window->DownloadList->topLevelItem(0)->setSelected(true);
    window->Toolbar1_ButtonClick("Restart");
    ASSERT_TRUE(WaitStatus(2, "failed: server answered 503"));
    EXPECT_EQ(Cell(0, 3), "25%");
    Close();
    RedimDownloadArrays(-1);
    Open();
    EXPECT_EQ(Cell(0, 3), "25%");
    EXPECT_EQ(Cell(0, 4), "1000");
}

TEST_F(Window, DeleteKeepsRowsAndEntriesTogether)
{
    Open();
    for (int i = 0; i < 5; ++i)
        Drop(QStringLiteral("http://127.0.0.1:9/f%1.zip").arg(i));
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 5);
    window->DownloadList->topLevelItem(0)->setSelected(true);
    window->Toolbar1_ButtonClick("Delete");
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 4);
    EXPECT_EQ(DownListCount, 4);
    EXPECT_EQ(DownFileLocation.size() - 1, 5);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(DownFileName[row + 2], QStringLiteral("f%1.zip").arg(row + 1));
        EXPECT_EQ(Cell(row, 0), DownFileName[row + 2]);
        EXPECT_EQ(Cell(row, 7), QString::number(row + 2));
    }
    window->DownloadList->selectAll();
    window->Toolbar1_ButtonClick("Delete");
    EXPECT_EQ(window->DownloadList->topLevelItemCount(), 0);
    EXPECT_EQ(DownArrayInd, 1);
    EXPECT_EQ(DownListCount, 0);
    EXPECT_EQ(DownFileLocation.size(), 2);
}

TEST_F(Window, ClosingDuringATransferSavesTheRowsWithoutConnection)
{
    ScriptedServer slow({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstart"}, false}}});
    Open();
    Drop(slow.Url("/s.zip"));
    ASSERT_TRUE(WaitFor([&] { return DownStatus[2] == "downloading"; }));
    window->close();
    EXPECT_TRUE(WaitFor([] { return !DownloaderFLoaded(); }));
    EXPECT_EQ(DownListCount, 1);

    ForgetDownloads();
    ASSERT_TRUE(RestoreDownloaderSettings());
    EXPECT_EQ(DownFileName.value(2), "s.zip");
    EXPECT_EQ(DownBytesReceived.value(2), 5);
    Open();
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(0, 8), "-1");
    EXPECT_EQ(RowColor(window, 0), QColor(Qt::red));
}

TEST_F(Window, MouthDropRestoresTheListAndHonoursTheHideFlag)
{
    DownHideWindow = 1;
    SaveThree(); // saved with the hide flag set, then forgotten as at a fresh start
    DownHideWindow = 0;
    QMimeData data;
    data.setText("http://127.0.0.1:9/eaten.zip");
    Mouth_OLEDragDrop(nullptr, &data);
    ASSERT_TRUE(DownloaderFLoaded());
    window = DownloaderF();
    EXPECT_EQ(DownHideWindow, 1);
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 4);
    EXPECT_EQ(Cell(0, 0), "done.zip");
    EXPECT_EQ(Cell(3, 0), "eaten.zip");
    EXPECT_EQ(Cell(3, 7), "5");
}

// A length that is not one plain number, or lengths that differ, do not tell where the file ends: the file is
// read to the server's close. A download is finished only when it holds what the server said it sent.
TEST_F(Window, ADownloadIsFinishedOnlyWhenItHoldsWhatTheServerSaidItSent)
{
    const QByteArray book = Book170k().left(1000);
    const auto reply = [&](const QByteArray &lengthLines) { return "HTTP/1.0 200 OK\r\n" + lengthLines + "\r\n" + book; };
    const struct
    {
        const char *name;
        QList<QByteArray> chunks;
        const char *status;
        const char *size, *progress; // the "file size" and "progress" columns at the end
        bool saved; // the book stands in the output folder
    } cases[] = {
        {"a negative length", {reply("Content-Length: -5\r\n")}, "finished", "-1", "1000", true},
        {"a length that is no number", {reply("Content-Length: abc\r\n")}, "finished", "-1", "1000", true},
        {"an empty length", {reply("Content-Length:\r\n")}, "finished", "-1", "1000", true},
        {"a length with a sign", {reply("Content-Length: +1000\r\n")}, "finished", "-1", "1000", true},
        {"two lengths in one line", {reply("Content-Length: 500, 1000\r\n")}, "finished", "-1", "1000", true},
        {"two lengths in two lines", {reply("Content-Length: 500\r\nContent-Length: 1000\r\n")}, "finished", "-1",
         "1000", true},
        {"one length twice in one line", {reply("Content-Length: 1000, 1000\r\n")}, "finished", "1000", "100%", true},
        {"one length in two lines", {reply("Content-Length: 1000\r\ncontent-length:1000 \r\n")}, "finished", "1000",
         "100%", true},
        {"a length and no byte behind it", {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n"},
         "failed: connection lost", "", "0", false},
        {"no length, the body cut by a reset",
         {"HTTP/1.0 200 OK\r\nContent-Length: abc\r\n\r\n" + book.left(400), ScriptedServer::ResetChunk},
         "failed: connection lost", "-1", "400", false},
        {"a header too long to read", {"HTTP/1.0 200 OK\r\nX-Filler: " + QByteArray(70000, 'h')},
         "failed: reply header too long", "", "0", false},
    };
    QList<Script> scripts;
    for (const auto &c : cases)
        scripts << Script {{-1, c.chunks}};
    ScriptedServer server(scripts);
    Open();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        const int e = i + 2;
        Drop(server.Url(QStringLiteral("/book%1.zip").arg(i)));
        ASSERT_TRUE(WaitFor([&] { return DownStatus.value(e).startsWith("f") && DownConnectionInd[e] == -1; }))
            << DownStatus.value(e).toStdString();
        EXPECT_EQ(DownStatus[e], c.status);
        // The counts reach the row a few times a second; a wrong one shows in the checks below.
        (void)WaitFor([&] { return Cell(i, 4) == c.size && Cell(i, 3) == c.progress; });
        EXPECT_EQ(Cell(i, 1), c.status);
        EXPECT_EQ(Cell(i, 4), c.size);
        EXPECT_EQ(Cell(i, 3), c.progress);
        EXPECT_EQ(readBytes(DownSavedAs[e]), c.saved ? book : QByteArray());
    }
}

// The rest of a file asked for from an offset is joined as the server's part says; a length beside the part that
// is no plain number changes nothing of it.
TEST_F(Window, ARestartTakesThePartItsRangeNamesWhateverItsLengthLineSays)
{
    const QByteArray book = Book170k().left(1000);
    const QByteArray tail = book.mid(500);
    const QByteArray range = "Content-Range: bytes 500-999/1000\r\n";
    const struct
    {
        const char *name;
        QByteArray reply;
        const char *status;
        QByteArray partial; // what the partial folder holds at the end
        bool saved;
    } cases[] = {
        {"a part with lengths that differ", ScriptedServer::Reply("HTTP/1.1 206 Partial Content", tail,
                                                                  range + "Content-Length: 500, 1000\r\n"),
         "finished", {}, true},
        {"the same part cut short", ScriptedServer::Reply("HTTP/1.1 206 Partial Content", tail.left(200),
                                                          range + "Content-Length: 500, 1000\r\n"),
         "failed: connection lost", book.left(700), false},
        {"a part that names no range and a length that is no number",
         ScriptedServer::Reply("HTTP/1.0 206 Partial Content", tail, "Content-Length: -500\r\n"), "finished", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        ScriptedServer server({{{-1, {c.reply}}}});
        SaveOneDownload("half.zip", "failed: connection lost", server.Url("/half.zip"), "1000", 500);
        writeBytes(DownTmpFile[2], book.left(500));
        QFile::remove(DownSavedAs[2]);

        RedimDownloadArrays(-1); // the next start
        Open();
        window->DownloadList->topLevelItem(0)->setSelected(true);
        window->Toolbar1_ButtonClick("Restart");
        ASSERT_TRUE(WaitFor([] { return DownStatus[2].startsWith("f") && DownConnectionInd[2] == -1; }));
        EXPECT_EQ(DownStatus[2], c.status);
        EXPECT_TRUE(server.received.value(0).contains("\r\nRange: bytes=500-\r\n"));
        EXPECT_EQ(readBytes(DownSavedAs[2]), c.saved ? book : QByteArray());
        EXPECT_EQ(readBytes(DownTmpFile[2]), c.partial);
    }
}
