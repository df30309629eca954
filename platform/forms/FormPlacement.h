#pragma once

class QWidget;

// Puts a dialog next to, inside or centred on the reference window, or at a
// fixed place of the screen, by a position code 0..20, moved by the offsets
// (twips) and kept on the screen. False, and nothing moved, for another code.
bool PlaceFormRelativeTo(const QWidget *Reference, QWidget *Dialog, int PositionCode, float OffsetX = 0,
                         float OffsetY = 0);

// A window placed beside its reference does not cover the tool windows shown
// there (tool windows and frameless palettes of the program): it moves below
// the one it would cover, or right of it when there is no room below.
// PlaceFormRelativeTo does this for the places right of the reference.
void MoveClearOfToolWindows(const QWidget *reference, QWidget *window);
