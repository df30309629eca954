#include "quillery/import/ReplaceEvery.h"

void ReplaceEvery(QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return;
    if (to.size() <= from.size()) {
        text.replace(from, to, Qt::CaseSensitive);
        return;
    }
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(from, copied)) {
        out += QStringView(text).mid(copied, at - copied);
        out += to;
        copied = at + from.size();
    }
    out += QStringView(text).mid(copied);
    text = out;
}
