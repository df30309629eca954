// The book on view is marked changed (BookSaved false) by the change signal of
// its live document, and by nothing else: typing, the mouse, every command,
// undo and redo all change the document through one path, which reports each
// change. What the program does to the document for itself is no change of
// the book: a load (the document does not report it), marks kept through an
// UnrecordedEdit, and whatever runs while a NotABookChange lives.
#pragma once

class HtmlDocument;
class QObject;

// From now on, for as long as `receiver` lives, every change of `document`
// marks the book changed. Disconnecting `document` from `receiver` ends it.
void MarkBookChangedByEdits(HtmlDocument &document, QObject *receiver);

// While one lives, the document's changes leave BookSaved as it is.
class NotABookChange
{
public:
    NotABookChange();
    ~NotABookChange();
    NotABookChange(const NotABookChange &) = delete;
    NotABookChange &operator=(const NotABookChange &) = delete;
};
