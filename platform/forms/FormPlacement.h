#pragma once

class QWidget;

// Puts a dialog next to, inside or centred on the reference window, or at a
// fixed place of the screen, by a position code 0..20, moved by the offsets
// (twips) and kept on the screen. False, and nothing moved, for another code.
bool PlaceFormRelativeTo(const QWidget *Reference, QWidget *Dialog, int PositionCode, float OffsetX = 0,
                         float OffsetY = 0);
