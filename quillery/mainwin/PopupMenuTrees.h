#pragma once

#include "quillery/mainwin/MainMenuTree.h"

// The right-click menus of the book view as data. Each tree's first items sit in its root
// menu, named by `menu`: "MnFormat" (editor), "MnuEditTable" (tables), "MnuReaderMode" and
// "MnuSymbolCode" (reader).
const std::vector<MainMenuItem> &EditorMenuItems();
const std::vector<MainMenuItem> &TableMenuItems();
const std::vector<MainMenuItem> &ReaderMenuItems();
