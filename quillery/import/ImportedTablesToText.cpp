#include "quillery/import/ImportedTablesToText.h"

#include "quillery/import/HtmlBookState.h"
#include "quillery/text/HtmlPhraseElements.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QRegularExpression>

namespace {

// The text of a stretch of the table, its cells apart, blanks collapsed and trimmed.
QString StretchText(const QString &html)
{
    return CollapseBlanksAndTrim(TextWithoutTags(html));
}

// A justified book paragraph with its indent, built as marks so that it
// outlasts the removal of the page's tags after the first pass.
QString RowParagraph(const QString &text)
{
    return Marked(QStringLiteral("DIV align=justify")) + Utf8Of(160).repeated(4) + text
        + Marked(QStringLiteral("/DIV"));
}

} // namespace

void ConvertImportedTablesToText(QString &table)
{
    table.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    table.replace(Utf8Of(160), QStringLiteral(" "));
    table.replace(QChar(MarkLineBreak), u' ');
    // A row runs its lines together, those of a preformatted block as well.
    table.remove(QChar(MarkPreformattedLine));
    table.replace(QChar(MarkPreformattedBlank), u' ');
    // Rows and captions part the table. A whole row is a paragraph even when
    // it is empty; the text around a nested table, which gives its rows as
    // paragraphs of their own, only when there is some.
    static const QRegularExpression boundary(QStringLiteral("<(/?)(?:tr|caption)\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString paragraphs;
    qsizetype from = 0;
    bool inRow = false;
    for (const QRegularExpressionMatch &m : boundary.globalMatch(table)) {
        const bool closing = !m.capturedView(1).isEmpty();
        const QString text = StretchText(table.mid(from, m.capturedStart() - from));
        if (!text.isEmpty() || (inRow && closing))
            paragraphs += RowParagraph(text);
        inRow = !closing;
        from = m.capturedEnd();
    }
    const QString rest = StretchText(table.mid(from));
    if (!rest.isEmpty())
        paragraphs += RowParagraph(rest);
    table = QChar(MarkLineBreak) + paragraphs + QChar(MarkLineBreak);
}
