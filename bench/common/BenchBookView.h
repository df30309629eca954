#pragma once

class HtmlView;

// Loads the generated editor book into an offscreen 800 x 600 design-mode view
// and lays it out whole, as the editing benchmarks start from.
void ShowGeneratedEditorBook(HtmlView &view);

// One view holding the generated editor book, made on first use and left to the
// end of the process: the view must not outlive the application in a static destructor.
HtmlView &SharedGeneratedEditorBookView();
