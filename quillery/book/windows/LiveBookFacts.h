// The few facts of the open book that the own-format save window reads from
// the live document: author and title headings, the series line and the
// annotation block, all as program text.
#pragma once

#include <QString>

class HtmlDocument;

// The inner text of the first element named `name`, line ends removed, trimmed;
// empty when there is none.
QString NamedElementText(const HtmlDocument &document, const QString &name);
// The series line "(...)" of the first subtitle, when it stands above the first
// title or no title is shown; empty otherwise.
QString SeriesLineText(const HtmlDocument &document);
// The outer HTML of the annotation block, or empty.
QString AnnotationHtml(const HtmlDocument &document);
