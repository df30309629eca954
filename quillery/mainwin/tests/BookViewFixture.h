// A main window started on a small book, with keys and clicks sent to its view.
#pragma once

#include "MainWindowTestSupport.h"
#include "RecordingEntries.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/codepage/CodePage.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>

class BookViewTest : public BookKeysTest
{
public:
    void StartOn(const QString &name, const QByteArray &page)
    {
        Write(Path("books/" + name), page);
        form = Form1();
        CountLoads(form);
        const int before = loads;
        form->Form_Load("\"" + Path("books/" + name) + "\"");
        ASSERT_TRUE(WaitForLoad(form, before));
        form->HTMLread->setFocus();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, form->HTMLread->viewport()->mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(form->HTMLread->viewport(), &event);
    }
    // Puts the caret just after the first occurrence of `text`.
    void CaretAfter(const QString &text)
    {
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->body());
        ASSERT_TRUE(range.findText(text));
        range.collapse(false);
        range.select();
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, at, button, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, button, modifiers);
    }
    // The book on view saved, and made into a DuredirBook as the export window
    // makes it: the file's text; empty when the book could not be saved.
    QString ExportedDuredirBook()
    {
        QString html;
        if (!form->SaveCurrentHTML(CurrentHtml0File) || !ReadByteTextFile(CurrentHtml0File, html))
            return {};
        Fb2Run run;
        run.bookFile = CurrentHtml0File;
        Fb2FileRequest request;
        request.bookHtml = html;
        request.description = "<description><title-info><book-title>T</book-title></title-info></description>";
        return QString::fromUtf8(ByteTextToBytes(Fb2MakeFileText(request, run)));
    }
    QString BodyText() const { return form->FileDoc->body().innerText(); }
    QString BodyHtml() const { return form->FileDoc->body().innerHTML(); }
    QString Msg() const { return form->StatusPanel("msg")->text(); }
};
