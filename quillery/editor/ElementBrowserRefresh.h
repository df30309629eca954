// The element browser's list follows the edits of the book: while that
// window is open it installs its refresh, and every structural edit calls it.
#pragma once

#include <functional>

void RefreshElementBrowserList();
// An empty function when the window closes.
void InstallElementBrowserRefresh(std::function<void()> refresh);
