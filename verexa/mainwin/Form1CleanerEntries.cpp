// The entries of the book cleaner and the fragment editor.
#include "verexa/mainwin/Form1.h"

namespace verexa {

void Form1Window::CleanerEntry(const QString &)
{
    NotAvailableYet();
}

} // namespace verexa
