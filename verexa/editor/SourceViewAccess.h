// The one way the editing commands reach the source view: the main window
// installs its browser control here, and the commands take its document
// (FileDoc), its window (HTW) and the selection from it. The editor thus never
// links the main window.
#pragma once

#include <QString>

class DomWindow;
class HtmlDocument;
class HtmlView;
class TextRange;

namespace verexa {

// The unit of the range moves that step over one displayed character.
inline const QString CharacterUnit = QStringLiteral("character");

void SetSourceView(HtmlView *view);
// Null until the main window has installed its view.
HtmlView *SourceView();
HtmlDocument &FileDoc();
DomWindow &HTW();
// A new range of the view's current selection.
TextRange SelectionRange();
// Cancels the default action of the event the view's window is handling; outside a handler it does nothing.
void CancelViewEvent();
// The view changed by a command of `steps` browser edits: Undo repeats the browser's undo that often.
void MarkBookChanged(int steps = 1);

} // namespace verexa
