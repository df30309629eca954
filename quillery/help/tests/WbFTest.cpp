/*
 * Tests the file viewer WbF. It shows a file in the shared window, which resets a zoom set
 * earlier, and then applies a zoom chosen from the list. It also opens a separate window and
 * reports a missing file with a message box, leaving the viewer hidden.
 */
#include "quillery/help/WbF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/HtmlView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <QString>
#include <gtest/gtest.h>

namespace {

// Queries the view's current zoom level through ExecWB with no input value.
int Zoom(HtmlView *view)
{
    QVariant zoom;
    view->ExecWB(HtmlView::ZoomCommand, 0, {}, &zoom);
    return zoom.toInt();
}

TEST(FileViewer, ShowsAFileInTheDefaultOrANewWindowAndResetsOnlyItsOwnZoom)
{
    QTemporaryDir folder;
    const QString page = folder.filePath("comments.htm");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body style=\"font-size: 12pt\"><p>Rule comments</p></body></html>");
    file.close();

    WbFWindow &viewer = WbF();
    // The zoom is set to 3 beforehand, so the reset to 0 can be seen.
    viewer.WB->ExecWB(HtmlView::ZoomCommand, 2, 3);
    // The page loads within the call; its completion, which resets the zoom, is posted.
    QObject listener;
    bool completed = false;
    // The connection is owned by `listener` and ends when `listener` goes out of scope.
    QObject::connect(viewer.WB, &HtmlView::DocumentComplete, &listener, [&completed] { completed = true; });
    viewer.ShowFileInWb_NoLang(page, " Book Cleaner Comments: x.bcf", 0, 0, 0, 0, false, true);
    ASSERT_TRUE(WaitFor([&completed] { return completed; }));
    EXPECT_EQ(viewer.windowTitle(), " Book Cleaner Comments: x.bcf");
    EXPECT_TRUE(viewer.ZoomSizeL->isVisible());
    EXPECT_EQ(Zoom(viewer.WB), 0); // its own file resets the zoom
    viewer.ZoomSizeL->setCurrentText("Large");
    // "Large" is level 3. Applying it also sets the body font-size to 100%, replacing the page's
    // own 12pt.
    viewer.ApplyViewerZoom();
    EXPECT_EQ(Zoom(viewer.WB), 3);
    EXPECT_EQ(viewer.WB->document().body().style().getPropertyValue("font-size"), "100%");

    // A window of its own is made and shown within the call.
    viewer.ShowFileInWb_NoLang(page, "", 0, 0, 0, 0, true, false);
    WbFWindow *other = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<WbFWindow *>(w); candidate && candidate != &viewer)
            other = candidate;
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->CurrentFile.isEmpty());
    EXPECT_FALSE(other->ZoomSizeL->isVisible());
    other->close();
    viewer.close();
}

TEST(FileViewer, AMissingFileIsReported)
{
    QString message;
    AnswerNextModal([&message](QDialog *box) {
        for (QLabel *label : box->findChildren<QLabel *>())
            message += label->text();
        box->close();
    });
    // The path does not exist, so the message names it and the viewer is never shown.
    WbF().ShowFileInWb_NoLang("/no/such/comments.htm", "", 0, 0, 0, 0, false, true);
    EXPECT_TRUE(message.startsWith("cannot find file")) << message.toStdString();
    EXPECT_TRUE(message.contains("/no/such/comments.htm"));
    EXPECT_FALSE(WbF().isVisible());
}

} // namespace
