#pragma once

// Commands on the book's headings as a whole, whatever is selected: capital
// letters for the book author, the book title, all titles or all subtitles,
// and the exchange of the book author's and book title's texts.

class QString;
struct EditingContext;

// `kind` "book author" or "book title" (the first or second H2 of the book),
// "titles" or "subtitles" (every such span, with progress in the status line).
// Only the text becomes capitals; ids, colours and links keep their case.
// True when something changed; the export windows should then be refreshed
// for the two headings.
bool CapitalizeElements(const EditingContext &context, const QString &kind);

// The first H2 gets the second's text as book author and the second the
// first's as book title, each rebuilt in its heading markup.
// CurrentBookAuthor and CurrentBookTitle follow. False with fewer than two H2.
bool ExchangeBookAuthorTitle(const EditingContext &context);
