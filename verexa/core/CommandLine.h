// Verexa's command line: the arguments joined with single blanks, then read
// by the first rule that fits: empty; a name in double quotes; a name and
// "-L" (open); a name and "-V" (validate); anything else is a name to open.
// The switch is the text after the last "-", trimmed, compared exactly.
#pragma once

#include <QString>
#include <QStringList>

namespace verexa {

enum class CommandLineAction { ShowWindow, Open, Validate };

struct CommandLineRequest {
    CommandLineAction action = CommandLineAction::ShowWindow;
    QString path;
};

QString JoinArguments(const QStringList &arguments);
CommandLineRequest ParseCommandLine(const QString &line);

} // namespace verexa
