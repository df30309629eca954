#pragma once

class QLineEdit;
class QListWidget;

// The title-keyword editor of the settings dialog: an entry field and a list, saved to SpecialWordsFile.

void FillKeywordList(QListWidget *list); // appends SpecialWords from index 1, without emptying the list
// Writes the entries, trimmed, one a line ended by CR LF, through a temporary file: a failed write keeps
// the old file and is reported.
[[nodiscard]] bool SaveKeywordList(const QListWidget *list);
void ApplyKeywordListFont(QListWidget *list, QLineEdit *entry);

void AddKeyword(QListWidget *list, const QLineEdit *entry);
void RemoveSelectedKeywords(QListWidget *list);
void DefaultKeywords(QListWidget *list); // the shipped list, for the whole program at once
