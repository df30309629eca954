/*
 * Holds the installed owner widget; DialogOwner returns it, or null when none is installed.
 */
#include "quillery/windows/DialogOwner.h"

namespace {

QWidget *g_dialogOwner = nullptr;

} // namespace

void InstallDialogOwner(QWidget *owner)
{
    g_dialogOwner = owner;
}

QWidget *DialogOwner()
{
    return g_dialogOwner;
}
