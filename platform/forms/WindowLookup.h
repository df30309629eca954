#pragma once

class QString;
class QWindow;

// A top-level window of this program whose title is exactly `title`, or null.
// Windows of other programs are out of Qt's reach.
QWindow *FindWindowByTitle(const QString &title);
