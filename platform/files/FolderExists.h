#pragma once

class QString;

// Whether anything exists at the path (a folder or a file), one trailing "/"
// allowed; the root itself is never reported.
bool FolderExists(const QString &path);
