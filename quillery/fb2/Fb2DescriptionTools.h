// Small services of the export window's description page: the page's style
// sheet, a new document id, today's date value and the encoding list.
#pragma once

#include <QString>

// The page's "<HEAD>" with its style sheet; numbers are written as given.
QString Fb2MakeDescriptionHtmlHeader(int labelWidth, int fieldHeight, int labelIndent, const QString &labelColour,
                                     const QString &fontFamily, const QString &fontSize, const QString &fontWeight,
                                     int valueWidth, int dropWidth, const QString &headingColour, int textWidth);
// The header with the page's own values for a usable page width in pixels.
QString Fb2DescriptionPageHeader(double usableWidth);

// `idPrefix` followed by a new GUID text (a random id of `groups` groups when
// no GUID can be made).
QString Fb2MakeDocumentId(int groups, bool mixedCase, const QString &idPrefix);
// Today as a DuredirBook date value: the ISO date (year-month-day).
QString Fb2TodayDateValue();
// The date as the signature shows it: the locale's short form.
QString Fb2TodayShownDate();

// The setting for the text of the window's encoding list, and back.
QString Fb2EncodingFromList(const QString &listText);
QString Fb2EncodingToList(const QString &encoding);
