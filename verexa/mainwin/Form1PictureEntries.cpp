// The entries of the pictures, the binary list and the schemas.
#include "verexa/mainwin/Form1.h"

namespace verexa {

void Form1Window::PictureEntry(const QString &)
{
    NotAvailableYet();
}

} // namespace verexa
