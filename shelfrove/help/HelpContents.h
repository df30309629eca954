#pragma once

#include "quillery/windows/HelpContents.h"

#include <QByteArray>

// The contents page: one line of HTML, a crimson bold line per main entry and a blue one per sub-entry (a
// title whose first character is `spaceChar`, which shows as a blank, as it does inside a title). Lines are
// DIVs numbered from 1. Titles are escaped, and every character beyond ASCII is written as a character
// reference, so the page is plain ASCII whatever its titles hold.
QByteArray ContentsPage(const QList<HelpContentsEntry> &entries, QChar spaceChar);
