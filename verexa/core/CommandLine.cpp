/*
 * Turns the joined command line into an action and a file name.
 */
#include "verexa/core/CommandLine.h"

namespace verexa {

namespace {

// The name before the last "-L" or "-V", less the blank that separates it.
QString nameBeforeSwitch(const QString &line, const QString &switchText)
{
    const qsizetype at = line.lastIndexOf(switchText);
    // The one character before the switch is dropped: "a.fb2 -V" gives "a.fb2". A switch at the
    // very start gives an empty name.
    return at < 1 ? QString() : line.left(at - 1);
}

} // namespace

QString JoinArguments(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

CommandLineRequest ParseCommandLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
        return {CommandLineAction::Open, line.mid(1, line.size() - 2)};
    const qsizetype dash = line.lastIndexOf(u'-');
    // Without a dash, the whole trimmed line is the switch, so a line of just "L" opens an empty
    // name.
    const QString switchText = (dash < 0 ? line : line.mid(dash + 1)).trimmed();
    if (switchText == QLatin1String("L"))
        return {CommandLineAction::Open, nameBeforeSwitch(line, QStringLiteral("-L"))};
    if (switchText == QLatin1String("V"))
        return {CommandLineAction::Validate, nameBeforeSwitch(line, QStringLiteral("-V"))};
    return {CommandLineAction::Open, line};
}

} // namespace verexa
