// Every entry the main window reaches has work to do and someone to ask for it:
// read from the sources, an owner whose body is empty (or only returns a constant)
// and an entry that no program code calls are both faults of the entry list.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QString SourceRoot = QStringLiteral(LW_SOURCE_ROOT);
const QString Declarations = QStringLiteral("quillery/core/MainWindowEntries.h");

QString SourceFileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList DeclaredEntries()
{
    static const QRegularExpression declaration(QStringLiteral(R"(constexpr\s+\w+(?:<[^;]*?>)?\s+(\w+)\s*\{)"));
    QStringList names;
    for (const auto &match : declaration.globalMatch(SourceFileText(SourceRoot + '/' + Declarations)))
        names << match.captured(1);
    return names;
}

// The program's own sources, without the tests and the build.
QStringList ProgramSources()
{
    QStringList texts;
    for (const char *top : {"platform", "quillery", "verexa", "shelfrove", "tallyquest", "plimsa"}) {
        QDirIterator it(SourceRoot + '/' + QLatin1String(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QLatin1String("/tests/")) && !path.endsWith(Declarations))
                texts << SourceFileText(path);
        }
    }
    return texts;
}

// Owners bind as `Entries::X.Own(...)` or through a subsystem's `Own(Entries::X, ...)`.
const QString OwnerLambda = QStringLiteral(R"(\s*\[[^\]]*\]\s*(?:\([^)]*\))?\s*(?:->\s*\w+\s*)?)"
                                           R"(\{\s*(?:return\s+\w+\s*;\s*)?\})");

} // namespace

TEST(EntryUseTest, TheScanFindsTheEntriesAndTheirUses)
{
    // The scan itself: a pattern that stopped matching would pass every entry.
    const QStringList names = DeclaredEntries();
    ASSERT_GT(names.size(), 100);
    EXPECT_TRUE(names.contains(QStringLiteral("Show_CurrentHelp")));
    EXPECT_TRUE(names.contains(QStringLiteral("ZoomF")));
    const QRegularExpression empty(QStringLiteral(R"(Entries::\w+\.Own(?:<[^>]*>)?\()") + OwnerLambda);
    for (const char *owner : {"Entries::A.Own([] {})", "Entries::A.Own([](const QString &) {})",
                              "Entries::A.Own<const EditingContext &>([this](Context c) { return false; })"})
        EXPECT_TRUE(empty.match(QLatin1String(owner)).hasMatch()) << owner;
    EXPECT_FALSE(empty.match(QStringLiteral("Entries::A.Own([this] { Run(); })")).hasMatch());
}

TEST(EntryUseTest, EveryEntryHasAnOwnerThatWorksAndACaller)
{
    const QStringList sources = ProgramSources();
    ASSERT_FALSE(sources.isEmpty());
    QStringList faults;
    for (const QString &name : DeclaredEntries()) {
        const QString entry = QStringLiteral("Entries::") + name + QStringLiteral(R"(\b)");
        const QRegularExpression ownedEmpty(entry + QStringLiteral(R"(\.Own(?:<[^>]*>)?\()") + OwnerLambda + '|'
                                            + QStringLiteral(R"(\bOwn\(\s*)") + entry + QStringLiteral(R"(\s*,)")
                                            + OwnerLambda);
        const QRegularExpression use(QStringLiteral(R"((\bOwn\(\s*)?)") + entry + QStringLiteral(R"((\.Own\b)?)"));
        bool called = false;
        for (const QString &text : sources) {
            if (ownedEmpty.match(text).hasMatch())
                faults << name + QStringLiteral(": its owner does nothing");
            for (const auto &match : use.globalMatch(text))
                called = called || (match.captured(1).isEmpty() && match.captured(2).isEmpty());
        }
        if (!called)
            faults << name + QStringLiteral(": nothing calls it");
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
