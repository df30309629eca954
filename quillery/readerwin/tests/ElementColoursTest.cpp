// The colours of the book elements: swatch presses on the checked kind, the
// colour an option shows, cancel and default, and the preview page.
#include "platform/forms/ModalSeam.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/readerwin/ColourTable.h"
#include "quillery/readerwin/ElementColoursWindow.h"
#include "quillery/readerwin/SwatchGrid.h"
#include "quillery/windows/MsgForm.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder. The palette path starts out absent, and SetUp creates
// the preview's Temp subfolder.
class ElementColoursTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // `dir` is declared before these members, so it already exists when their initialisers call
    // filePath.
    QString table = dir.filePath(QStringLiteral("ColorTable.dat"));
    QString preview = dir.filePath(QStringLiteral("Temp/BookElementsPreview.htm"));

    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("Temp")));
        // Every kind's global colour is reset to its default, so changes made by one test never
        // reach the next; interface 0 is English.
        for (const ElementColourKind &kind : ElementColourKinds())
            *kind.colour = QLatin1String(kind.defaultColour);
        RussianInterface = 0;
    }

    static void pressSwatch(ElementColoursWindow &window, int n)
    {
        // SwatchRect with top 0 uses the grid's own coordinates; the centre is strictly inside, so
        // it hits square n.
        QTest::mousePress(window.grid, Qt::LeftButton, {}, SwatchRect(n, 0).center());
    }
    static void check(ElementColoursWindow &window, const char *caption)
    {
        // Every option whose caption matches is clicked. An unknown caption leaves the options as
        // they were.
        for (QRadioButton *option : window.options)
            if (option->text() == QLatin1String(caption))
                QTest::mouseClick(option, Qt::LeftButton);
    }
    // Runs xmllint's HTML parser over the preview with an XPath expression.
    QString xpath(const QString &expression) const
    {
        // Without xmllint on the path the output is empty, and every XPath comparison fails.
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--xpath"), expression, preview});
        lint.waitForFinished();
        return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
    }
};

TEST_F(ElementColoursTest, ASwatchColoursTheCheckedKindAndAnOptionShowsItsColour)
{
    ElementColoursWindow window(table, preview);
    QString message;
    AnswerNextModal([&](QDialog *box) {
        message = MsgForm()->text1->text();
        box->close();
    });
    // The modal answer registered above captures the message box text and closes the box, so the
    // press cannot block the test.
    pressSwatch(window, 5); // nothing checked yet
    EXPECT_TRUE(message.startsWith(QLatin1String("Error. In order to set the color of an element")));
    EXPECT_EQ(window.grid->highlighted(), 0);
    EXPECT_TRUE(window.ColorT->text().isEmpty());
    EXPECT_EQ(BookAuthorColor, QStringLiteral("#ff0000"));

    struct Row
    {
        const char *caption, *shown;
        int swatch;
    };
    // Each row gives a caption, the colour shown in the box, and the square highlighted for it (0
    // for none). The comparison ignores letter case.
    for (const Row &row : {Row {"book author", "#ff0000", 2}, Row {"cite", "#008000", 5}, Row {"epigraph", "#0000CD", 0},
                           Row {"text author", "#A52A2A", 0}}) {
        check(window, row.caption);
        EXPECT_EQ(window.ColorT->text().toUpper(), QString::fromLatin1(row.shown).toUpper()) << row.caption;
        EXPECT_EQ(window.grid->highlighted(), row.swatch) << row.caption;
    }

    // Square 7's text reaches the checked kind's global, the colour box and the preview's txtaut
    // span.
    pressSwatch(window, 7);
    EXPECT_EQ(TextAuthorColor, QStringLiteral("#0000FF"));
    EXPECT_EQ(window.ColorT->text(), QStringLiteral("#0000FF"));
    EXPECT_EQ(xpath(QStringLiteral("string(//span[@id='txtaut']/@style)")), QStringLiteral("COLOR: #0000FF"));

    // A click in the preview unchecks the kind: the next swatch gives the message again.
    QTest::mouseClick(window.PreviewDH->viewport(), Qt::LeftButton);
    // No option stays checked after the click in the preview.
    EXPECT_TRUE(std::none_of(window.options.begin(), window.options.end(), [](QRadioButton *o) { return o->isChecked(); }));
    AnswerNextModal([](QDialog *box) { box->close(); });
    pressSwatch(window, 9);
    EXPECT_EQ(TextAuthorColor, QStringLiteral("#0000FF"));
    // Zero pending answers proves the second message box was shown and answered.
    EXPECT_EQ(PendingModalAnswers(), 0);
}

TEST_F(ElementColoursTest, TheBoxShowsTheColourAnEditedPaletteGives)
{
    // Joining with CR LF leaves no line end after the last line; square 2 now carries a colour
    // without '#'.
    QStringList lines = DefaultColourTable();
    lines[1] = QStringLiteral("FF0000"); // swatch 2 without its number sign
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QStringLiteral("\r\n")).toLatin1());
    file.close();
    ElementColoursWindow window(table, preview);
    check(window, "book title");
    pressSwatch(window, 2);
    // The text goes to both the box and the global exactly as the file has it.
    EXPECT_EQ(window.ColorT->text(), QStringLiteral("FF0000"));
    EXPECT_EQ(BookTitleColor, QStringLiteral("FF0000"));
}

// The window saves the colours it opened with, including the annotation colour set just before;
// Default and Cancel are checked against them.
TEST_F(ElementColoursTest, CancelRestoresTheOpeningColoursAndThePreviewLivesWhileOpen)
{
    AnnotationColor = QStringLiteral("#123456");
    {
        ElementColoursWindow window(table, preview);
        ASSERT_TRUE(QFile::exists(preview));
        // The preview holds nine spans with an id, and the text author span is nested inside the
        // epigraph span.
        EXPECT_EQ(xpath(QStringLiteral("count(//span[@id])")), QStringLiteral("9"));
        EXPECT_EQ(xpath(QStringLiteral("count(//span[@id='epigraph']//span[@id='txtaut'])")), QStringLiteral("1"));
        EXPECT_EQ(xpath(QStringLiteral("string(//span[@id='annotation']/@style)")), QStringLiteral("COLOR: #123456"));
        check(window, "title");
        pressSwatch(window, 3);
        check(window, "verse");
        pressSwatch(window, 4);
        // Default sets every kind back to its default and rewrites the preview: annotation becomes
        // #808000 and title #001950.
        window.DefaultB->click();
        EXPECT_EQ(AnnotationColor, QStringLiteral("#808000"));
        EXPECT_EQ(TitleColor, QStringLiteral("#001950"));
        EXPECT_EQ(xpath(QStringLiteral("string(//span[@id='annotation']/@style)")), QStringLiteral("COLOR: #808000"));
        // Cancel restores the opening colours and removes the preview file.
        window.CancelB->click();
        EXPECT_FALSE(QFile::exists(preview));
    }
    EXPECT_EQ(AnnotationColor, QStringLiteral("#123456"));
    // Verse was changed by square 4 and then reset by Default; Cancel brings back the value it had
    // on opening, which SetUp made the default.
    EXPECT_EQ(VerseColor, QStringLiteral("#3D00B9"));

    // The close box keeps what was chosen, in Russian as in English.
    RussianInterface = 1;
    {
        ElementColoursWindow window(table, preview);
        // With RussianInterface 1 the preview is written with Russian sample text.
        EXPECT_TRUE(xpath(QStringLiteral("string(//span[@id='title'])")).contains(QStringLiteral("Часть первая")));
        window.show();
        check(window, "cite");
        pressSwatch(window, 1);
        // Closing by the close box removes the preview file but keeps the colours chosen.
        window.close();
        EXPECT_FALSE(QFile::exists(preview));
    }
    // Square 1's text was given to cite and survives the close.
    EXPECT_EQ(CiteColor, QStringLiteral("#000000"));
}

} // namespace
