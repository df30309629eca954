// The rules that choose Quillery's first book: the book named on the command
// line, or, without one, the blank page, the last book or the tutorial book.
#pragma once

#include <QString>
#include <QStringList>

// The program's arguments joined into one line with single blanks.
QString JoinCommandLine(const QStringList &arguments);

// The book a command line names: a line that begins with a double quote loses
// its first and its last character (whatever that is); then a leading "-r "
// in any case is dropped. An empty line names nothing.
QString BookPathFromCommandLine(const QString &commandLine);

QString BlankBookPath(); // LeafwrightBlank.htm in the program folder
QString TutorialBookPath(); // "Self Teaching/1_MyFirstEbook.html0" in the program folder

struct FirstBookChoice
{
    QString path; // the book to open
    QString message; // shown before the blank page when the last book is missing
    bool firstRun = false; // no settings file existed
    bool reopenLastBook = false; // the first entry of the recent list
};

// The first book of a start without a command-line book. Reads LoadLastFile,
// NoFinishedBook, SettingsFile and entry 0 of the recent list.
FirstBookChoice ChooseFirstBook(bool secondInstance);
