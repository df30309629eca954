#pragma once

class QString;
class QWidget;

// The download manager's window and the drop target's handler. For now the window is an empty one reached
// through its name and a dropped link is taken and left alone.
QWidget *DownloaderF();
void Mouth_OLEDragDrop(const QString &text);

// The help viewer's entry (Russian page, English page, caption, width and height in twips, 0 keeping the
// size); it shows nothing yet.
void Show_CurrentHelp(const QString &russianPage, const QString &englishPage, const QString &caption, float width,
                      float height);
