/*
 * Turns a file name that matched the search pattern into a result row: the extension decides
 * whether the file is listed, zip and rar archives are typed by the extension inside, and the rest
 * splits into author, title and series at "_" and a bracketed series prefix. Size and series also
 * get zero-padded copies so the hidden sort columns order as numbers.
 */
#include "tallyquest/engine/BookFileMatch.h"

QString BookExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // More than five characters after the dot is no extension: "notes.backup" gives empty,
    // "a.fb2.zip" gives "zip".
    if (dot < 0 || name.size() - dot - 1 > 5)
        return QString();
    return name.mid(dot + 1);
}

QString BookNameWithoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool ExtensionPasses(const QString &extension, const QString &extensionList)
{
    // People write "txt; doc" as readily as "txt;doc": the blanks around an entry are no part of it.
    const QList<QStringView> entries = QStringView(extensionList).split(QLatin1Char(';'));
    if (extension.isEmpty()) {
        // Only entries with a separator on both sides count, so "txt;;doc" admits extensionless
        // files but "txt;" and ";txt" do not.
        for (qsizetype i = 1; i + 1 < entries.size(); ++i)
            if (entries[i].trimmed().isEmpty())
                return true;
        return false;
    }
    for (QStringView entry : entries)
        if (entry.trimmed() == extension)
            return true;
    return false;
}

bool OccursTwiceFrom(const QString &text, const QString &part, int start)
{
    // start is 1-based and values below 1 read as 1; the second search begins after the first
    // match, so overlaps do not count: "aa" in "aaa" is false.
    const qsizetype first = text.indexOf(part, qMax(start, 1) - 1);
    return first >= 0 && text.indexOf(part, first + part.size()) >= 0;
}

namespace {

// Title and series of the text after the author's "_": a leading "(" holding at most six characters before
// ") " names the series.
void SplitTitleAndSeries(const QString &rest, QString &title, QString &series)
{
    title = rest;
    if (!rest.startsWith(QLatin1Char('(')))
        return;
    const qsizetype q = rest.indexOf(QLatin1String(") ")) + 1; // 1-based, 0 when missing
    // q above 8 means more than six characters inside, q of 2 an empty "()"; "(SF 12) Dune" has q
    // = 7, series "SF 12", title "Dune".
    if (q > 8 || q == 0 || q == 2)
        return;
    const QString inner = rest.mid(1, q - 2).trimmed();
    const QString after = rest.mid(q + 1).trimmed();
    if (inner.isEmpty() || rest.size() <= q + 1)
        return;
    series = inner;
    title = after;
}

} // namespace

void SplitBookFileName(const QString &name, QString &author, QString &title, QString &series)
{
    // With two or more "_" the whole name is the title and author stays empty, so MakeBookRow puts
    // the name in the author cell as well.
    if (OccursTwiceFrom(name, QStringLiteral("_"), 1)) {
        title = name;
        return;
    }
    const qsizetype p = name.indexOf(QLatin1Char('_'));
    if (p < 0) {
        author = name.trimmed();
        return;
    }
    if (p > 0) {
        author = name.left(p).trimmed();
        // A trailing "_" leaves only the author set.
        if (p + 1 >= name.size())
            return;
    } else if (name.size() == 1) {
        return;
    }
    const QString rest = name.mid(p + 1).trimmed();
    title = rest;
    if (!rest.isEmpty())
        SplitTitleAndSeries(rest, title, series);
}

QString FormatNumberWithSpaces(const QString &digits)
{
    if (digits.size() <= 3)
        return digits;
    QString result;
    qsizetype n = digits.size();
    while (n > 3) {
        // "1234567" takes " 567", then " 234", leaving "1" in front: "1 234 567".
        result.prepend(QLatin1Char(' ') + digits.mid(n - 3, 3));
        n -= 3;
    }
    return digits.left(n) + result;
}

QString SizeSortKey(const QString &digits)
{
    // Padding to 12 digits makes string order follow numeric order: "1234" becomes "000000001234".
    return digits.size() >= 12 ? digits : QString(12 - digits.size(), QLatin1Char('0')) + digits;
}

QString SeriesSortKey(const QString &series)
{
    if (series.isEmpty())
        return QString();
    qsizetype digit = 0;
    // The prefix is everything before the first digit, blanks included, and it sits at the start,
    // where indexOf finds it.
    while (digit < series.size() && !(series.at(digit) >= QLatin1Char('0') && series.at(digit) <= QLatin1Char('9')))
        ++digit;
    const QString prefix = series.left(digit);
    QString number = series;
    if (!prefix.isEmpty())
        number.remove(number.indexOf(prefix), prefix.size());
    number = number.trimmed();
    // A series without digits, or with a number of 8 or more characters, sorts as it stands; "SF
    // 12" becomes "SF 00000012".
    if (number.isEmpty() || number.size() >= 8)
        return series;
    return prefix + QString(8 - number.size(), QLatin1Char('0')) + number;
}

QString FormatBookDate(std::time_t time)
{
    std::tm local {};
    if (!localtime_r(&time, &local))
        return QString();
    char text[64];
    std::snprintf(text, sizeof text, "%d.%02d.%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return QString::fromLatin1(text);
}

std::optional<BookRow> MakeBookRow(const QString &fullPath, const QString &fileName, unsigned long long size,
                                   std::time_t date, const QString &extensionList)
{
    QString extension = BookExtension(fileName).toLower();
    QString name = BookNameWithoutExtension(fileName);
    // The list is checked against the outer extension, so "zip" must be listed for "Dune.fb2.zip",
    // whose type cell then shows "fb2" and whose name is "Dune".
    if (!ExtensionPasses(extension, extensionList))
        return std::nullopt;
    if (extension == QLatin1String("zip") || extension == QLatin1String("rar")) {
        extension = BookExtension(name).toLower();
        name = BookNameWithoutExtension(name);
    }
    BookRow row;
    QString author;
    SplitBookFileName(name, author, row[CellTitle], row[CellSerie]);
    row[CellAuthor] = author.isEmpty() ? name : author;
    row[CellType] = extension;
    const QString digits = QString::number(size);
    row[CellSize] = FormatNumberWithSpaces(digits);
    row[CellDate] = FormatBookDate(date);
    row[CellFull] = fullPath;
    row[CellSortSize] = SizeSortKey(digits);
    row[CellSortSer] = SeriesSortKey(row[CellSerie]);
    return row;
}
