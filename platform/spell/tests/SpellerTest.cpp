/*
 * Tests the word splitter, the Hunspell speller against the system dictionaries and the hunspell
 * program, and the fake speller. The Hunspell tests need en_US and ru_RU in the default folder,
 * and the comparison with the command-line program is skipped when that program is absent.
 */
#include "platform/spell/FakeSpeller.h"
#include "platform/spell/Speller.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Renders each word as "word@start", so a whole split compares as one list.
QStringList Words(const QString &text)
{
    QStringList words;
    for (const SpellWord &w : SpellWords(text))
        words.append(w.word + u'@' + QString::number(w.start));
    return words;
}

} // namespace

TEST(SpellWordsTest, SplitsIntoCheckableWords)
{
    struct Case
    {
        QString text;
        QStringList words;
    };
    const Case cases[] = {
        {"Hello, world!", {"Hello@0", "world@7"}},
        {"don't well-known -dash- end'", {"don't@0", "well-known@6", "dash@18", "end@24"}},
        {"R2D2 abc1 1st x", {"x@14"}},                 // digits spoil a word
        {"кнгиа и recieve", {"кнгиа@0", "и@6", "recieve@8"}},
        {"смесьmix αβγ", {}},                           // mixed or other scripts are skipped
        {"e\u0301te", {"e\u0301te@0"}},                 // a combining mark stays in its word
        {"spe\u00ADak", {"spe\u00ADak@0"}},              // so does a soft hyphen
    };
    for (const Case &c : cases)
        EXPECT_EQ(Words(c.text), c.words) << c.text.toStdString();
    const auto scripts = SpellWords("мир world");
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_EQ(scripts[0].script, Speller::Script::Cyrillic);
    EXPECT_EQ(scripts[1].script, Speller::Script::Latin);
}

TEST(HunspellSpellerTest, FindsWhatTheHunspellProgramFinds)
{
    // Each script has two misspelt words, and "it's" and "well-known" must pass as whole words.
    const QString text = QStringLiteral("Я прочёл эту кнгиа вчера. We recieve the book tomorow, and it's well-known. "
                                        "Москва is big; малако");
    auto speller = MakeHunspellSpeller();
    ASSERT_TRUE(speller->load());
    QStringList found;
    for (const MisspeltWord &w : speller->check(text)) {
        EXPECT_EQ(text.mid(w.start, w.word.size()), w.word);
        found.append(w.word);
    }
    EXPECT_EQ(found, QStringList({"кнгиа", "recieve", "tomorow", "малако"}));

    const QString program = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    if (program.isEmpty())
        GTEST_SKIP() << "the hunspell program is not installed";
    QProcess hunspell;
    // -l lists only the misspelt words, one per line, using both dictionaries; that list must
    // match the speller's, in the same order.
    hunspell.start(program, {"-l", "-d", "en_US,ru_RU", "-i", "UTF-8"});
    hunspell.write(text.toUtf8());
    // Closing the write channel gives hunspell the end of its input, so it can finish.
    hunspell.closeWriteChannel();
    ASSERT_TRUE(hunspell.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(hunspell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), found);
}

TEST(HunspellSpellerTest, SuggestsAndUnloads)
{
    auto speller = MakeHunspellSpeller();
    ASSERT_TRUE(speller->load());
    EXPECT_TRUE(speller->suggest("recieve").contains("receive"));
    EXPECT_TRUE(speller->suggest("кнгиа").contains("книга"));
    // "12" holds no checkable word, so no engine is chosen.
    EXPECT_TRUE(speller->suggest("12").isEmpty());
    EXPECT_TRUE(speller->check("spe\u00ADak of books").isEmpty()); // a hyphenated book's words are whole
    // The reported word keeps its soft hyphen, while the lookup drops it.
    EXPECT_EQ(speller->check("re\u00ADcieve"), (QList<MisspeltWord>{{"re\u00ADcieve", 0}}));
    EXPECT_TRUE(speller->suggest("re\u00ADcieve").contains("receive"));
    speller->unload();
    EXPECT_FALSE(speller->available());
    // After unload the speller is not available, so check returns nothing.
    EXPECT_TRUE(speller->check("recieve").isEmpty());
}

TEST(HunspellSpellerTest, MissingDictionariesLoadNothing)
{
    QTemporaryDir empty;
    // An empty folder has no .aff/.dic pairs, so both engines stay null.
    auto speller = MakeHunspellSpeller(empty.path());
    EXPECT_FALSE(speller->load());
    EXPECT_FALSE(speller->available());
}

TEST(FakeSpellerTest, ReportsOnlyTheGivenWordsOnceLoaded)
{
    FakeSpeller speller({{"teh", {"the", "ten"}}});
    // Before load the fake is not available, so check reports nothing, even for "teh".
    EXPECT_TRUE(speller.check("teh cat").isEmpty());
    ASSERT_TRUE(speller.load());
    // Each occurrence is reported with its own start, here 0 and 8.
    EXPECT_EQ(speller.check("teh cat teh"), (QList<MisspeltWord>{{"teh", 0}, {"teh", 8}}));
    EXPECT_EQ(speller.suggest("teh"), QStringList({"the", "ten"}));
}
