#pragma once

// A main window in miniature for the reader's windows: a book view of 80
// short paragraphs, the page number boxes, covers and a scroll bar, handed to
// a ReaderScreen in the editor with browser scrolling.

#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderScreen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

class ReaderScreenFixture : public ::testing::Test
{
protected:
    QWidget window;
    HtmlView *view = new HtmlView(&window);
    QStatusBar status {&window};
    QLabel pages, top {&window}, bottom {&window};
    QLineEdit pageNumB, arPgNumB {&status};
    QScrollBar bar;
    std::unique_ptr<ReaderScreen> screen;

    void SetUp() override
    {
        view->resize(400, 300);
        window.resize(400, 340);
        window.show();
        QString html = QStringLiteral("<HTML><BODY>");
        for (int i = 0; i < 80; ++i)
            html += QStringLiteral("<P>line %1 of the book</P>").arg(i);
        view->setDocumentHTML(html + QStringLiteral("</BODY></HTML>"));
        QApplication::processEvents();
        ReaderControls controls;
        controls.view = view;
        controls.status = &status;
        controls.pageCountPanel = &pages;
        controls.pageNumB = &pageNumB;
        controls.arPgNumB = &arPgNumB;
        controls.vScroll = &bar;
        controls.topScreen = &top;
        controls.bottomScreen = &bottom;
        screen = std::make_unique<ReaderScreen>(controls);
        ScrollMode = QStringLiteral("MS");
        ReaderMode = false;
        ViewZoom = DefaultViewZoom = 1;
        ReaderZoom = DefaultReaderZoom = 2;
        DefaultReaderLineHeight = 120;
        DefaultReaderLeftMargin = 10;
    }
};
