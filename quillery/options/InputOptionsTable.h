#pragma once

#include <QList>
#include <QString>

// The options of the settings dialog, one row each, in the order in which the dialog stores them and the
// "default" button sets them.
struct InputOptionRow
{
    enum Kind { Flag, Box, Number, Text };
    // When a box writes its option: on every change of its state, only on the mouse button's release over
    // it, or never (number and text fields reach their option when the dialog is stored).
    enum Reaction { OnClick, OnMouseRelease, OnStore };

    const char *control;
    const char *caption; // a check box's text, or the caption beside a field ("" when it shares a row)
    Kind kind;
    qint16 *number = nullptr; // Flag, Box and Number rows
    QString *text = nullptr; // Text rows
    qint16 defaultNumber = 0; // Flag: -1 or 0
    const char *defaultText = "";
    Reaction reaction = OnClick;
    const char *group = ""; // the dialog's frame and colour group
};

const QList<InputOptionRow> &InputOptionRows();
const InputOptionRow *FindInputOptionRow(const QString &control);

// All options' values, in table order: the snapshot that "cancel" writes back.
struct InputOptionValues
{
    QList<qint16> numbers;
    QStringList texts;
};
InputOptionValues TakeInputOptions();
void RestoreInputOptions(const InputOptionValues &values);

// The value a number field stores: the number its text starts with, whole with halves to the even
// neighbour; `current` when that does not fit 16 bits. The two length fields are then kept within 5..150.
qint16 NumberFieldValue(const QString &text, qint16 current);
qint16 ClampedLength(qint16 value);
