/*
 * Counts the NotABookChange guards alive; while that count is zero, each contentChanged of a
 * connected document sets BookSaved to false.
 */
#include "quillery/book/BookChanges.h"

#include "platform/web/HtmlDocument.h"
#include "quillery/core/OpenBook.h"

namespace {

int notABookChange = 0;

} // namespace

void MarkBookChangedByEdits(HtmlDocument &document, QObject *receiver)
{
    QObject::connect(&document, &HtmlDocument::contentChanged, receiver, [] {
        if (notABookChange == 0)
            BookSaved = false;
    });
}

NotABookChange::NotABookChange()
{
    ++notABookChange;
}

NotABookChange::~NotABookChange()
{
    --notABookChange;
}
