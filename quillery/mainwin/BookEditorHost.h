// The main window as the editor operations' host: its book view, the floating
// tool window's element-name label and the page covers.
#pragma once

class Form1Window;

// Installs the host over `form` (nullptr removes it, when it is `form`'s).
void InstallBookEditorHost(Form1Window *form);
void RemoveBookEditorHost(Form1Window *form);
