// The picture and schema windows as a group, for the main window's close.
#pragma once

namespace verexa {

// Closes and unloads the schema list and viewer, the binary list and the image viewer.
void UnloadPictureWindows();

} // namespace verexa
