// What the picture window writes into the open book: the picture tag built
// from its boxes, a new picture placed at the selection, a picture read back
// for editing, and the changes applied to it. Each change is one undo step.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

struct EditingContext;

// The boxes of the window that go into a picture tag.
struct PictureTagFields
{
    QString align; // the align box's text
    QString border, hspace, vspace; // as typed
    QString src; // the src box's text; only its file name is written
    double width = 0, height = 0; // the new size in pixels
};

// The marker id that names a new tag until its src is set and the id removed.
extern const QString NewPictureMarker;

// "<IMG id=<marker> align=.. border=.. hspace=.. src=".." style="HEIGHT: ..px;
// WIDTH: ..px;" vspace=..>": align in lower case, border, hspace and vspace as
// whole numbers of 0 or more (anything else gives "0"), the src's file name.
QString BuildPictureTag(const PictureTagFields &fields);
// A whole number of 0 or more as typed, trimmed; "0" for anything else.
QString WholeNumberOrZero(const QString &text);

// Inserts the picture `picturePath` at the selection: in line at the
// selection's start, or else before the book element when the selection
// stands at the start of its text, in the text when inside it (replacing
// selected text), after the element at its end; a picture outside the text
// line goes in a centred DIV. A picture in the window's "TmpImg" folder is
// first copied into the book's work folder (and `picturePath` names the
// copy). The new picture (or its DIV) is selected. False when nothing was
// inserted: a blank src, a failed copy, no book element at the selection.
bool InsertNewHtmlPicture(const EditingContext &context, const PictureTagFields &fields, bool inLine,
                          QString &picturePath);

// A picture of the book read back for editing.
struct PictureReadBack
{
    bool found = false;
    HtmlElement element; // the IMG, when found as an element
    QString tag; // its tag text, "%20" as blanks
    QString prefixHtml, suffixHtml; // around the tag when cut from the selection's HTML
    QString src; // the tag's src
    QString path; // the file src names, "" when none exists
    double width = 0, height = 0; // from the tag (attribute or style), 0 when absent
    QString align;
    int hspace = 0, border = 0, vspace = 0;
};
// The picture selected as an object first, else the first picture among the
// book element at the selection's start and the 20 elements after it, else
// the first IMG tag of the selection's HTML.
PictureReadBack ReadPictureAtSelection(const EditingContext &context);

// Applies the boxes to the picture read back: in line, a new picture at the
// selection's start (the old one stays); a picture found as an element is
// replaced by the new tag; one cut from the selection's HTML is pasted back
// with what stood around it (in a centred DIV unless that holds a DIV or P).
// An empty src keeps the old one. The new picture is selected and returned;
// null when nothing was changed.
HtmlElement ApplyPictureChanges(const EditingContext &context, const PictureTagFields &fields, bool inLine,
                         const PictureReadBack &picture);
