// Book information read out of the live document (author, title, series line,
// annotation, the picture in the selection), and the string-level layout of a
// book's source in lines for saving, for reading a Leafwright file back and for
// the importers.
//
// The readers give their text as wide text when `keepUnicode` is true and as
// UTF-8 byte text (one character per byte of the UTF-8 encoding) otherwise. A
// missing element gives an empty result.
#pragma once

#include <QString>

class HtmlDocument;
class Selection;

// ---- Readers of the live document --------------------------------------------

// The text of the first element named `name`, line ends removed, trimmed.
QString GetNamedElementText(const HtmlDocument &document, const QString &name);
// The book-author heading ("BookAuthor", else the first H2 unless that is the
// title heading); line ends removed, trimmed.
QString GetDocumentBookAuthor(const HtmlDocument &document, bool keepUnicode = true);
// The book-title heading ("BookTitle", else the second H2 unless that is the
// author heading); line ends removed, trimmed.
QString GetDocumentBookTitle(const HtmlDocument &document, bool keepUnicode);
// The title heading as plain text; `title` is the caller's default and takes the
// heading's text when the document has one.
QString GetPlainBookTitle(const HtmlDocument &document, QString &title, bool keepUnicode);
// The author heading (UTF-8 byte text) as plain text; `author` is the caller's
// default and takes the heading's text when there is one. Unless the book's
// charset code is "Win1252" or "Win1250" only the first author's names are kept.
QString GetPlainBookAuthor(const HtmlDocument &document, QString &author, const QString &charsetCode);

// The first subtitle's text when it reads "(...)" and stands above the first
// title (or no title is shown); otherwise empty.
QString GetSeriesSubtitleText(const HtmlDocument &document, bool keepUnicode);
// The series name and number of the series line ("(Name - 3)"); both empty without one.
void GetSequenceFromSubtitle(const HtmlDocument &document, QString &seriesName, QString &seriesNumber,
                             bool keepUnicode);
// A short series tag for file names: "(Dark Tower 4)" gives "(dt4)"; empty without a series line.
QString GetSeriesShortTag(const HtmlDocument &document, bool keepUnicode);
// The outer HTML of the annotation block (the first element named "annotation").
QString GetAnnotationHtml(const HtmlDocument &document);
// The annotation as plain text, one line per paragraph.
QString GetAnnotationText(const HtmlDocument &document, bool keepUnicode);
// The annotation as "<p>" paragraphs in UTF-8 byte text, one a line; empty paragraphs dropped.
QString GetAnnotationParagraphs(const HtmlDocument &document);

// The local path of the first picture in the selection when its file lies in
// the work folder or the page's folder (ResolveBookPicture).
QString GetSelectedPictureFile(const Selection &selection);
// Drops the style attribute of every anchor (the editor's link colours) before saving.
void RemoveStyleAttributes(HtmlDocument &document);

// ---- Layout of book source in lines (byte text, upper-case tags) -------------

// A line end after every "<BR>", runs of line ends made one, and every "<BR>"
// written as an empty paragraph. Only the upper-case "<BR>" is touched.
QString NormalizeBrLineBreaks(QString &text);
// When InsertPageBreaks is on: a rule ("<HR>") before every title, no line
// break before a rule and no rule repeated. Otherwise nothing changes.
void AddRulesBeforeTitles(QString &text);
// Line ends around the structure spans, "</SPAN>", "<BR>", heading ends and
// after "</DIV>". Without `keepEntities`, "&lt;" and "&gt;" become the single
// guillemets in UTF-8 bytes.
void BreakSourceAtElementSpans(QString &text, bool keepEntities);
// The saver's layout: line ends after "</H2>" and "</DIV>", around "<BR>";
// "&lt;" and "&gt;" become the single guillemets in UTF-8 bytes.
void BreakSourceAtBlockTags(QString &text);
// The layout of a Leafwright book's body read back: line ends around the
// structure spans and "<BR>", before every "<DIV"; the UTF-8 no-break space
// written as "&nbsp;".
QString BreakLoadedBookSource(QString &text);
