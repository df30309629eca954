// The folder walk of a search run: a folder's matching book files first, in the order the file system
// delivers them, then each subfolder, depth first. The sink gets one turn at the start of every folder (the
// only point where a stop request is seen) and one row per book file.
#pragma once

#include "tallyquest/engine/BookRow.h"

#include <QString>
#include <QStringList>

class WalkSink
{
public:
    virtual ~WalkSink() = default;
    virtual void FolderTurn() = 0; // lets the window's events run; may set StopSearch
    virtual void AddRow(BookRow &&row) = 0;
};

// Walks each of `folders` in turn for files whose names match `pattern`, keeping those whose extension is in
// ExtensionList. True only when StopSearch was found set. A folder reached again, through a symbolic link or
// because one folder of the list lies inside another, is not walked twice, so no file is listed twice; a
// folder that cannot be read lists nothing.
bool SearchBooksInFolders(const QStringList &folders, const QString &pattern, WalkSink &sink);

// The find text as a pattern: "*" put in front and at the end unless one already stands there.
QString MakeSearchPattern(const QString &findText);
