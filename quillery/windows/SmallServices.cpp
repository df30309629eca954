/*
 * Gathers small helpers for the windows: splitting colour texts into bytes, sounds, opening a
 * self-teaching book, filling and searching list controls, a keyboard check, and whether a font
 * supports a charset. Each list helper has a QComboBox and a QListWidget overload; the search
 * overloads share one trimmed-comparison template.
 */
#include "quillery/windows/SmallServices.h"

#include "platform/files/ProgramFolder.h"
#include "platform/sound/Sound.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/windows/MsgForm.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace {

quint8 HexByte(const QString &pair)
{
    bool ok = false;
    const uint value = pair.toUInt(&ok, 16);
    // A pair that is not hexadecimal gives 0 instead of failing.
    return ok ? static_cast<quint8>(value) : 0;
}

// The writing system a Windows font charset stands for.
bool WritingSystemOfCharset(qint16 charset, QFontDatabase::WritingSystem &system)
{
    switch (charset) {
    case 0: // Western
    case 162: // Turkish
    case 186: // Baltic
    case 238: // Central European
        system = QFontDatabase::Latin;
        return true;
    case 204:
        system = QFontDatabase::Cyrillic;
        return true;
    case 161:
        system = QFontDatabase::Greek;
        return true;
    case 177:
        system = QFontDatabase::Hebrew;
        return true;
    case 178:
        system = QFontDatabase::Arabic;
        return true;
    case 222:
        system = QFontDatabase::Thai;
        return true;
    case 163:
        system = QFontDatabase::Vietnamese;
        return true;
    case 128:
        system = QFontDatabase::Japanese;
        return true;
    case 129:
        system = QFontDatabase::Korean;
        return true;
    case 134:
        system = QFontDatabase::SimplifiedChinese;
        return true;
    case 136:
        system = QFontDatabase::TraditionalChinese;
        return true;
    case 2:
        system = QFontDatabase::Symbol;
        return true;
    default:
        // Unlisted charsets give false and leave system unchanged, so callers must check the
        // result before using it.
        return false;
    }
}

template<typename Control>
bool Contains(const QString &text, const Control *control, int count, QString (*entry)(const Control *, int))
{
    // Both sides are trimmed, so "  Arial " matches an entry "Arial". Empty or blank text, or a
    // null control, gives false.
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || !control)
        return false;
    for (int i = 0; i < count; ++i)
        if (entry(control, i).trimmed() == wanted)
            return true;
    return false;
}

} // namespace

void SplitHexColor(const QString &colorText, quint8 &blue, quint8 &green, quint8 &red)
{
    // Only the last six characters count, padded on the left with zeros and read as red, green and
    // blue pairs: "FF" becomes "0000FF" (red 0, green 0, blue 255), and "#12AB34" gives 18, 171,
    // 52.
    const QString six = colorText.right(6).rightJustified(6, QLatin1Char('0'));
    red = HexByte(six.mid(0, 2));
    green = HexByte(six.mid(2, 2));
    blue = HexByte(six.mid(4, 2));
}

qint32 HexColorToRgb(const QString &colorText)
{
    quint8 blue = 0, green = 0, red = 0;
    SplitHexColor(colorText, blue, green, red);
    // Red goes in the low byte and blue in the high one: "0000FF" gives 255 × 65536 = 16711680.
    return red + 256 * green + 65536 * blue;
}

void PlaySoundFile(const QString &path, bool beepOnly)
{
    // A beep ignores the sound switch; a wave file plays only when WinPlaySounds is on.
    if (beepOnly)
        Beep();
    else if (SwitchOn(WinPlaySounds))
        PlayWaveFile(path);
}

void OpenSelfTeachingBook(const QString &name)
{
    QString path = ProgramFolder + QStringLiteral("/Self Teaching/") + name;
    // A found file with no installed shown document does nothing and shows no message; only a
    // missing file is reported, with its full path on a second line.
    if (FileExists(path)) {
        if (ShownDocument *document = InstalledShownDocument())
            document->ShowBook(path);
        return;
    }
    const QString text = RussianInterface ? QStringLiteral("файл не найден") : QStringLiteral("cannot find file");
    MyMsgBox(text + CrLf + path);
}

void FillListFromArray(QComboBox *control, const QStringList &values, const QString &text)
{
    if (!control)
        return;
    control->clear();
    control->addItems(values);
    // A non-editable combo box selects the item matching this text; empty text selects the first
    // item, when there is one.
    if (!text.isEmpty())
        control->setCurrentText(text);
    else if (control->count() > 0)
        control->setCurrentIndex(0);
}

void FillListFromArray(QListWidget *control, const QStringList &values, const QString &text)
{
    if (!control)
        return;
    control->clear();
    control->addItems(values);
    const QList<QListWidgetItem *> found
        = text.isEmpty() ? QList<QListWidgetItem *>() : control->findItems(text, Qt::MatchExactly);
    // A text that matches no entry leaves no row selected; only empty text falls back to the first
    // row.
    if (!found.isEmpty())
        control->setCurrentItem(found.first());
    else if (text.isEmpty() && control->count() > 0)
        control->setCurrentRow(0);
}

bool ListContainsItem(const QString &text, const QComboBox *control)
{
    return Contains<QComboBox>(text, control, control ? control->count() : 0,
                               [](const QComboBox *c, int i) { return c->itemText(i); });
}

bool ListContainsItem(const QString &text, const QListWidget *control)
{
    return Contains<QListWidget>(text, control, control ? control->count() : 0,
                                 [](const QListWidget *c, int i) { return c->item(i)->text(); });
}

bool IsEnglishKeyboardLayout(int keyCode, const QString &typed)
{
    const QString usCharacters = keyCode == 188 ? QStringLiteral(",<")
        : keyCode == 190                        ? QStringLiteral(".>")
                                                : QString();
    // Only key codes 188 and 190 have characters to match; any other code, or typed text that is
    // not exactly one character, gives false.
    return typed.size() == 1 && usCharacters.contains(typed.at(0));
}

bool IsCharsetValid(const QString &fontName, qint16 charset)
{
    QFontDatabase::WritingSystem system;
    if (!WritingSystemOfCharset(charset, system))
        return false;
    // Only the font of exactly that name counts, as a font that falls back to another does not.
    if (!QFontDatabase::families().contains(fontName))
        return false;
    // True only when the named family lists the writing system that the charset maps to.
    return QFontDatabase::writingSystems(fontName).contains(system);
}
