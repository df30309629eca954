// The entries of the tag lists and the settings.
#include "verexa/mainwin/Form1.h"

namespace verexa {

void Form1Window::TagEntry(const QString &)
{
    NotAvailableYet();
}

} // namespace verexa
