// The notes windows' messages: English or Russian by the interface language,
// lines joined by CR LF.
#pragma once

void ShowNotesMessage(const char *english, const char *russian);
