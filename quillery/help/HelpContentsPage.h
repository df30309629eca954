#pragma once

#include "quillery/windows/HelpContents.h"

// The entries of a help page: every anchor with a name, in document order. The text is the anchor's own
// text, or, when that is blank, its id cut before a "|" that is not its first character.
QList<HelpContentsEntry> BuildHelpContents(HtmlDocument &page);

// The contents page: a bold line per entry and a plain one per sub-entry (a text that starts with "_" or a
// blank); every "_" shows as a blank. Each line is a DIV whose id is the entry's number from 1.
QString HelpContentsPage(const QList<HelpContentsEntry> &entries);
