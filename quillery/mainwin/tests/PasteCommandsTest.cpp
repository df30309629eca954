// Pasting what another program put on the clipboard through the main window's
// keys and Edit menu, with the book's format kept.
#include "BookViewFixture.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <functional>

namespace {

const QString StoryIndent = "&nbsp;&nbsp;&nbsp;&nbsp;";

class PasteCommandsTest : public BookViewTest
{
public:
    ScopedChange<SettingInt16> keepFormat {KeepBookFormat, -1};

    void StartOnBook()
    {
        StartOn("Story.html0", ("<HTML><BODY><DIV align=justify>" + StoryIndent + "The snow fell.</DIV><DIV align=justify>"
                                + StoryIndent + "It melted.</DIV></BODY></HTML>")
                                   .toUtf8());
        form->resize(800, 600);
    }
    static void PutOnClipboard(const std::function<void(QMimeData &)> &fill)
    {
        auto *data = new QMimeData;
        fill(*data);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    const struct Route
    {
        const char *name;
        std::function<void(PasteCommandsTest &)> paste;
    } routes[3] = {
        {"Ctrl+V", [](PasteCommandsTest &t) { t.Press(Qt::Key_V, Qt::ControlModifier); }},
        {"Edit, paste", [](PasteCommandsTest &t) { t.form->MenuItem("MnPaste0")->trigger(); }},
        {"Edit, paste as text", [](PasteCommandsTest &t) { t.form->MenuItem("MnPasteAsText")->trigger(); }},
    };
};

} // namespace

// Some programs copy a page as HTML alone: each paste takes it as it takes the
// page copied with its text beside (with the book's format, each paragraph of
// the page a paragraph of the book), as one step that Ctrl+Z takes back.
TEST_F(PasteCommandsTest, HtmlAlonePastesAsThePageCopiedWithItsText)
{
    const QString html = "<p>Простая вставка: начало.</p><p>Второй абзац вставки.</p>";
    const QString text = "Простая вставка: начало.\r\nВторой абзац вставки.";
    const auto paragraph = [](const QString &inside) { return "<DIV align=justify>" + StoryIndent + inside + "</DIV>"; };
    const QString asParagraphs = QStringList({paragraph("The snow fell."), paragraph("Простая вставка: начало."),
                                              paragraph("Второй абзац вставки."), paragraph("It melted.")})
                                     .join("\r\n");
    const QString asText
        = QStringList({paragraph("The snow fell.Простая вставка: начало.<BR>Второй абзац вставки."), paragraph("It melted.")})
              .join("\r\n");
    const QString expected[] = {asParagraphs, asParagraphs, asText}; // by route
    for (int r = 0; r < 3; ++r) {
        for (const bool withText : {false, true}) {
            SCOPED_TRACE(std::string(routes[r].name) + (withText ? ", HTML and text" : ", HTML alone"));
            StartOnBook();
            const QString before = BodyHtml();
            PutOnClipboard([&](QMimeData &data) {
                data.setHtml(html);
                if (withText)
                    data.setText(text);
            });
            CaretAfter("The snow fell.");
            routes[r].paste(*this);
            EXPECT_EQ(BodyHtml(), expected[r]);
            EXPECT_FALSE(BookSaved);
            Press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(BodyHtml(), before);
            UnloadForm1();
        }
    }
}

// A clipboard with nothing to paste (empty, a picture alone, blanks, HTML that
// shows none) leaves the book as it was, and the user is told.
TEST_F(PasteCommandsTest, NothingToPasteIsTold)
{
    const struct
    {
        const char *name;
        std::function<void(QMimeData &)> fill;
    } clipboards[] = {
        {"empty", [](QMimeData &) {}},
        {"a picture alone", [](QMimeData &data) { data.setImageData(QImage(4, 4, QImage::Format_RGB32)); }},
        {"blanks", [](QMimeData &data) { data.setText("    "); }},
        {"HTML that shows nothing", [](QMimeData &data) { data.setHtml("<p> </p><!-- a note -->"); }},
    };
    StartOnBook();
    const QString before = BodyHtml();
    for (const auto &clipboard : clipboards) {
        for (const Route &route : routes) {
            SCOPED_TRACE(std::string(clipboard.name) + ", " + route.name);
            PutOnClipboard(clipboard.fill);
            CaretAfter("The snow fell.");
            QString message;
            AnswerMessage(message);
            route.paste(*this);
            EXPECT_EQ(message, "The clipboard holds nothing to paste");
            EXPECT_EQ(BodyHtml(), before);
            EXPECT_TRUE(BookSaved);
        }
    }
    const ScopedChange<SettingInt16> russian(RussianInterface, 1);
    PutOnClipboard([](QMimeData &) {});
    QString message;
    AnswerMessage(message);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(message, "В буфере обмена нет ничего для вставки");
}
