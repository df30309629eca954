/*
 * Keeps the swatch palette in a text file and maps swatch numbers 1..204 to squares on a 12-column
 * grid. LoadColourTable writes the built-in table when the file is missing and then reads up to
 * 204 lines. SwatchRect and SwatchAt share the same layout constants, so where a swatch is drawn
 * and where it is hit agree.
 */
#include "quillery/readerwin/ColourTable.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int Columns = 12;
constexpr int Side = 12;
// Each square is 12 pixels wide and the next one starts 14 further on.
constexpr int Step = 14; // the side and a 2-pixel gap
constexpr int GridLeft = 2;

constexpr const char *GridColours[SwatchCount] = {
    "#000000", "#FF0000", "#FFA500", "#FFFF01", "#008000", "#00FFFE", "#0000FF", "#EE82EE", "#708090", "#DCDCDC", "#FFF5EE", "#FFFFFF",
    "#FAEBD7", "#FAF0E6", "#FDF5E6", "#FFFAF0", "#FFFFF0", "#F0F8FF", "#F0FFFF", "#F8F8FF", "#F0FFF0", "#F5FFFA", "#F5F5F5", "#FFFAFA",
    "#800000", "#A0522D", "#FF1493", "#FF69B4", "#FF00FE", "#7B68EE", "#00BFFF", "#00FF7F", "#7FFFD4", "#DAA520", "#FFD700", "#B0C4DE",
    "#FFF0D4", "#FFE2B1", "#FFD48E", "#FFC66B", "#FFB848", "#FFAA25", "#FFAA00", "#DC9200", "#B97A00", "#966200", "#734A00", "#503200",
    "#FFD4D4", "#FFB1B1", "#FF8E8E", "#FF6B6B", "#FF4848", "#FF2525", "#FF0001", "#DC0000", "#B90000", "#960000", "#730000", "#500000",
    "#FFD4F0", "#FFB1E2", "#FF8ED4", "#FF6BC6", "#FF48B8", "#FF25AA", "#FF00AA", "#DC0092", "#B9007A", "#960062", "#73004A", "#500032",
    "#FFD4FF", "#FFB1FF", "#FF8EFF", "#FF6BFF", "#FF48FF", "#FF25FF", "#FF00FF", "#DC00DC", "#B900B9", "#960096", "#730073", "#500050",
    "#F0D4FF", "#E2B1FF", "#D48EFF", "#C66BFF", "#B848FF", "#AA25FF", "#AA00FF", "#9200DC", "#7A00B9", "#620096", "#4A0073", "#320050",
    "#E3D4FF", "#C7B1FF", "#AB8EFF", "#8F6BFF", "#7348FF", "#5725FF", "#5500FF", "#4900DC", "#3D00B9", "#310096", "#250073", "#190050",
    "#D4E3FF", "#B1C7FF", "#8EABFF", "#6B8FFF", "#4873FF", "#2557FF", "#0055FF", "#0049DC", "#003DB9", "#003196", "#002573", "#001950",
    "#D4F0FF", "#B1E2FF", "#8ED4FF", "#6BC6FF", "#48B8FF", "#25AAFF", "#00AAFF", "#0092DC", "#007AB9", "#006296", "#004A73", "#003250",
    "#D4FFFF", "#B1FFFF", "#8EFFFF", "#6BFFFF", "#48FFFF", "#25FFFF", "#00FFFF", "#00DCDC", "#00B9B9", "#009696", "#007373", "#005050",
    "#D4FFF0", "#B1FFE2", "#8EFFD4", "#6BFFC6", "#48FFB8", "#25FFAA", "#00FFAA", "#00DC92", "#00B97A", "#009662", "#00734A", "#005032",
    "#E3FFD4", "#C7FFB1", "#ABFF8E", "#8FFF6B", "#73FF48", "#57FF25", "#55FF00", "#49DC00", "#3DB900", "#319600", "#257300", "#195000",
    "#FFFFD4", "#FFFFB1", "#FFFF8E", "#FFFF6B", "#FFFF48", "#FFFF25", "#FFFF00", "#DCDC00", "#B9B900", "#969600", "#737300", "#505000",
    "#F2F2F2", "#E6E6E6", "#DADADA", "#CECECE", "#C2C2C2", "#B6B6B6", "#AAAAAA", "#9E9E9E", "#929292", "#868686", "#7A7A7A", "#6E6E6E",
    "#AAAAAB", "#929291", "#868685", "#828282", "#727272", "#626262", "#565656", "#4A4A4A", "#3E3E3E", "#323232", "#262626", "#1A1A1A",
};

} // namespace

QStringList DefaultColourTable()
{
    // The 204 built-in entries come first, row by row.
    QStringList table;
    for (const char *colour : GridColours)
        table.append(QLatin1String(colour));
    // The written file goes on with the last row once more and two thirds of it again.
    const QStringList lastRow = table.mid(SwatchCount - Columns);
    table += lastRow;
    table += lastRow.mid(0, 8);
    return table;
}

bool WriteDefaultColourTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Every line, the last included, ends in CR LF, and the text is written as Latin-1.
    const QByteArray text = DefaultColourTable().join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    // True only when every byte was written.
    return file.write(text) == text.size();
}

QStringList LoadColourTable(const QString &path)
{
    if (!QFileInfo::exists(path))
        (void)WriteDefaultColourTable(path);
    QFile file(path);
    QStringList table;
    if (!file.open(QIODevice::ReadOnly))
        return table;
    // Lines beyond 204 are never read, and an empty file gives an empty list.
    while (table.size() < SwatchCount && !file.atEnd()) {
        QByteArray line = file.readLine();
        // Any run of trailing CR and LF is removed, so LF and CR LF files read the same.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        table.append(QString::fromLatin1(line));
    }
    return table;
}

QRect SwatchRect(int n, int top)
{
    // Worked example: n 13 gives column 0, row 1, so its square starts at (2, top + 14). n 12
    // gives column 11, at x 156.
    const int column = (n - 1) % Columns, row = (n - 1) / Columns;
    return QRect(GridLeft + Step * column, top + Step * row, Side, Side);
}

int SwatchAt(QPointF point, int top, int count)
{
    // A linear scan over the first count swatches, capped at 204.
    for (int n = 1; n <= std::min(count, SwatchCount); ++n) {
        const QRect r = SwatchRect(n, top);
        // The comparisons are strict. Swatch 1 takes x strictly between 2 and 14 and swatch 2
        // strictly between 16 and 28, so outlines and gaps hit nothing.
        if (point.x() > r.left() && point.x() < r.left() + Side && point.y() > r.top() && point.y() < r.top() + Side)
            return n;
    }
    return 0;
}
