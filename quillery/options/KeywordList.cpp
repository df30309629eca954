/*
 * Edits and stores the title keywords. The dialog's list is filled from SpecialWords, extended
 * from the entry field, and written to SpecialWordsFile by SaveKeywordList; only ReadListFile
 * brings a file back into SpecialWords. Messages follow RussianInterface.
 */
#include "quillery/options/KeywordList.h"

#include "platform/codepage/OwnText.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QString>

namespace {

QString Localized(const char *english, const QString &russian)
{
    return RussianInterface ? russian : QString::fromUtf8(english);
}

} // namespace

void FillKeywordList(QListWidget *list)
{
    // Starts at index 1, so SpecialWords[0] never appears in the list and is not written back by
    // SaveKeywordList.
    for (int i = 1; i < SpecialWords.size(); ++i)
        list->addItem(SpecialWords[i]);
}

bool SaveKeywordList(const QListWidget *list)
{
    QString text;
    for (int i = 0; i < list->count(); ++i)
        text += TrimBlanks(list->item(i)->text()) + QStringLiteral("\r\n");
    if (WriteOwnTextFile(SpecialWordsFile, text))
        return true;
    MyMsgBox(Localized("cannot write the key word list ", QStringLiteral("не удалось записать список ключевых слов "))
             + SpecialWordsFile);
    return false;
}

void ApplyKeywordListFont(QListWidget *list, QLineEdit *entry)
{
    // Character sets mean nothing to Qt's fonts: only the face and size follow the rule; fontconfig
    // resolves a face this system lacks to its nearest match.
    const bool cyrillicFont = MultiLangSupport == 1
        && (BookLanguage == u"auto" || BookLanguage == u"English" || BookLanguage == u"Russian");
    QFont font(cyrillicFont ? QStringLiteral("Times New Roman") : QStringLiteral("MS Sans Serif"));
    font.setPointSize(cyrillicFont ? 9 : 8);
    list->setFont(font);
    entry->setFont(font);
}

void AddKeyword(QListWidget *list, const QLineEdit *entry)
{
    const QString word = TrimBlanks(entry->text());
    if (word.isEmpty()) {
        MyMsgBox(Localized("no word - nothing added", QStringLiteral("нет слова - ничего не добавлено")));
        return;
    }
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(word)) {
            MyMsgBox(RussianInterface ? QStringLiteral("слово ") + word + QStringLiteral(" уже есть в списке")
                                      : QStringLiteral("the word ") + word + QStringLiteral(" is already in the list"));
            return;
        }
    list->addItem(word);
}

void RemoveSelectedKeywords(QListWidget *list)
{
    const auto selected = list->selectedItems();
    if (selected.isEmpty()) {
        MyMsgBox(Localized("nothing selected - nothing removed", QStringLiteral("ничего не выбрано - нечего убирать")));
        return;
    }
    // Deleting a QListWidgetItem takes it out of its list, so no separate removal is needed.
    qDeleteAll(selected);
}

void DefaultKeywords(QListWidget *list)
{
    list->clear();
    // ReadListFile replaces SpecialWords for the whole program, not only for this list;
    // Cancel_Click rereads the saved file to undo it.
    ReadListFile(SpecialWordsDefaultFile);
    FillKeywordList(list);
}
