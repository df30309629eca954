// "Tallyquest.ini": the search window's place, the automatic search, the extension list, the sort and the
// folder list, one binary record written when the search window closes and read when it loads.
#pragma once

#include <QString>

inline constexpr char DefaultExtensionList[] = "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml";

// The search window's outer place in twips as the user left it.
struct SearchWindowPlace
{
    double left = 0, top = 0, width = 0, height = 0;
    bool maximised = false; // the record then keeps the bounds one pixel inside
    qint16 sortAscending = 0; // the ascending box at the close
};

// Defaults first, then the file over them; an unreadable record is reported, deleted and the defaults kept.
void RestoreTallyquestSettings();

// Writes the record through a temporary file renamed over the old one; a failed write keeps the old file
// and is reported. False when the file was not written.
bool SaveTallyquestSettings(const SearchWindowPlace &place);

// The record as it would be written, for tests and for the save.
QByteArray TallyquestSettingsBytes(const SearchWindowPlace &place);
