/*
 * Keeps the main window's host in one plain pointer, which this code never deletes; every look-up
 * gives nullptr while no host is installed.
 */
#include "quillery/editor/EditorHost.h"

#include "platform/webview/HtmlView.h"

namespace {
EditorHost *installedHost = nullptr;
} // namespace

void InstallEditorHost(EditorHost *host)
{
    installedHost = host;
}

EditorHost *InstalledEditorHost()
{
    return installedHost;
}

HtmlView *InstalledBookView()
{
    return installedHost ? installedHost->BookView() : nullptr;
}

HtmlDocument *InstalledBookDocument()
{
    HtmlView *view = InstalledBookView();
    return view ? &view->document() : nullptr;
}
