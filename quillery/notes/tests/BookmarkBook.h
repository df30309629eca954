// A book for the bookmarks window: bookmarks and a table-of-contents link
// numbered as the importers number them, a name with a "|" number, two links
// side by side to one bookmark, web links (one after the last bookmark), an
// id-only anchor, a link to nothing and a picture.
#pragma once

#include "NotesBook.h"

#include "quillery/core/OpenBook.h"

inline const char *const BookmarkBookHtml = R"(<HTML><BODY>
<DIV align=justify>Chapter <A id=lwb__1 name=lwn__1>one</A> begins with plain words.</DIV>
<DIV align=justify>See <A id=lwl__2 href="#lwn__1">the first</A><A href="#lwn__1">again</A> and <A href="http://example.org/a">the web</A>.</DIV>
<DIV align=justify><A name="toc lwn__|7">Contents</A> and <A name=n3>third</A> here <IMG src="p.jpg" width=20 height=20>.</DIV>
<DIV align=justify><A href="#n3">to third</A> <A id=only>id only</A> <A href="#missing">gone</A> <A href="http://example.org/end">after</A></DIV>
</BODY></HTML>)";

class BookmarkBook : public NotesBook
{
protected:
    const char *BookHtml() const override { return BookmarkBookHtml; }
    void SetUp() override
    {
        NotesBook::SetUp();
        BookSaved = true;
    }
};
