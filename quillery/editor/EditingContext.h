// The open book an editor operation works on. Every operation of the editor is
// a free function that takes the context as its first argument:
//   void SomeOperation(const EditingContext &context, ...);
#pragma once

class HtmlDocument;
class HtmlView;
class Selection;

struct EditingContext
{
    HtmlView &view;
    HtmlDocument &document;
    Selection &selection;
};

// The context of the book shown in `view`. The view loads every book into the
// same document, so the context stays valid as long as the view.
EditingContext EditingContextOf(HtmlView &view);
