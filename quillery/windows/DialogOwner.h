#pragma once

class QWidget;

// The owner of the shared windows and the one they centre on: the main window,
// which installs itself when it is made and removes itself (with nullptr) when
// it goes. While none is installed, dialogs have no owner.
void InstallDialogOwner(QWidget *owner);
QWidget *DialogOwner();
