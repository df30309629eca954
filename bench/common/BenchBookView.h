#pragma once

class HtmlView;
class QString;

// Loads the generated editor book into an offscreen 800 x 600 design-mode view
// and lays it out whole, as the editing benchmarks start from.
void ShowGeneratedEditorBook(HtmlView &view);
// The same for any book's HTML.
void ShowBookHtml(HtmlView &view, const QString &html);

// One view holding the generated editor book, made on first use and left to the
// end of the process: the view must not outlive the application in a static destructor.
HtmlView &SharedGeneratedEditorBookView();
