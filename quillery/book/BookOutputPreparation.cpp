#include "quillery/book/BookOutputPreparation.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/HtmlTextRewriters.h"

#include <QRegularExpression>

namespace {

// Whether a section starts in `head`: a section mark, a title span or a
// heading, each of which the export makes a section's start. The book's author
// and title headings are its head, not a chapter: the head annotation follows them.
bool sectionStartsIn(const QString &head)
{
    if (head.contains(BookMarkup::TitleStart) || head.contains(QLatin1String("<SPAN id=") + BookMarkup::SectionStartId))
        return true;
    static const QRegularExpression heading(QStringLiteral("<H[1-6]"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = heading.globalMatch(head); it.hasNext();) {
        const QStringView tag = QStringView(head).mid(it.next().capturedStart());
        if (!tag.startsWith(BookMarkup::BookAuthorStart) && !tag.startsWith(BookMarkup::BookTitleStart))
            return true;
    }
    return false;
}

} // namespace

void ConvertAnchorIdsToNames(QString &page)
{
    RemoveTemporalBookmarkAnchors(page);
}

void PrepareBookHtmlForOutput(QString &text, bool quiet, bool removeRules)
{
    if (!quiet)
        ShowStatusMessage(QStringLiteral("...preparing file..."), false, false);
    text.replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
    RemoveTemporalBookmarkAnchors(text);
    int limit = 0; // the first 400 characters
    RemoveEmptyDivs(text, limit);
    if (removeRules)
        text.remove(QStringLiteral("<HR>"));
}

void RemoveAnnotationSpan(QString &text, int maxStart)
{
    const QLatin1String open("<SPAN"), close("</SPAN>");
    const qsizetype start = text.indexOf(QLatin1String("<SPAN id=annotation>"));
    if (start < 0 || start + 1 > maxStart)
        return;
    // The annotation ends at the "</SPAN>" that closes it, spans opened inside
    // it counted. When that end cannot be found within 200 levels the text
    // stays as it is rather than losing book text after the annotation.
    constexpr int MaxDepth = 200;
    int depth = 0;
    qsizetype from = start;
    for (;;) {
        const qsizetype nextOpen = text.indexOf(open, from);
        const qsizetype nextClose = text.indexOf(close, from);
        if (nextClose < 0)
            return;
        if (nextOpen >= 0 && nextOpen < nextClose) {
            if (++depth > MaxDepth)
                return;
            from = nextOpen + open.size();
            continue;
        }
        from = nextClose + close.size();
        if (--depth == 0)
            break;
    }
    text.remove(start, from - start);
}

void RemoveHeadAnnotationSpan(QString &text, int maxStart)
{
    const qsizetype start = text.indexOf(BookMarkup::AnnotationStart);
    if (start >= 0 && start < maxStart && !sectionStartsIn(text.left(start)))
        RemoveAnnotationSpan(text, maxStart);
}
