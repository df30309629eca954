// What the desktop does with a file: show it in the file manager, open it in the default program for plain
// text, or open it with the program for its type. Programs get argument lists, never a shell.
#pragma once

#include <QString>

#include <functional>

enum class DesktopAction {
    ShowInFileManager, // the file manager's ShowItems over D-Bus, else its folder opened
    OpenAsText, // the default program for text/plain, else the desktop's open action
    Open, // the desktop's open action for the file's type
};

struct DesktopRequest
{
    DesktopAction action;
    QString path;
};

// False when nothing could be started, or when what was started said that it failed: the opener's exit status
// is awaited (a few seconds at most, with the program's events running).
bool RunDesktopAction(DesktopAction action, const QString &path);

// Test seam: while set, requests are handed to the recorder instead of the desktop; it answers whether
// something was started.
void SetDesktopActionRecorder(std::function<bool(const DesktopRequest &)> recorder);
