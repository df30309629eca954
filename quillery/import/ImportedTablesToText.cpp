#include "quillery/import/ImportedTablesToText.h"

#include "quillery/import/HtmlBookState.h"
#include "quillery/text/StringOperations.h"

void ConvertImportedTablesToText(QString &table)
{
    const QString start = QString(QChar(MarkCandidateStart));
    const QString end = QString(QChar(MarkCandidateEnd));
    // Nested tables give their rows as rows of their own.
    table = RegExpReplace(table, QStringLiteral("</?(?:table|tbody|thead|tfoot|colgroup|col)[^>]*>"), QStringLiteral(" "), false);
    table = RegExpReplace(table, QStringLiteral("<(?:tr|caption)[^>]*>"), end + start, false);
    table = RegExpReplace(table, QStringLiteral("</(?:tr|caption)>"), end + start, false);
    table = RegExpReplace(table, QStringLiteral("</(?:td|th|p)>"), QStringLiteral(" "), false);
    table = RegExpReplace(table, QStringLiteral("<[^>]*>"), QStringLiteral(" "), true);
    table = start + table + end;
    // Empty candidates between the rows go.
    table = RegExpReplace(table, QString(start) + QStringLiteral(" *") + end, QString(), true);
}
