// Files a running search finds, put into a window's lists in groups rather
// than one by one. A list lays itself out anew, every row, whenever an entry is
// added and events run, and the searches let events run as they go: groups that
// grow with what has been listed (a quarter of it) keep a search of many
// thousands of files linear while the lists still fill as it goes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class FoundFileGroups
{
public:
    // `addEntry` puts one path into the window's lists.
    explicit FoundFileGroups(std::function<void(const QString &path)> addEntry);

    // Keeps the path aside, and lists what is kept once it makes a group.
    void found(const QString &path);
    // Lists every path kept aside: at the end of a search, and before a click
    // acts on the lists.
    void listAll();
    // Forgets the paths kept aside and counts anew, for lists being emptied.
    void restart();
    // The paths found but not yet listed.
    qsizetype kept() const { return kept_.size(); }

private:
    std::function<void(const QString &path)> addEntry_;
    QStringList kept_;
    qsizetype listed_ = 0;
};
