#pragma once

class QString;
class QWidget;

// The folder chooser, starting in the home folder: the chosen folder, or "0" when it was cancelled. Shown through
// the modal seam, over `owner` when one is given.
QString BrowseForFolder(const QString &title, QWidget *owner);
