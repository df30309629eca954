#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// The blue, green and red bytes of a colour text such as "FF0000" or "#B90000":
// its last six characters, padded with "0" on the left; a pair that is not
// hexadecimal gives 0.
void SplitHexColor(const QString &colorText, quint8 &blue, quint8 &green, quint8 &red);
// The colour value red + 256 x green + 65536 x blue of a colour text.
qint32 HexColorToRgb(const QString &colorText);

// Beeps when beepOnly; otherwise plays the wave file when sounds are switched on.
void PlaySoundFile(const QString &path, bool beepOnly);

// Opens a tutorial book of the program folder's "Self Teaching" folder.
void OpenSelfTeachingBook(const QString &name);

// Empties the control, adds the values in order, then shows `text`, or the first value when `text` is empty.
void FillListFromArray(QComboBox *control, const QStringList &values, const QString &text);
void FillListFromArray(QListWidget *control, const QStringList &values, const QString &text);

// Whether an entry equals the text, both without blanks at the ends; case matters. An empty text is never found.
bool ListContainsItem(const QString &text, const QComboBox *control);
bool ListContainsItem(const QString &text, const QListWidget *control);

// Whether the comma or full-stop key (virtual-key codes 188 and 190, taken by
// the key's place) typed what it types in the United States English layout:
// "," or "<", "." or ">". The character tells the active layout where its name
// cannot be read: the input method's locale is the system's, not the layout's,
// and the Russian layout types "б"/"Б" and "ю"/"Ю" on these keys. False for any
// other key.
bool IsEnglishKeyboardLayout(int keyCode, const QString &typed);

// Whether the font of exactly that name exists and offers the Windows charset
// (0 Western, 204 Cyrillic, 238 Central European, ...).
bool IsCharsetValid(const QString &fontName, qint16 charset);
