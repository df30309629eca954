// Every window that opens the quick-help viewer takes it along when it closes,
// however it closes: one row a window, opened as a user opens it.
#include "BookViewFixture.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/WaitFor.h"
#include "quillery/help/HelpForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>
#include <functional>

namespace {

QAbstractButton *HelpButtonOf(QWidget *window)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text().remove(u'&').trimmed().compare(u"help", Qt::CaseInsensitive) == 0)
            return button;
    return nullptr;
}

class HelpClosingTest : public BookViewTest
{
protected:
    // Opens the window, shows its help and closes the window: the help
    // viewer must be gone with it. Empty when it is; else what went wrong.
    QString HelpLeftOpenBy(const char *item, const std::function<void()> &open)
    {
        QString fault;
        const auto showHelpAndClose = [&](QWidget *window) {
            QAbstractButton *help = HelpButtonOf(window);
            if (!help) {
                fault = QStringLiteral("no help button");
                return false;
            }
            help->click();
            QApplication::processEvents();
            if (!HelpForm() || !HelpForm()->isVisible()) {
                fault = QStringLiteral("the help did not open");
                return false;
            }
            return true;
        };
        bool modal = false;
        AnswerNextModal([&](QDialog *dialog) {
            modal = true;
            dialog->show();
            QApplication::processEvents();
            showHelpAndClose(dialog);
            dialog->reject();
        });
        // Some windows live as long as the program and are only shown and hidden: the one that came up
        // is the one that was not on the screen before.
        QList<QWidget *> shownBefore;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shownBefore.append(window);
        open();
        QApplication::processEvents();
        if (!modal) {
            ClearModalAnswers();
            QWidget *opened = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible() && !shownBefore.contains(window) && window != HelpForm())
                    opened = window;
            if (!opened)
                return QStringLiteral("no window came up");
            if (showHelpAndClose(opened))
                opened->close();
        }
        if (!fault.isEmpty())
            return fault;
        if (!WaitFor([] { return !HelpForm() || !HelpForm()->isVisible(); })) {
            CloseHelpForm();
            return QStringLiteral("the help stayed open");
        }
        return {};
    }
};

TEST_F(HelpClosingTest, ClosingAWindowClosesItsHelp)
{
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>The end.</DIV></BODY></HTML>");
    // The shipped help pages, so that every help button has its page.
    const QString shipped = QDir::cleanPath(QStringLiteral(LW_TEST_DATA) + "/../../../../data/help");
    QDir().mkpath(Path("help"));
    for (const QString &name : QDir(shipped).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + u'/' + name, Path("help/") + name)) << name.toStdString();

    const char *const windows[] = {
        "MnFontsAo", "MnColorsAo", "MnSetElementColor", "MnFindReplace", "MnBookmarks",
        "MnBookInfo", "MnuJoinBooks", "MnSettings", "MnSpellCheck", "MnInsertPicture", "MnHtmlCodeViewer",
        "MnMakeDuredirBookFile", "MnBookCleaner",
    };
    for (const char *item : windows) {
        QAction *action = form->MenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        EXPECT_EQ(HelpLeftOpenBy(item, [action] { action->trigger(); }), QString()) << item;
    }
    // The reader's preferences, from its context menu.
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    EXPECT_EQ(HelpLeftOpenBy("reader preferences", [] { CallEntry(Entries::ReaderPreferencesF, FormShow::Owned); }),
              QString());
}

} // namespace
