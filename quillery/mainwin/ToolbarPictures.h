#pragma once

#include "platform/forms/ToolbarControl.h"

// The pictures of one of the program's toolbars, drawn for it in the program folder's
// icons/Quillery as "<name>_<n>.png", n from 1 to `count`.
ImageList LoadImageList(const QString &name, int count);
