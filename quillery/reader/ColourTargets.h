#pragma once

// What the colour picker recolours in the book view: the text or background
// (of the selected text, or of the whole view and the mode's stored look) and,
// in the reader, the two parts of the reading-progress bar.

#include <QString>
#include <QStringList>

class ReaderScreen;

// The targets a picker opened in this mode offers, fixed while it is open.
QStringList ColourTargetsFor(bool readerMode);
// Applies a swatch's colour text to a target. The text and background colours go into the
// book; the progress colours are settings only, and bring hidden bars back. The covers and the
// reader's page number take a new view colour at once.
void ApplyColourToTarget(ReaderScreen &screen, const QString &target, const QString &colour);
// Whether the target is one of the two parts of the reading-progress bar.
bool IsProgressTarget(const QString &target);
