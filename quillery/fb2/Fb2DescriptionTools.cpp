/*
 * Small helpers for the description page. Fb2MakeDescriptionHtmlHeader writes a style sheet of
 * input, heading and text-area classes from the given measures; it uses rule and px for the text
 * of each CSS rule. Fb2DescriptionPageHeader fills in the page's own constants and derives the two
 * widths from the usable width. The other functions are independent: a document id, today's date
 * in two forms, and a two-way mapping between the encoding list's texts and encoding names.
 */
#include "quillery/fb2/Fb2DescriptionTools.h"

#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

// The selector goes on its own line, then each declaration on a tab-indented line, with "{" before
// the first and "}" after the last. For example, rule("a", {"x;", "y;"}) gives
// "a\r\n\t{x;\r\n\ty;}\r\n". An empty list gives only the selector line, with no braces.
QString rule(const char *selector, const QStringList &declarations)
{
    QString text = QLatin1String(selector) + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < declarations.size(); ++i)
        text += u'\t' + (i == 0 ? QStringLiteral("{") : QString()) + declarations[i]
                + (i == declarations.size() - 1 ? QStringLiteral("}") : QString()) + QStringLiteral("\r\n");
    return text;
}

// px("width:", 200) gives "width:200px;".
QString px(const char *name, int value)
{
    return QLatin1String(name) + QString::number(value) + QStringLiteral("px;");
}

} // namespace

QString Fb2MakeDescriptionHtmlHeader(int labelWidth, int fieldHeight, int labelIndent, const QString &labelColour,
                                     const QString &fontFamily, const QString &fontSize, const QString &fontWeight,
                                     int valueWidth, int dropWidth, const QString &headingColour, int textWidth)
{
    const QString family = QStringLiteral("font-family:") + fontFamily + u';';
    const QString size = QStringLiteral("font-size:") + fontSize + u';';
    const QString weight = QStringLiteral("font-weight:") + fontWeight + u';';
    const QString height = px("height:", fieldHeight);
    // The two label classes use this fixed font, not the caller's family, size and weight.
    const QString sansSerif = QStringLiteral("font-family:MS Sans Serif;");
    return QStringLiteral("<HEAD>\r\n<STYLE>\r\n")
           + rule("input.t", {QStringLiteral("border-style: none;"), sansSerif, QStringLiteral("font-size:8pt;"),
                              QStringLiteral("font-weight:bold;"), QStringLiteral("position:relative;"),
                              QStringLiteral("border-width:0px;"), px("width:", labelWidth), height})
           + rule("input.s", {QStringLiteral("border-style: none;"), sansSerif, QStringLiteral("font-size:8pt;"),
                              QStringLiteral("font-weight:bold;"), px("padding-left:", labelIndent),
                              QStringLiteral("color:") + labelColour + u';', QStringLiteral("position:relative;"),
                              QStringLiteral("border-width:0px;"), px("width:", labelWidth), height})
           + rule("input.v", {QStringLiteral("border-style: solid;"), family, size, weight,
                              QStringLiteral("position:absolute;"), QStringLiteral("border-width:1px;"),
                              px("width:", valueWidth), height})
           + rule("input.g", {QStringLiteral("border-style: solid;"), family, size, weight,
                              QStringLiteral("border-width:1px;"), px("width:", valueWidth - dropWidth), height})
           + rule("input.a", {QStringLiteral("border-style: solid;"), family, size, weight,
                              QStringLiteral("position:absolute;"), QStringLiteral("border-width:1px;"), height})
           + rule("div.ht", {QStringLiteral("font-family:Times New Roman;"), QStringLiteral("font-size:12pt;"),
                             QStringLiteral("font-weight:bold;"), QStringLiteral("color:") + headingColour + u';'})
           + rule("textarea.ta", {QStringLiteral("border-style: solid;"), family, size, weight,
                                  QStringLiteral("border-width:1px;"), px("width:", textWidth),
                                  QStringLiteral("height:150px;")})
           + QStringLiteral("</STYLE>\r\n</HEAD>");
}

QString Fb2DescriptionPageHeader(double usableWidth)
{
    // The 110-pixel label and a 10-pixel margin come off the usable width. A width of 330.4 gives
    // nearbyint(210.4) = 210 for values and nearbyint(320.4) = 320 for text areas.
    const int valueWidth = int(std::nearbyint(usableWidth - 110 - 10));
    const int textWidth = int(std::nearbyint(usableWidth - 10));
    // The fixed values are the label width 110, field height 20, label indent 10, genre drop width
    // 15, blue labels and dimgray headings.
    return Fb2MakeDescriptionHtmlHeader(110, 20, 10, QStringLiteral("blue"), QStringLiteral("Verdana"),
                                        QStringLiteral("8pt"), QStringLiteral("normal"), valueWidth, 15,
                                        QStringLiteral("dimgray"), textWidth);
}

QString Fb2MakeDocumentId(int groups, bool mixedCase, const QString &idPrefix)
{
    QString id = NewGuidString();
    // A GUID text under 32 characters is replaced by a random id of 5 characters, `groups` groups
    // of 4, and 7 characters, joined by dashes. With groups = 3 that gives 5-4-4-4-7, 28
    // characters. The prefix is added in either case.
    if (id.size() < 32) {
        id = RandomString(5, mixedCase) + u'-';
        for (int i = 0; i < groups; ++i)
            id += RandomString(4, mixedCase) + u'-';
        id += RandomString(7, mixedCase);
        if (!mixedCase)
            id = id.toUpper();
    }
    return idPrefix + id;
}

QString Fb2TodayDateValue()
{
    // Qt::ISODate gives the form yyyy-MM-dd.
    return QDate::currentDate().toString(Qt::ISODate);
}

QString Fb2TodayShownDate()
{
    // This uses the default QLocale, so the text changes with the system locale.
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString Fb2EncodingFromList(const QString &listText)
{
    // Any list text other than the two windows entries maps to "utf-8".
    if (listText == QLatin1String("win-1251"))
        return QStringLiteral("windows-1251");
    if (listText == QLatin1String("win-1252"))
        return QStringLiteral("windows-1252");
    return QStringLiteral("utf-8");
}

QString Fb2EncodingToList(const QString &encoding)
{
    // The mapping back has the same fallback, so an unknown encoding shows as the utf-8 entry.
    if (encoding == QLatin1String("windows-1251"))
        return QStringLiteral("win-1251");
    if (encoding == QLatin1String("windows-1252"))
        return QStringLiteral("win-1252");
    return QStringLiteral("utf-8");
}
