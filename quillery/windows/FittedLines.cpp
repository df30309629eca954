/*
 * Breaks and cuts a message into the rows that fit a pixel room, using QTextLayout one line at a
 * time.
 */
#include "quillery/windows/FittedLines.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

QString FittedLines(const QString &message, const QFont &font, QSize room)
{
    if (room.width() <= 0 || room.height() <= 0)
        return message;
    // The number of rows that fit is at least 1. For example, a room 100 px high with a line
    // spacing of 16 gives 6 rows, and a room lower than one line still gets 1.
    const qsizetype rowsInRoom = std::max(1, room.height() / QFontMetrics(font).lineSpacing());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList rows;
    bool broken = false, cut = false;
    // The "<=" lets a message ending in a newline yield its last, empty line.
    for (qsizetype from = 0; from <= message.size() && !cut;) {
        qsizetype end = message.indexOf(u'\n', from);
        if (end < 0)
            end = message.size();
        const qsizetype next = end + 1;
        // A CR before the LF is dropped from the row's text.
        if (end > from && message.at(end - 1) == u'\r')
            --end;
        const QString line = message.mid(from, end - from);
        from = next;
        // The check comes before the layout, so lines below the room are never laid out.
        if (rows.size() == rowsInRoom) {
            cut = true;
            break;
        }
        QTextLayout layout(line, font);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        QTextLine row = layout.createLine();
        // An empty line makes no QTextLine, so it is kept as an empty row.
        if (!row.isValid())
            rows << line;
        for (int made = 0; row.isValid(); row = layout.createLine(), ++made) {
            if (rows.size() == rowsInRoom) {
                cut = true;
                break;
            }
            // A second row made from one line means that the line wrapped.
            broken = broken || made > 0;
            row.setLineWidth(room.width());
            rows << line.mid(row.textStart(), row.textLength());
        }
        layout.endLayout();
    }
    if (cut)
        rows.back() = QStringLiteral("\u2026"); // the message goes on below the room
    // Without a wrap or a cut, the message itself is returned, CRs included.
    return broken || cut ? rows.join(u'\n') : message;
}
