/*
 * Keeps one installed refresh callback; a refresh call runs it when one is set and otherwise does
 * nothing.
 */
#include "quillery/editor/ElementBrowserRefresh.h"

namespace {
std::function<void()> installedRefresh;
} // namespace

void RefreshElementBrowserList()
{
    if (installedRefresh)
        installedRefresh();
}

void InstallElementBrowserRefresh(std::function<void()> refresh)
{
    installedRefresh = std::move(refresh);
}
