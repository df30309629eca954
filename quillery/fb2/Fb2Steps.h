// Small steps the body stages share.
#pragma once

#include "quillery/fb2/Fb2Run.h"
#include "quillery/text/TextFunctions.h"

#include <QHash>
#include <QString>

// Runs of blanks become one blank.
inline void Fb2CollapseBlanks(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

// The start of an id mark, as the element writer looks for it.
inline QString Fb2CiteMarkOpen()
{
    return Fb2Mark::IdOpen + QStringLiteral("cite ");
}

// Every tag of the text that is a key of `tags` (the whole tag, "<" to ">")
// replaced by its value, in one pass.
inline void Fb2ReplaceTags(QString &text, const QHash<QString, QString> &tags)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
        const qsizetype gt = text.indexOf(u'>', lt);
        if (gt < 0)
            break;
        const auto found = tags.constFind(text.mid(lt, gt + 1 - lt));
        if (found == tags.constEnd())
            continue;
        out += QStringView(text).mid(pos, lt - pos);
        out += found.value();
        pos = gt + 1;
        lt = gt;
    }
    if (pos == 0)
        return;
    out += QStringView(text).mid(pos);
    text = out;
}
