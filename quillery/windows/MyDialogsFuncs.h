// The openers of the shared small dialogs and what they hand over: the font
// dialog's start values, lists and the name of the method it calls back, the
// choice it leaves for that method, and the system's font names for any list.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class SimpleComboBox;

// The caller's method as "Window.Method"; empty: applying does nothing.
inline QString FontDlgCaller;
inline QString FontDlgStartName, FontDlgStartSize, FontDlgStartStyle;
// The caller's size and style words; none gives the default lists.
inline std::optional<QStringList> FontDlgSizeList, FontDlgStyleList;
inline bool FontDlgShowApplyOnChange = false;
// The last applied choice: each the text of its list when it is one of the list's entries, else "".
inline QString FontDlgChosenName, FontDlgChosenSize, FontDlgChosenStyle;

// How a shared dialog is shown: 1 owned by `owner`, 2 modal over it, others free.
// Without an owner it is shown free whatever the mode says.
void ShowSharedDialog(QWidget *dialog, float left, float top, const QString &caption, qint16 showMode, QWidget *owner);

// Opens the font dialog (a new one when newInstance, else the shared one).
// Left and top are twips, used when above 0; the caption when not empty.
void ShowFontDlg(const QString &caller, const QString &startName, const QString &startSize,
                 const QString &startStyle, const std::optional<QStringList> &sizeList,
                 const std::optional<QStringList> &styleList, float left, float top, const QString &caption,
                 qint16 showMode, QWidget *owner, bool showApplyOnChange, bool newInstance);

// A window's public method the font dialog may call back by name; an empty callback removes it.
void InstallFontDlgCallback(const QString &caller, std::function<void()> callback);
// Calls the method of that name; an unknown name calls nothing.
void CallFontDlgCallback(const QString &caller);

// Empties the list and fills it with the face names of the system's fonts.
void FillFontNameList(SimpleComboBox *list);
