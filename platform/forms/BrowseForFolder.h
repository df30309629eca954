#pragma once

class QString;

// The folder chooser, starting in the home folder: the chosen folder, or "0" when it was cancelled. Shown through the modal seam.
QString BrowseForFolder(const QString &title);
