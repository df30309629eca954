// Further per-run values: window behaviour, open windows, the special words and the answers the small windows leave.
#pragma once

#include <QString>
#include <QStringList>

inline bool SubclassMainWindow = true;
inline bool ToolFloatMoveWithMain = true;
inline bool ToolFloatInsideScreen = true;
inline int SymbolReplaceMode = 1;
inline QStringList SpecialWords;
inline bool SpecialWordsLoaded = false;
inline QString MsgBoxAnswer;
inline QString FileSearchStatus; // "FileSearchCanceled" stops the folder walkers
inline bool NbspVisible = false;
inline bool Fb2WindowOpen = false;
inline bool OwnFormatWindowOpen = false; // the own-format window is loaded
inline qint32 SystemLcid = 0; // the system's default locale identifier
