// A picture file dropped on the book view: copied into the book's work folder,
// sized to the default picture width with its proportions kept, and put
// centred in a division of its own beside the book element at the drop point.
#pragma once

#include <QString>

struct EditingContext;

// Before an element that holds text, after one without (an empty line, a
// picture). False after a beep and the "cannot insert the picture:" message,
// the book unchanged and unmarked.
bool InsertPictureTag(const EditingContext &context, QString &picturePath, int dropX, int dropY);
