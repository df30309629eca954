/*
 * Converts cleaner rows to and from their clipboard row form. Writing builds one DIV line per row,
 * with the two texts escaped into quoted values and the three flags as checkboxes. Reading takes
 * each INPUT tag in turn with one regular expression and splits its attributes with a second. Each
 * RepWhat field starts a new row, and the fields after it fill that row until the next RepWhat.
 * Values escaped on the way out are unescaped on the way in, so quotes, ampersands and angle
 * brackets in find texts come back as they were.
 */
#include "quillery/cleaner/RowClipboardText.h"

#include <QRegularExpression>

namespace {

QString escaped(const QString &value)
{
    // Single quotes are not escaped; this works because every value is written inside double
    // quotes.
    return value.toHtmlEscaped(); // & < > "
}

QString unescaped(QString value)
{
    // The "&amp;" rule comes last so that an escaped entity is undone only once: "&amp;lt;"
    // becomes "&lt;", not "<".
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&#39;"), QLatin1String("'"));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

QString checkBox(const char *id, bool checked)
{
    // CHECKED is written without a value, and parseInput counts the attribute as checked just by
    // its presence.
    return QStringLiteral("<INPUT id=") + QLatin1String(id) + QStringLiteral(" type=checkbox")
        + (checked ? QStringLiteral(" CHECKED>") : QStringLiteral(">"));
}

// The attributes of one INPUT tag: id, value and whether it is checked.
struct InputField
{
    QString id;
    QString value;
    bool checked = false;
};

InputField parseInput(const QString &tag)
{
    // Group 1 is the attribute name. The value after "=" is in group 2 when double-quoted, group 3
    // when single-quoted, and group 4 when bare up to a blank or ">". A name with no "=" (CHECKED)
    // matches with no value.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]*)))?)re"));
    InputField field;
    // The offset of 6 skips "<INPUT", so the tag name is not read as an attribute. Attributes
    // other than id, value and checked, such as type, are read and ignored.
    auto it = attribute.globalMatch(tag, 6); // after "<INPUT"
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        // capturedStart tells an empty quoted value (value="") from a group that did not take
        // part, so an empty find text stays empty.
        const QString value = m.capturedStart(2) >= 0 ? m.captured(2)
            : m.capturedStart(3) >= 0                  ? m.captured(3)
                                                       : m.captured(4);
        if (name == u"id")
            field.id = value;
        else if (name == u"value")
            field.value = unescaped(value);
        else if (name == u"checked")
            field.checked = true;
    }
    return field;
}

} // namespace

QString CleanerRowsToClipboardText(const QList<CleanerRow> &rows)
{
    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CleanerRow &row = rows.at(i);
        // RowNum carries the row number from 1. Parsing ignores it, so pasted rows take their
        // places from their order.
        text += QStringLiteral("<DIV id=row><INPUT id=RepWhat value=\"") + escaped(row.find)
            + QStringLiteral("\"><INPUT id=RepBy value=\"") + escaped(row.replacement) + QStringLiteral("\">")
            + checkBox("Case", row.matchCase) + checkBox("RegExp", row.regExp) + checkBox("Enabled", row.enabled)
            + QStringLiteral("<INPUT id=RowNum value=\"") + QString::number(i + 1) + QStringLiteral("\"></DIV>\r\n");
    }
    return text;
}

bool IsCleanerRowsText(const QString &text)
{
    // "<BODY" and "<INPUT id=caption" rule out whole pages and other forms that happen to hold
    // RepWhat fields.
    return text.contains(u'<') && !text.contains(QLatin1String("<BODY"))
        && !text.contains(QLatin1String("<INPUT id=caption")) && text.contains(QLatin1String("<INPUT id=RepWhat"));
}

QList<CleanerRow> ParseCleanerRowsText(const QString &text)
{
    // Quoted values may hold ">", so the tag runs to the first ">" outside quotes. Tag names match
    // in any case.
    static const QRegularExpression input(QStringLiteral(R"re(<INPUT\b(?:[^>"']|"[^"]*"|'[^']*')*>)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<CleanerRow> rows;
    auto it = input.globalMatch(text);
    while (it.hasNext()) {
        const InputField field = parseInput(it.next().captured(0));
        if (field.id == u"RepWhat") {
            rows.append(CleanerRow());
            rows.last().find = field.value;
            // A pasted row stays disabled unless its Enabled box is CHECKED, because an unchecked
            // box is written without the attribute.
            rows.last().enabled = false;
        } else if (rows.isEmpty()) {
            // Fields before the first RepWhat have no row to fill and are dropped.
            continue;
        } else if (field.id == u"RepBy") {
            rows.last().replacement = field.value;
        } else if (field.id == u"Case") {
            rows.last().matchCase = field.checked;
        } else if (field.id == u"RegExp") {
            rows.last().regExp = field.checked;
        } else if (field.id == u"Enabled") {
            rows.last().enabled = field.checked;
        }
    }
    // Empty when no RepWhat field was found.
    return rows;
}
