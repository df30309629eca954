// The genre and language pick lists of the own-format save window and their
// files: one item a line, CR LF, as own text (the system code page while every
// item fits, else UTF-8), most recently picked first.
#pragma once

#include <QString>
#include <QStringList>

QStringList DefaultLwGenres();
QStringList DefaultLwLanguages();

// The trimmed, non-empty lines of the file in file order; empty when the file
// is missing or unreadable.
QStringList LoadPickList(const QString &path);
// Writes the items; an empty list leaves no file, so the next opening writes
// the defaults again. False when the file could not be written.
bool SavePickList(const QString &path, const QStringList &items);

enum class PickListAdd { Added, EmptyText, AlreadyListed };
// Puts the trimmed text at the top unless it is empty or already listed
// (letter case ignored).
PickListAdd AddToPickList(QStringList &items, const QString &text);
// Moves item `index` to the top and returns it.
QString PickFromList(QStringList &items, int index);
